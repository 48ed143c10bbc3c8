// Text buttons of the kit.
#include "TamselUI/KitPushButton.h"

#include "TamselUI/RoundedFill.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QPainter>

namespace tamsel {
namespace {

// Text buttons in three looks and four sizes, drawn through the callback that the constructor
// gives to KitButton. The size picks the font and the least height, while the look picks the
// padding, fill and label colour. Colours are worked out at each paint from the scheme, the
// pressed and enabled state and the optional overrides, so the setters only store a value and ask
// for a repaint.
TextStyle styleFor(KitPushButton::Size size) {
    switch (size) {
    case KitPushButton::Size::small: return TextStyle::callout;
    case KitPushButton::Size::regular: return TextStyle::body;
    case KitPushButton::Size::large: return TextStyle::body;
    case KitPushButton::Size::extraLarge: return TextStyle::title3;
    }
    return TextStyle::body;
}

}  // namespace

KitPushButton::KitPushButton(QString title, Look look, Size size, QWidget* parent)
    : KitButton(parent), look_(look), size_(size) {
    setText(title);
    setAccessibleName(title);
    setFont(textStyleFont(styleFor(size)));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setPainter([this](QPainter& painter, const KitButton&) { paintButton(painter); });
}

// An invalid colour clears the tint, and a prominent button goes back to the system accent. Other
// looks ignore it.
void KitPushButton::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

void KitPushButton::setLabelColor(const QColor& color) {
    labelColor_ = color;
    update();
}

int KitPushButton::height(Size size) {
    switch (size) {
    case Size::small: return 24;
    case Size::regular: return 28;
    case Size::large: return 32;
    case Size::extraLarge: return 36;
    }
    return 28;
}

QSize KitPushButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // With a text advance of 40, a small bordered button is 60 wide, a regular one 72 and a plain
    // one 40.
    const int inset = look_ == Look::plain ? 0 : (size_ == Size::small ? 10 : 16);
    return {metrics.horizontalAdvance(text()) + 2 * inset,
            std::max(height(size_), metrics.height() + 4)};
}

QColor KitPushButton::fillColor() const {
    const ColorScheme scheme = environment().colorScheme;
    switch (look_) {
    case Look::plain: return Qt::transparent;
    case Look::bordered: {
        QColor fill = systemColor(SystemColor::fill, scheme);
        if (isDown()) {
            // Pressing doubles the opacity, capped at opaque: 0.2 becomes 0.4, and 0.6 becomes 1.
            fill.setAlphaF(std::min(1.0f, fill.alphaF() * 2));
        }
        return fill;
    }
    case Look::prominent: {
        QColor fill = tint_.isValid() ? tint_ : systemColor(SystemColor::accent, scheme);
        if (!isEnabled()) {
            // Multiplies the tint's own alpha, so a half-transparent tint with an opacity of 0.4
            // ends at 0.2. paintButton() tests the same field to avoid fading twice.
            fill.setAlphaF(static_cast<float>(fill.alphaF() * disabledFillOpacity_));
        } else if (isDown()) {
            fill = fill.darker(115);
        }
        return fill;
    }
    }
    return Qt::transparent;
}

QColor KitPushButton::labelColor() const {
    // A colour set by the caller wins in every look and state, even over the white of a prominent
    // button.
    if (labelColor_.isValid()) {
        return labelColor_;
    }
    const ColorScheme scheme = environment().colorScheme;
    if (look_ == Look::prominent) {
        return Qt::white;
    }
    return systemColor(SystemColor::label, scheme);
}

void KitPushButton::paintButton(QPainter& painter) const {
    const double radius = capsule_ ? capsule : 6;
    // A disabled button fades in one of two ways. A prominent one whose disabledFillOpacity_ is
    // below 1 has only its fill faded by fillColor(), and its label stays at full strength; any
    // other is drawn whole at half opacity.
    const bool fadeWhole = !isEnabled() && !(look_ == Look::prominent && disabledFillOpacity_ < 1);
    painter.setOpacity(fadeWhole ? 0.5 : 1.0);
    fillRounded(painter, rect(), radius, fillColor());
    if (look_ == Look::bordered) {
        strokeRoundedInside(painter, rect(), radius,
                            systemColor(SystemColor::separator, environment().colorScheme), 1);
    }
    painter.setPen(labelColor());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace tamsel
