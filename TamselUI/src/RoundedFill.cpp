// Rounded fills and inner strokes.
#include "TamselUI/RoundedFill.h"

#include <QPainterPath>

namespace tamsel {
namespace {

double radiusFor(const QRectF& rect, double radius) {
    return radius < 0 ? std::min(rect.width(), rect.height()) / 2 : radius;
}

}  // namespace

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
    if (color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double r = radiusFor(rect, radius);
    painter.drawRoundedRect(rect, r, r);
    painter.restore();
}

void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                         double width) {
    if (color.alpha() == 0 || width <= 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    const double r = std::max(0.0, radiusFor(rect, radius) - width / 2);
    painter.drawRoundedRect(inner, r, r);
    painter.restore();
}

}  // namespace tamsel
