// Switch drawing.
#include "TamselUI/SwitchToggle.h"

#include "TamselUI/RoundedFill.h"
#include "TamselUI/SystemColor.h"

#include <QPainter>

namespace tamsel {

// Draws a checkable button as a capsule track with a round white knob, through a painter callback
// handed to KitButton. The callback captures this and reads the checked state, tint and colour
// scheme afresh on each paint, so setTint has only to store the colour and ask for a repaint.
SwitchToggle::SwitchToggle(const QString& accessibleLabel, QColor tint, Size size, QWidget* parent)
    : KitButton(parent), tint_(std::move(tint)), size_(size) {
    setCheckable(true);
    setAccessibleName(accessibleLabel);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPainter([this](QPainter& painter, const KitButton&) { paintSwitch(painter); });
}

void SwitchToggle::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

QSize SwitchToggle::sizeHint() const {
    return size_ == Size::small ? QSize(32, 18) : QSize(40, 22);
}

QRect SwitchToggle::trackRect() const {
    const QSize track = sizeHint();
    // The track keeps its own size when the widget is larger: in 44 by 44, the 40 by 22 track
    // starts at (2, 11).
    return QRect(QPoint((width() - track.width()) / 2, (height() - track.height()) / 2), track);
}

void SwitchToggle::paintSwitch(QPainter& painter) const {
    const ColorScheme scheme = environment().colorScheme;
    const QRect track = trackRect();
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    fillRounded(painter, track, capsule,
                isChecked() ? tint_ : systemColor(SystemColor::fill, scheme));
    const int knob = track.height() - 4;
    // QRect::right() is left + width - 1. For a 40-wide track the knob is 18, so x is left + 39 -
    // 1 - 18 = left + 20, which leaves two points at the right as at the left.
    const int x = isChecked() ? track.right() - 1 - knob : track.left() + 2;
    fillRounded(painter, QRect(x, track.top() + 2, knob, knob), capsule, Qt::white);
}

}  // namespace tamsel
