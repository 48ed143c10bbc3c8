// Rounded fills and inner strokes, drawn from the window's kept images where it has them: the
// anti-aliased edge of every button and field costs more to trace than its image to copy.
#include "TamselUI/RoundedFill.h"

#include "TamselUI/PaintCache.h"

#include <QPainterPath>

namespace tamsel {
namespace {

double radiusFor(const QRectF& rect, double radius) {
    return radius < 0 ? std::min(rect.width(), rect.height()) / 2 : radius;
}

// Fills the shape when `width` is 0, strokes inside its edge otherwise.
void paintRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (width == 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double r = radiusFor(rect, radius);
        painter.drawRoundedRect(rect, r, r);
    } else {
        painter.setPen(QPen(color, width));
        painter.setBrush(Qt::NoBrush);
        const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        const double r = std::max(0.0, radiusFor(rect, radius) - width / 2);
        painter.drawRoundedRect(inner, r, r);
    }
    painter.restore();
}

void drawRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color, double width) {
    PaintCache* cache = PaintCache::of(painter);
    if (cache == nullptr) {
        paintRounded(painter, rect, radius, color, width);
        return;
    }
    // Named so no symbol's name matches it.
    cache->draw(painter, rect, {QStringLiteral("(rounded)"), quint64(color.rgba64()), radius, width}, [&](QPainter& target, const QRectF& area) {
        paintRounded(target, area, radius, color, width);
    });
}

}  // namespace

void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color) {
    if (color.alpha() == 0) {
        return;
    }
    drawRounded(painter, rect, radius, color, 0);
}

void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                         double width) {
    if (color.alpha() == 0 || width <= 0) {
        return;
    }
    drawRounded(painter, rect, radius, color, width);
}

}  // namespace tamsel
