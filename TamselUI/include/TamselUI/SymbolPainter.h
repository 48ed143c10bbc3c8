// Draws a system symbol tinted in one colour, as widgets and item delegates both need.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tamsel {

class PaintCache;

class SymbolPainter {
public:
    // Draws the symbol centred in a square of the rectangle's smaller side; an unknown name draws
    // a framed question mark, so a missing icon shows instead of leaving a gap. With a cache the
    // symbol is read and parsed once per tint; without one, on every call.
    static void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
                      PaintCache* cache);
};

}  // namespace tamsel
