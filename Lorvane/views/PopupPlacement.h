// Where a popup opened from a control stands: under the control, or above it where the screen's
// free area ends below it, and always on that free area.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace lorvane {

struct PopupPlacement {
    // The popup's top left for a control at `anchor` (global) on a screen whose free area is `room`.
    static QPoint place(const QRect& anchor, QSize size, const QRect& room);
    // The same for a control of a window, on the free area of the control's screen.
    static QPoint under(const QWidget& anchor, QSize size);
};

}  // namespace lorvane
