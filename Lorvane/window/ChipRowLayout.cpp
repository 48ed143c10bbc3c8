// The category row's wrapping chips.
#include "Lorvane/window/ChipRowLayout.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace lorvane {

// Breaks the chips into lines and places them. heightForWidth() and setGeometry() share arrange(),
// one measuring and the other applying, so the height asked for matches the lines drawn.
// sizeHint() instead reports a single line, however long.
ChipRowLayout::ChipRowLayout(int spacing, QWidget* parent) : ItemListLayout(parent), spacing_(spacing) {}

int ChipRowLayout::arrange(const QRect& bounds, bool apply) const {
    struct Line {
        std::vector<QLayoutItem*> items;
        int height = 0;
    };
    // Starts with one empty line, so lines.back() is valid before the first chip.
    std::vector<Line> lines(1);
    int x = 0;
    for (QLayoutItem* item : items()) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // A chip that does not fit after others starts a line; alone it stays, however wide.
        if (!lines.back().items.empty() && x + spacing_ + size.width() > bounds.width()) {
            lines.emplace_back();
            x = 0;
        }
        // With spacing 16 and a width of 130, chips of 60 and 50 reach 126; a third of 40 would
        // need 182 and opens the next line.
        x += (lines.back().items.empty() ? 0 : spacing_) + size.width();
        lines.back().items.push_back(item);
        lines.back().height = std::max(lines.back().height, size.height());
    }
    int y = bounds.top();
    for (const Line& line : lines) {
        int left = bounds.left();
        for (QLayoutItem* item : line.items) {
            const QSize size = item->sizeHint();
            // A chip of height 24 in a line of height 32 sits 4 lower than the line's top.
            if (apply) item->setGeometry(QRect(QPoint(left, y + (line.height - size.height()) / 2), size));
            left += size.width() + spacing_;
        }
        y += line.height + spacing_;
    }
    // Each line added a spacing after it, so the last one is taken back: two lines of 32 with
    // spacing 16 give 80, and no shown chips give 0.
    return y - spacing_ - bounds.top();
}

QSize ChipRowLayout::sizeHint() const {
    int width = 0;
    int height = 0;
    bool first = true;
    for (QLayoutItem* item : items()) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        width += (first ? 0 : spacing_) + size.width();
        height = std::max(height, size.height());
        first = false;
    }
    return {width, height};
}

QSize ChipRowLayout::minimumSize() const {
    QSize least;
    for (QLayoutItem* item : items()) {
        if (!item->isEmpty()) least = least.expandedTo(item->minimumSize());
    }
    return least;
}

int ChipRowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

void ChipRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

}  // namespace lorvane
