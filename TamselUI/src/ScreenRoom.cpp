// The room a window may take on its screen, frame and all.
#include "TamselUI/ScreenRoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace tamsel {

namespace {

const QWidget* standsOver(const QWidget& window) {
    const QWidget* parent = window.parentWidget();
    return parent != nullptr ? parent->window() : nullptr;
}

QMargins marginsOf(const QWidget* window) {
    const QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
    return handle != nullptr && handle->isVisible() ? handle->frameMargins() : QMargins();
}

}  // namespace

QMargins ScreenRoom::frameOf(const QWidget& window) {
    const QMargins own = marginsOf(&window);
    if (!own.isNull()) return own;
    return marginsOf(standsOver(window));
}

QRect ScreenRoom::of(const QWidget& window) {
    const QWidget* over = standsOver(window);
    const QScreen* screen = over != nullptr && over->isVisible() ? over->screen() : window.screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    return within(screen->availableGeometry(), frameOf(window), screen->devicePixelRatio());
}

QRect ScreenRoom::within(const QRect& available, const QMargins& frame, double ratio) {
    QRect room = available.marginsRemoved(frame);
    // On a scaled screen the screen's and the frame's pixels are rounded to points, up as often as
    // down: a point less on each side keeps the window's last pixels and its frame's on it.
    if (ratio != std::floor(ratio)) room.adjust(1, 1, -1, -1);
    return room;
}

int ScreenRoom::givingWay(int wanted, int least, int others, int room) {
    return std::max(std::min(wanted, room - others), std::min(least, wanted));
}

double ScreenRoom::leastList(const std::vector<double>& rowBottoms, double tallest) {
    if (rowBottoms.empty()) return 0;
    const std::size_t kept = std::min<std::size_t>(keptRows, rowBottoms.size());
    return std::max(rowBottoms[kept - 1], kept * tallest);
}

QSize ScreenRoom::bounded(const QWidget& window, QSize wanted) {
    const QRect room = of(window);
    return room.isValid() ? wanted.boundedTo(room.size()) : wanted;
}

}  // namespace tamsel
