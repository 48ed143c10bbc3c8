// ScreenRoom: how much of the screen a window or sheet may take where it opens, the one rule every
// window of the application sizes itself by: the screen's free area less the frame a window manager
// draws around it, and in it how far a window's growing part gives way.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace tamsel {

struct ScreenRoom {
    // The room inside a screen's free area `available` for a window whose frame is `frame`, on a
    // screen of `ratio` pixels a point.
    static QRect within(const QRect& available, const QMargins& frame, double ratio);
    // The same for `window`: on the screen of the window it stands over (its parent's) or, with
    // none, its own. Before a window manager framed the window, the frame is the one it drew around
    // the window it stands over.
    static QRect of(const QWidget& window);
    // The frame around `window`, or around the one it stands over while it has none of its own.
    static QMargins frameOf(const QWidget& window);
    // A size as large as `wanted` and as the room allows.
    static QSize bounded(const QWidget& window, QSize wanted);
    // The height of a window's growing part (a list) that wants `wanted`, in a room `room` high of
    // which its other parts take `others`: what they leave, never more than it wants nor less than
    // `least`.
    static int givingWay(int wanted, int least, int others, int room);

    // What the user came for gives way last. A list that scrolls keeps this many whole rows in
    // any room: what stands around it scrolls with it instead of squeezing it.
    static constexpr int keptRows = 2;
    // The least height of a list whose rows end at `rowBottoms` (from the list's top, in order; the
    // lines between its rows, headings, included): down to its `keptRows`-th row, and never less
    // than `keptRows` of its tallest row `tallest`, so the rows further down show as many whole.
    static double leastList(const std::vector<double>& rowBottoms, double tallest);
    // Whether a part that needs `least` keeps it beside others that take `others` of `room`: where
    // it does not, the others move aside (a row sets them under it), never the part.
    static bool keepsBeside(double least, double others, double room) { return room - others >= least; }
};

}  // namespace tamsel
