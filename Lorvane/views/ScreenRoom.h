// ScreenRoom: how much of the screen a sheet or window may take where it opens: the screen's free
// area less the frame a window manager draws around it.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace lorvane {

struct ScreenRoom {
    // The free area a window's frame must lie in, less that frame: on the screen of the window
    // `window` stands over (its parent's) or, with none, its own. Before a window manager framed
    // the window, the frame is the one it drew around the window it stands over.
    static QRect of(const QWidget& window);
    // The frame around `window`, or around the one it stands over while it has none of its own.
    static QMargins frameOf(const QWidget& window);
    // A size as large as `wanted` and as the room allows.
    static QSize bounded(const QWidget& window, QSize wanted);
};

}  // namespace lorvane
