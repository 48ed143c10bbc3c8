// The text scale: how many times its default size a view's text is drawn, so sizes given in points
// at the default text size grow with the text.
#pragma once

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace lorvane {

// One number for every view: 1 at the default text size, more with larger text. It never falls
// below 1: sizes given at the default are the least a view takes, so a smaller font leaves them
// as they are. Differences too small to see count as 1.
struct TextScale {
    // `font` against `standard`, the font of the same text style at the default size; 1 when
    // either has no size.
    static double of(const QFont& font, const QFont& standard) {
        const double size = sizeOf(font);
        const double standardSize = sizeOf(standard);
        const double scale = size > 0 && standardSize > 0 ? size / standardSize : 1.0;
        return scale < 1.01 ? 1.0 : scale;
    }
    // Text of no style of its own, against the application's font, which is at the default size.
    static double of(const QFont& font) { return of(font, QApplication::font()); }
    static double of(const QWidget& widget) { return of(widget.font()); }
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
