// Under the control first, above it when only that fits, then pushed inside the free area.
#include "Lorvane/views/PopupPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace lorvane {

// Finds a popup's global top left: under gathers the control's rectangle and its screen's free
// area, and place does the arithmetic.
QPoint PopupPlacement::place(const QRect& anchor, QSize size, const QRect& room) {
    int y = anchor.bottom() + 1;
    // With room 0 to 1079, an anchor at 1040 to 1069 and height 200, 1070 + 200 passes 1080, so y
    // becomes 840.
    if (y + size.height() > room.bottom() + 1 && anchor.top() - size.height() >= room.top()) {
        y = anchor.top() - size.height();
    }
    // The inner max keeps clamp's bounds in order, as it requires; a popup wider than the room
    // starts at its left edge.
    const int x = std::clamp(anchor.left(), room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    y = std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - size.height()));
    return {x, y};
}

QPoint PopupPlacement::under(const QWidget& anchor, QSize size) {
    const QRect at(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
    const QScreen* screen = anchor.screen() != nullptr ? anchor.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return at.bottomLeft() + QPoint(0, 1);
    return place(at, size, screen->availableGeometry());
}

}  // namespace lorvane
