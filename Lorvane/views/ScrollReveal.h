// Scrolls the scroll areas around a widget until a rectangle of it is in view: a card or row that
// the keyboard made current never stays out of sight.
#pragma once

#include <QRect>

class QWidget;

namespace lorvane {

struct ScrollReveal {
    static void reveal(QWidget& widget, const QRect& rect);
};

}  // namespace lorvane
