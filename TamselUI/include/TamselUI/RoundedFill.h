// Filled and stroked rounded shapes, the backgrounds most kit views sit on.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace tamsel {

// A radius below 0 means a capsule (half the shorter side).
void fillRounded(QPainter& painter, const QRectF& rect, double radius, const QColor& color);
// The stroke lies wholly inside the shape's edge.
void strokeRoundedInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                         double width);

inline constexpr double capsule = -1;

}  // namespace tamsel
