// A button of the welcome screens, described by the host (title, disabled, action) and drawn
// prominent (filled with the brand colour, label in black or white by the contrast rule) or
// plain (bordered), with the kit's focus ring in a capsule.
#pragma once

#include "TamselUI/KitPushButton.h"
#include "TamselUI/TamselBrand.h"

#include <functional>

namespace tamsel {

class BrandFocusRing;

struct WelcomeStepsButton {
    QString title;
    bool isDisabled = false;
    std::function<void()> action;
};

class WelcomeButton final : public KitPushButton {
    Q_OBJECT
public:
    WelcomeButton(WelcomeStepsButton button, const TamselBrand& brand, bool prominent,
                  QWidget* parent = nullptr);

    bool isProminent() const { return prominent_; }
    BrandFocusRing* focusRing() const { return ring_; }

protected:
    bool event(QEvent* event) override;

private:
    bool prominent_;
    BrandFocusRing* ring_ = nullptr;
};

}  // namespace tamsel
