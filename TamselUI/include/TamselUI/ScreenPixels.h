// ScreenPixels: where a place in the window's own units (points) lies in the screen's pixels. On a scaled screen (144 dpi: 1.5 pixels a point) the two differ; what a screen reader is
// told, and what it points at, is in the screen's pixels.
#pragma once

#include <QPoint>
#include <QRect>

class QScreen;

namespace tamsel {

struct ScreenPixels {
    // `logical` in global points on a screen whose top left corner is `origin` (the same in points
    // and pixels) and of `ratio` pixels a point.
    static QRect of(const QRect& logical, QPoint origin, double ratio);
    // The same on the screen given, or else the screen under the place.
    static QRect of(const QRect& logical, const QScreen* screen);
    // The global point in points at `pixels` on the screen given, or else the screen whose pixels
    // hold it: where a reader points.
    static QPoint toPoints(QPoint pixels, const QScreen* screen);
};

}  // namespace tamsel
