// How much larger than the default a view's text is drawn: the ratio of a font to the standard
// one of its role, so sizes given in points at the default text size can grow with the text.
#pragma once

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lorvane {

struct TextScale {
    // `font` against `standard`; 1 when either has no size, never below 1.
    static double of(const QFont& font, const QFont& standard) {
        const double size = sizeOf(font);
        const double standardSize = sizeOf(standard);
        return size > 0 && standardSize > 0 ? std::max(1.0, size / standardSize) : 1.0;
    }
    // The type scale a painted list's font stands at: against the application's font, which is at
    // the default size. A smaller font gives less than 1; differences too small to see count as 1.
    static double ofApplication(const QFont& font) {
        const double base = sizeOf(QApplication::font());
        const double scale = base > 0 ? sizeOf(font) / base : 1.0;
        return scale <= 0 || std::abs(scale - 1.0) < 0.01 ? 1.0 : scale;
    }
    // The font a widget inherits against the application's.
    static double of(const QWidget& widget) { return of(widget.font(), QApplication::font(&widget)); }
    // `font` drawn `scale` times as large, in the unit it was given in.
    static QFont grown(QFont font, double scale) {
        if (font.pixelSize() > 0) {
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * scale))));
        } else {
            font.setPointSizeF(font.pointSizeF() * scale);
        }
        return font;
    }

private:
    static double sizeOf(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }
};

}  // namespace lorvane
