// Points to the screen's pixels.
#include "TamselUI/ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tamsel {

namespace {

// Converts between Qt's logical points and screen pixels, scaling distances from a screen's top
// left corner, which is the same in both. Without a given screen, of() looks for the one under the
// rectangle's centre and toPoints() for the one whose pixel area holds the point; both fall back
// to the primary screen.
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
    // At ratio 1.5 from origin 0, x 0 to 1 becomes 0 to 2 and x 1 to 2 becomes 2 to 3: no gap or
    // overlap.
    const int right = scaled(logical.x() + logical.width(), origin.x(), ratio);
    const int bottom = scaled(logical.y() + logical.height(), origin.y(), ratio);
    return {left, top, right - left, bottom - top};
}

QRect ScreenPixels::of(const QRect& logical, const QScreen* screen) {
    if (screen == nullptr) screen = screenAt(logical.center());
    if (screen == nullptr) return logical;
    return of(logical, screen->geometry().topLeft(), screen->devicePixelRatio());
}

QPoint ScreenPixels::toPoints(QPoint pixels, const QScreen* screen) {
    if (screen == nullptr) {
        for (const QScreen* each : QGuiApplication::screens()) {
            const QRect inPixels = of(each->geometry(), each);
            if (inPixels.contains(pixels)) screen = each;
        }
    }
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return pixels;
    const QPoint origin = screen->geometry().topLeft();
    const double ratio = screen->devicePixelRatio();
    // Floor gives every pixel of a point that same point: at ratio 2, pixels 4 and 5 are both 2.
    return {origin.x() + int(std::floor((pixels.x() - origin.x()) / ratio)),
            origin.y() + int(std::floor((pixels.y() - origin.y()) / ratio))};
}

}  // namespace tamsel
