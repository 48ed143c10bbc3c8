// How much larger than the default a view's text is drawn: the ratio of a font to the standard
// one of its role, so sizes given in points at the default text size can grow with the text.
#pragma once

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <algorithm>

namespace lorvane {

struct TextScale {
    // `font` against `standard`; 1 when either has no size, never below 1.
    static double of(const QFont& font, const QFont& standard) {
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        const double standardSize = standard.pixelSize() > 0 ? standard.pixelSize() : standard.pointSizeF();
        return size > 0 && standardSize > 0 ? std::max(1.0, size / standardSize) : 1.0;
    }
    // The font a widget inherits against the application's.
    static double of(const QWidget& widget) { return of(widget.font(), QApplication::font(&widget)); }
};

}  // namespace lorvane
