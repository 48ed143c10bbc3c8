// Which of two arrangements a small group of pieces takes: side by side at their natural widths
// when those and the gaps between them fit the width, else stacked at the leading edge; and the
// rectangle of each piece in either.
#pragma once

#include <QRect>
#include <QSize>

#include <vector>

namespace lorvane {

struct FirstFitArrangement {
    struct Spacing {
        int across = 0;  // between pieces in the row
        int down = 0;    // between pieces in the column
    };

    bool inRow = true;

    // `sizes` are the pieces' natural sizes.
    static FirstFitArrangement decide(const std::vector<QSize>& sizes, Spacing spacing, int width);
    static int rowWidth(const std::vector<QSize>& sizes, int across);

    // In a row every piece keeps its natural size, centred on the tallest; in a column each piece
    // takes its natural width up to the whole width, at the height `heights` gives for that width.
    std::vector<QRect> place(const QRect& bounds, const std::vector<QSize>& sizes, const std::vector<int>& heights,
                             Spacing spacing) const;
    int height(const std::vector<QSize>& sizes, const std::vector<int>& heights, Spacing spacing) const;
};

}  // namespace lorvane
