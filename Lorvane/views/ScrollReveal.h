// Scrolls the scroll areas around a widget until a rectangle of it is in view: a card or row that
// the keyboard made current, or any control the focus reaches, never stays out of sight.
#pragma once

#include <QRect>
#include <Qt>

#include <optional>

class QWidget;

namespace lorvane {

// A scroll area that parks the blocks scrolled far out of view off their place (a widget may not
// stand millions of pixels away) says where a block of its viewport truly lies.
class ParkedBlocks {
public:
    virtual ~ParkedBlocks() = default;
    // The top the viewport's child `block` would have unparked, in the viewport's coordinates;
    // none for a block that stands where it shows.
    virtual std::optional<int> unparkedTop(const QWidget& block) const = 0;
    // Lays the page out now for what its blocks hold, and sets its range for it.
    virtual void layOutNow() = 0;
};

struct ScrollReveal {
    static void reveal(QWidget& widget, const QRect& rect);
    // Scrolls the innermost scroll area around the widget by `dy`, once its page is laid out for
    // what the widget now holds: what the widget drew at a place and now draws `dy` further down
    // stays where it was on screen, as far as the range allows.
    static void follow(QWidget& widget, int dy);
    // Whether a focus that arrived for `reason` is brought into view. One the pointer gave is where
    // the user aimed (a scroll between the press and the release would move the click off it), and
    // one a window, menu or dialog gives back is where the user left it: only the keyboard's moves
    // and the program's own are followed.
    static bool follows(Qt::FocusReason reason);
    // Where a rectangle of the widget lies on its page, in the window's coordinates as if no scroll
    // area around it were scrolled: it changes when the page's own layout moves the widget, never
    // when a scroll area scrolls it.
    static QRect placeOnPage(const QWidget& widget, const QRect& rect);
    // Whether the rectangle of the widget shows whole, cut by none of the widgets around it.
    static bool showsWhole(const QWidget& widget, const QRect& rect);
};

}  // namespace lorvane
