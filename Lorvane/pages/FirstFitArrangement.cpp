// The row-or-column arithmetic.
#include "Lorvane/pages/FirstFitArrangement.h"

#include <algorithm>

namespace lorvane {

// Computes a row or a column for a group of pieces from plain sizes, without touching widgets.
// decide picks the arrangement, and height and place then follow its inRow. The heights are read
// only for a column, where they must match the sizes one to one; a row may pass them empty.
int FirstFitArrangement::rowWidth(const std::vector<QSize>& sizes, int across) {
    int width = 0;
    for (const QSize& size : sizes) width += size.width();
    if (!sizes.empty()) width += across * int(sizes.size() - 1);
    return width;
}

FirstFitArrangement FirstFitArrangement::decide(const std::vector<QSize>& sizes, Spacing spacing, int width) {
    // A single piece counts as a row even when it is wider than the width.
    return {.inRow = sizes.size() <= 1 || rowWidth(sizes, spacing.across) <= width};
}

int FirstFitArrangement::height(const std::vector<QSize>& sizes, const std::vector<int>& heights,
                                Spacing spacing) const {
    if (sizes.empty()) return 0;
    if (inRow) {
        int tallest = 0;
        for (const QSize& size : sizes) tallest = std::max(tallest, size.height());
        return tallest;
    }
    // Gaps lie between pieces only: heights 20, 30 and 20 with 8 down give 16 + 70 = 86.
    int total = spacing.down * int(heights.size() - 1);
    for (int height : heights) total += height;
    return total;
}

std::vector<QRect> FirstFitArrangement::place(const QRect& bounds, const std::vector<QSize>& sizes,
                                              const std::vector<int>& heights, Spacing spacing) const {
    std::vector<QRect> rects;
    rects.reserve(sizes.size());
    if (inRow) {
        const int tallest = height(sizes, heights, spacing);
        int x = bounds.left();
        for (const QSize& size : sizes) {
            // A piece 24 high beside one of 40 starts 8 below the top.
            rects.emplace_back(x, bounds.top() + (tallest - size.height()) / 2, size.width(), size.height());
            x += size.width() + spacing.across;
        }
        return rects;
    }
    int y = bounds.top();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        rects.emplace_back(bounds.left(), y, std::min(sizes[i].width(), bounds.width()), heights[i]);
        y += heights[i] + spacing.down;
    }
    return rects;
}

}  // namespace lorvane
