// Where a collection bar puts its two pieces: the actions at their natural width and the filter
// bar beside them when both fit in one row (the filters at their narrowest), else the filters under
// the actions with the whole width. The bar is never narrower than its widest piece; asked with
// no width it takes the actions and the filters at their natural widths side by side.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace lorvane {

struct CollectionBarArrangement {
    static constexpr double spacing = 16;

    double width = 0;
    bool inlineRow = true;
    // The width the filters are offered: what the actions leave in one row, or the whole width.
    double filtersOffer = 0;

    // `proposed` missing, infinite or not a number asks for the natural width.
    static CollectionBarArrangement decide(std::optional<double> proposed, QSizeF actions, double filtersMin,
                                           double filtersIdeal, double spacing = CollectionBarArrangement::spacing);

    // With the filters' size at `filtersOffer`:
    QSizeF size(QSizeF actions, QSizeF filters) const;
    QRectF actionsRect(const QRectF& bounds, QSizeF actions, QSizeF filters) const;
    QRectF filtersRect(const QRectF& bounds, QSizeF actions, QSizeF filters) const;

    double gap = spacing;
};

}  // namespace lorvane
