// An album drawn in its case: a faint diagonal sheen, a darker strip along the leading edge with
// hairline highlights, a line along the top and a thin light rim around the rounded corners. A
// purely visual layer over square artwork: it takes no clicks and says nothing to a screen reader.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

namespace lorvane {

struct AlbumCaseOverlay {
    static constexpr double cornerRadius = 4;
    // 9 points on a 156-point cover, in proportion at any other size.
    static double stripWidth(double size) { return size * 9.0 / 156.0; }
    static void paint(QPainter& painter, const QRectF& rect);
    // The overlay of a square of `size` points drawn once into an image, for a view that lays it
    // over many covers of one size: one image drawn per cover instead of every shape again.
    static QImage rendered(int size, qreal devicePixelRatio);
};

}  // namespace lorvane
