// Where a resource page's header puts its artwork: beside the texts, and with larger text above
// them once they would keep less than the artwork's width; the artwork's side grows with the text
// and never exceeds the header's width.
#pragma once

#include <QRect>

namespace lorvane {

struct DetailHeaderArrangement {
    static constexpr double artworkPoints = 160;
    static constexpr int spacing = 24;

    bool beside = true;
    int artworkSide = 160;

    // `scale` is the header's text scale.
    static DetailHeaderArrangement of(int width, double scale);

    // The width the texts are given.
    int columnWidth(int width) const;
    // The header's height around a text column `columnHeight` high.
    int height(int columnHeight) const;
    // Beside: both centred on the taller; above: the artwork at the leading edge, the texts under it.
    QRect artworkRect(const QRect& bounds) const;
    QRect columnRect(const QRect& bounds, int columnHeight) const;
};

}  // namespace lorvane
