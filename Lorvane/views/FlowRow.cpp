// The flowing row's lines.
#include "Lorvane/views/FlowRow.h"

#include <QWidget>

#include <algorithm>

namespace lorvane {

// Sets items left to right and wraps them. heightForWidth and setGeometry share arrange, so
// measuring and placing break lines alike; sizeHint offers one unbroken line, minimumSize the
// widest item. Margins stay zero because arrange starts at the rectangle's own corner.
FlowRow::FlowRow(QWidget* parent, int spacing, int lineSpacing) : QLayout(parent), lineSpacing_(lineSpacing) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

// The layout owns its items: takeAt unlinks each before it is deleted and ends the loop with null
// once the list is empty.
FlowRow::~FlowRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowRow::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* FlowRow::takeAt(int index) { return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr; }

int FlowRow::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowRow::sizeHint() const {
    // All on one line where there is room.
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

QSize FlowRow::minimumSize() const {
    // As narrow as its widest item, each then on a line of its own.
    QSize least;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) least = least.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
    }
    return least;
}

void FlowRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowRow::arrange(const QRect& rect, bool apply) const {
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // A line's first item is never wrapped, so one wider than the row leaves no empty line
        // above it. With width 100 and spacing 8, items of 40, 40 and 30 start at 0, 48 and, since
        // 96 + 30 passes 100, at 0 again.
        if (x > rect.x() && x + size.width() > rect.x() + rect.width()) {
            x = rect.x();
            y += lineHeight + lineSpacing_;
            lineHeight = 0;
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + spacing();
        lineHeight = std::max(lineHeight, size.height());
    }
    // No line spacing follows the last line; the height is 0 when every item is empty.
    return y + lineHeight - rect.y();
}

}  // namespace lorvane
