// Measuring and placing the pieces of a row-or-column layout.
#include "Lorvane/pages/FirstFitLayout.h"

#include <QWidget>

#include <algorithm>

namespace lorvane {

// Applies the row-or-column arithmetic to layout items. Each query starts from shown() and
// measures those items afresh, so nothing is cached and a piece that is hidden or shown counts at
// the next call. heightForWidth and setGeometry decide by the same rule, so the height promised
// for a width is the one the pieces take up there.
FirstFitLayout::FirstFitLayout(FirstFitArrangement::Spacing spacing, QWidget* parent)
    : ItemListLayout(parent), spacing_(spacing) {}

QList<QLayoutItem*> FirstFitLayout::shown() const {
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : items()) {
        // Empty items, such as hidden widgets, would otherwise take a gap of their own.
        if (!item->isEmpty()) shown.append(item);
    }
    return shown;
}

std::vector<QSize> FirstFitLayout::sizes(const QList<QLayoutItem*>& items) const {
    std::vector<QSize> sizes;
    sizes.reserve(std::size_t(items.size()));
    for (QLayoutItem* item : items) sizes.push_back(item->sizeHint());
    return sizes;
}

std::vector<int> FirstFitLayout::heights(const QList<QLayoutItem*>& items, int width) const {
    std::vector<int> heights;
    heights.reserve(std::size_t(items.size()));
    for (QLayoutItem* item : items) {
        // The same cap as the column's placement, so text is measured at the width it is drawn at:
        // a piece 300 wide in 200 is asked for its height at 200.
        const int offered = std::min(item->sizeHint().width(), width);
        heights.push_back(item->hasHeightForWidth() ? item->heightForWidth(offered) : item->sizeHint().height());
    }
    return heights;
}

bool FirstFitLayout::fitsInRow(int width) const {
    return FirstFitArrangement::decide(sizes(shown()), spacing_, width).inRow;
}

QSize FirstFitLayout::sizeHint() const {
    const auto items = shown();
    const auto natural = sizes(items);
    const FirstFitArrangement row{.inRow = true};
    // The preferred size is the row's, whatever the current width; a row never reads the heights,
    // so an empty list will do.
    return {FirstFitArrangement::rowWidth(natural, spacing_.across), row.height(natural, {}, spacing_)};
}

QSize FirstFitLayout::minimumSize() const {
    const auto items = shown();
    int widest = 0;
    for (QLayoutItem* item : items) widest = std::max(widest, item->minimumSize().width());
    // The height a narrower width needs comes through heightForWidth: a minimum as tall as the
    // column would make every parent give the pieces the column's height even where they stand
    // in a row.
    return {widest, sizeHint().height()};
}

int FirstFitLayout::heightForWidth(int width) const {
    const auto items = shown();
    const auto natural = sizes(items);
    const auto arrangement = FirstFitArrangement::decide(natural, spacing_, width);
    // Wrapped heights are measured only for a column, the one case that uses them.
    return arrangement.height(natural, arrangement.inRow ? std::vector<int>{} : heights(items, width), spacing_);
}

void FirstFitLayout::setGeometry(const QRect& rect) {
    // The base class records the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    const auto items = shown();
    const auto natural = sizes(items);
    const auto arrangement = FirstFitArrangement::decide(natural, spacing_, rect.width());
    const auto rects = arrangement.place(rect, natural, arrangement.inRow ? std::vector<int>{} : heights(items, rect.width()),
                                         spacing_);
    // The rectangles come in the order of this same list, so the index pairs each item with its
    // own.
    for (int i = 0; i < items.size(); ++i) items.at(i)->setGeometry(rects[std::size_t(i)]);
}

}  // namespace lorvane
