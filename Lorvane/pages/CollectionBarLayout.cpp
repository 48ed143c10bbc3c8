// Measuring and placing the collection bar's pieces.
#include "Lorvane/pages/CollectionBarLayout.h"

#include <QWidget>

#include <cmath>

namespace lorvane {

// Hands the measuring of two items to the arrangement and turns its answer into Qt sizes and
// rectangles. Each query starts afresh from the items' current hints: it decides the arrangement
// for a width, measures the filters at the width offered to them, then asks for the size or the
// places. Item 0 is the actions and item 1 the filters, so the order of adding matters.
CollectionBarLayout::CollectionBarLayout(QWidget* parent) : ItemListLayout(parent) {}

// The returned width is the one asked for, not the filters' own hint; only the height is measured.
QSizeF CollectionBarLayout::filtersAt(double width) const {
    QLayoutItem* filters = items().at(1);
    const double height = filters->hasHeightForWidth() ? filters->heightForWidth(int(width))
                                                        : filters->sizeHint().height();
    return {width, height};
}

// Reads both items unchecked, so call it only when two are present, as the methods below make sure
// first.
CollectionBarArrangement CollectionBarLayout::arrangement(std::optional<double> width) const {
    const QSizeF actions = items().at(0)->sizeHint();
    QLayoutItem* filters = items().at(1);
    return CollectionBarArrangement::decide(width, actions, filters->minimumSize().width(),
                                            filters->sizeHint().width());
}

QSize CollectionBarLayout::sizeHint() const {
    if (items().size() != 2) return {0, 0};
    const auto arranged = arrangement(std::nullopt);
    return arranged.size(items().at(0)->sizeHint(), filtersAt(arranged.filtersOffer)).toSize();
}

// Offering zero width makes the arrangement fall back to its narrowest form.
QSize CollectionBarLayout::minimumSize() const {
    if (items().size() != 2) return {0, 0};
    const auto arranged = arrangement(0.0);
    return arranged.size(items().at(0)->sizeHint(), filtersAt(arranged.filtersOffer)).toSize();
}

int CollectionBarLayout::heightForWidth(int width) const {
    if (items().size() != 2) return 0;
    const auto arranged = arrangement(double(width));
    // Rounded up, so a fraction of a point in the arranged height is not cut off.
    return int(std::ceil(arranged.size(items().at(0)->sizeHint(), filtersAt(arranged.filtersOffer)).height()));
}

// Decides again from the real width, which may differ from the hinted one, so the places match
// what heightForWidth measured for that width.
void CollectionBarLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (items().size() != 2) return;
    const auto arranged = arrangement(double(rect.width()));
    const QSizeF actions = items().at(0)->sizeHint();
    const QSizeF filters = filtersAt(arranged.filtersOffer);
    items().at(0)->setGeometry(arranged.actionsRect(rect, actions, filters).toRect());
    items().at(1)->setGeometry(arranged.filtersRect(rect, actions, filters).toRect());
}

}  // namespace lorvane
