// Welcome buttons.
#include "TamselUI/WelcomeButton.h"

#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/TamselFont.h"

#include <QEvent>

namespace tamsel {

WelcomeButton::WelcomeButton(WelcomeStepsButton button, const TamselBrand& brand, bool prominent,
                             QWidget* parent)
    : KitPushButton(button.title, prominent ? Look::prominent : Look::bordered, Size::extraLarge,
                    parent),
      prominent_(prominent) {
    setCapsule(true);
    setFont(brandFont(prominent ? TamselFont::supportSemibold : TamselFont::support));
    if (prominent) {
        setTint(brand.color);
        setLabelColor(brand.contrastingForeground());
        setDisabledFillOpacity(0.5);
    }
    // Disabling only adds to a state inherited from the surroundings.
    if (button.isDisabled) {
        setEnabled(false);
    }
    QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(button.action)] {
        if (action) {
            action();
        }
    });
}

bool WelcomeButton::event(QEvent* event) {
    // The ring is a sibling over the button, so it can only be made once the button has a parent.
    if (event->type() == QEvent::ParentChange && ring_ == nullptr && parentWidget() != nullptr) {
        ring_ = new BrandFocusRing(this, RingShape::capsule);
    }
    return KitPushButton::event(event);
}

}  // namespace tamsel
