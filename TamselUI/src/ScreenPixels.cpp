// Points to the screen's pixels.
#include "TamselUI/ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tamsel {

namespace {

int scaled(int at, int origin, double ratio) { return origin + int(std::lround((at - origin) * ratio)); }

const QScreen* screenAt(QPoint logical) {
    const QScreen* screen = QGuiApplication::screenAt(logical);
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

QRect ScreenPixels::of(const QRect& logical, QPoint origin, double ratio) {
    if (logical.isNull()) return logical;
    // Both edges scaled, so that neighbours meet in pixels as they meet in points.
    const int left = scaled(logical.x(), origin.x(), ratio);
    const int top = scaled(logical.y(), origin.y(), ratio);
    const int right = scaled(logical.x() + logical.width(), origin.x(), ratio);
    const int bottom = scaled(logical.y() + logical.height(), origin.y(), ratio);
    return {left, top, right - left, bottom - top};
}

QRect ScreenPixels::of(const QRect& logical, const QScreen* screen) {
    if (screen == nullptr) screen = screenAt(logical.center());
    if (screen == nullptr) return logical;
    return of(logical, screen->geometry().topLeft(), screen->devicePixelRatio());
}

}  // namespace tamsel
