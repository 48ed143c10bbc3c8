// The collection bar's one-row or two-row arithmetic.
#include "Lorvane/pages/CollectionBarArrangement.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

// Works out whether the actions and filters share a row or stack, and where each goes. decide
// settles the width, the row choice and the gap, which size and the two rect methods then reuse. A
// missing or non-finite proposal falls back to the ideal one-row width, and the width never drops
// below the wider of the actions and the filters' minimum.
CollectionBarArrangement CollectionBarArrangement::decide(std::optional<double> proposed, QSizeF actions,
                                                          double filtersMin, double filtersIdeal, double spacing) {
    const double aw = actions.width();
    double start = spacing + aw + filtersIdeal;
    if (proposed && std::isfinite(*proposed)) start = std::max(0.0, *proposed);
    const double width = std::max(start, std::max(aw, filtersMin));
    // With actions 200, filters at least 150 and spacing 12, one row needs 362: at 400 the filters
    // are offered 188, at 300 they get a second row and all 300.
    const bool inlineRow = spacing + aw + filtersMin <= width;
    CollectionBarArrangement arrangement;
    arrangement.width = width;
    arrangement.inlineRow = inlineRow;
    arrangement.filtersOffer = inlineRow ? width - aw - spacing : width;
    arrangement.gap = spacing;
    return arrangement;
}

QSizeF CollectionBarArrangement::size(QSizeF actions, QSizeF filters) const {
    const double height = inlineRow ? std::max(actions.height(), filters.height())
                                    : actions.height() + gap + filters.height();
    return {width, height};
}

QRectF CollectionBarArrangement::actionsRect(const QRectF& bounds, QSizeF actions, QSizeF filters) const {
    // Centres the actions on the taller item: heights 30 and 40 give a top of 5.
    const double top = inlineRow ? (std::max(actions.height(), filters.height()) - actions.height()) / 2 : 0;
    return {QPointF(bounds.left(), bounds.top() + top), actions};
}

QRectF CollectionBarArrangement::filtersRect(const QRectF& bounds, QSizeF actions, QSizeF filters) const {
    if (inlineRow) {
        const double top = (std::max(actions.height(), filters.height()) - filters.height()) / 2;
        return {QPointF(bounds.left() + actions.width() + gap, bounds.top() + top), filters};
    }
    return {QPointF(bounds.left(), bounds.top() + actions.height() + gap), filters};
}

}  // namespace lorvane
