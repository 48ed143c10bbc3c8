// The case's sheen, strip, highlights and rim.
#include "Lorvane/tracks/AlbumCaseOverlay.h"

#include <QLinearGradient>
#include <QPainterPath>

namespace lorvane {

// Paints the case from back to front: sheen, strip, hairlines, then the rim. Everything scales
// from the rectangle's width except the corner radius and the one-unit lines. rendered() runs the
// same painting into a transparent image, so both ways share one set of shapes.
void AlbumCaseOverlay::paint(QPainter& painter, const QRectF& rect) {
    const double size = rect.width();
    const QColor blueGrey(17, 21, 27);
    auto white = [](int alpha) { return QColor(255, 255, 255, alpha); };
    auto grey = [&blueGrey](double opacity) {
        QColor color = blueGrey;
        color.setAlphaF(float(opacity));
        return color;
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, cornerRadius, cornerRadius);
    // Intersecting keeps a clip the caller has already set, and the fills below, all plain
    // rectangles, get their rounded corners from it.
    painter.setClipPath(clip, Qt::IntersectClip);

    QLinearGradient sheen(rect.topLeft(), rect.bottomRight());
    sheen.setColorAt(0, white(20));
    sheen.setColorAt(0.35, white(0));
    sheen.setColorAt(0.7, white(0));
    sheen.setColorAt(1, white(10));
    painter.fillRect(rect, sheen);

    const double strip = stripWidth(size);
    const QRectF edge(rect.left(), rect.top(), strip, rect.height());
    QLinearGradient spine(edge.topLeft(), edge.topRight());
    spine.setColorAt(0, grey(0.78));
    spine.setColorAt(0.32, white(64));
    spine.setColorAt(0.64, grey(0.56));
    spine.setColorAt(1, white(40));
    painter.fillRect(edge, spine);
    painter.fillRect(QRectF(edge.right(), rect.top(), 1, rect.height()), white(72));
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 1), white(38));

    painter.setClipping(false);
    QPen rim(white(52), 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter.setPen(rim);
    painter.setBrush(Qt::NoBrush);
    // A pen one unit wide straddles its path, so the half-unit inset keeps the rim inside: at 156
    // the path runs from 0.5 to 155.5 and the ink from 0 to 156.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.restore();
}

QImage AlbumCaseOverlay::rendered(int size, qreal devicePixelRatio) {
    QImage image(QSize(size, size) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that paint() works in points: a size of 156 at ratio 2
    // gives 312 pixels a side, still drawn as 156.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, size, size));
    return image;
}

}  // namespace lorvane
