// The choice between the artwork beside and above the header's texts, and the places it gives.
#include "Lorvane/pages/DetailHeaderArrangement.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

DetailHeaderArrangement DetailHeaderArrangement::of(int width, double scale) {
    const int side = int(std::lround(artworkPoints * scale));
    // At the default size the artwork always stands beside the texts. Grown with larger text, it
    // would leave a column narrower than itself, breaking the title after every word or two.
    if (scale <= 1 || width - side - spacing >= side) return {.beside = true, .artworkSide = side};
    return {.beside = false, .artworkSide = std::max(0, std::min(side, width))};
}

int DetailHeaderArrangement::columnWidth(int width) const {
    return beside ? std::max(0, width - artworkSide - spacing) : std::max(0, width);
}

int DetailHeaderArrangement::height(int columnHeight) const {
    return beside ? std::max(artworkSide, columnHeight) : artworkSide + spacing + columnHeight;
}

QRect DetailHeaderArrangement::artworkRect(const QRect& bounds) const {
    const int top = beside ? bounds.top() + (bounds.height() - artworkSide) / 2 : bounds.top();
    return {bounds.left(), top, artworkSide, artworkSide};
}

QRect DetailHeaderArrangement::columnRect(const QRect& bounds, int columnHeight) const {
    const int width = columnWidth(bounds.width());
    if (!beside) return {bounds.left(), bounds.top() + artworkSide + spacing, width, columnHeight};
    const int shown = std::min(columnHeight, bounds.height());
    return {bounds.left() + artworkSide + spacing, bounds.top() + (bounds.height() - shown) / 2, width, shown};
}

}  // namespace lorvane
