// Scrolls the scroll areas around a widget until a rectangle of it is in view: a card or row that
// the keyboard made current, or any control the focus reaches, never stays out of sight.
#pragma once

#include <QRect>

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
};

struct ScrollReveal {
    static void reveal(QWidget& widget, const QRect& rect);
};

}  // namespace lorvane
