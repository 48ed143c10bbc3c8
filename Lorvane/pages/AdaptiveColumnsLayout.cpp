// Adaptive columns: the count from the width, then rows as tall as their tallest item.
#include "Lorvane/pages/AdaptiveColumnsLayout.h"

#include <QWidget>

#include "Lorvane/views/TextScale.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

AdaptiveColumnsLayout::AdaptiveColumnsLayout(Geometry geometry, QWidget* parent)
    : ItemListLayout(parent), geometry_(geometry) {}

int AdaptiveColumnsLayout::columns(int width, const Geometry& geometry) {
    const int pitch = geometry.minimumColumnWidth + geometry.columnSpacing;
    if (pitch <= 0) return 1;
    return std::max(1, (width + geometry.columnSpacing) / pitch);
}

AdaptiveColumnsLayout::Geometry AdaptiveColumnsLayout::scaled() const {
    // The minimum width holds at the default text size: a larger text widens the columns with it,
    // so what one line holds there still fits.
    Geometry geometry = geometry_;
    if (const QWidget* owner = parentWidget()) {
        geometry.minimumColumnWidth = int(std::lround(geometry.minimumColumnWidth * TextScale::of(*owner)));
    }
    return geometry;
}

QSize AdaptiveColumnsLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    int height = 0;
    for (QLayoutItem* item : items()) {
        if (!item->isEmpty()) height += item->sizeHint().height() + geometry_.rowSpacing;
    }
    // One column wide; the height is asked for the width given.
    return {scaled().minimumColumnWidth + margins.left() + margins.right(),
            std::max(0, height - geometry_.rowSpacing) + margins.top() + margins.bottom()};
}

QSize AdaptiveColumnsLayout::minimumSize() const {
    const QMargins margins = contentsMargins();
    return {scaled().minimumColumnWidth + margins.left() + margins.right(), 0};
}

int AdaptiveColumnsLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    return arrange(QRect(0, 0, width, 0).marginsRemoved(margins), false) + margins.top() + margins.bottom();
}

void AdaptiveColumnsLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int AdaptiveColumnsLayout::arrange(const QRect& rect, bool place) const {
    const int count = columns(rect.width(), scaled());
    const double columnWidth =
        std::max(0.0, double(rect.width() - (count - 1) * geometry_.columnSpacing) / count);
    int y = rect.top();
    int column = 0;
    int rowHeight = 0;
    bool any = false;
    for (QLayoutItem* item : items()) {
        if (item->isEmpty()) continue;
        if (column == count) {
            y += rowHeight + geometry_.rowSpacing;
            column = 0;
            rowHeight = 0;
        }
        // Each cell starts on a whole point; rounding keeps the right edge on the grid's.
        const int left = rect.left() + int(std::lround(column * (columnWidth + geometry_.columnSpacing)));
        const int right = rect.left() + int(std::lround(column * (columnWidth + geometry_.columnSpacing) + columnWidth));
        const int width = right - left;
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (place) item->setGeometry(QRect(left, y, width, height));
        rowHeight = std::max(rowHeight, height);
        ++column;
        any = true;
    }
    return any ? y + rowHeight - rect.top() : 0;
}

}  // namespace lorvane
