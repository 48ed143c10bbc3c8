// An on/off switch: a capsule track filled with the tint while on, with a round knob. Its label
// names it for accessibility only. It shows the value its owner keeps (setChecked); a click asks.
#pragma once

#include "TamselUI/KitButton.h"
#include "TamselUI/StoredToggle.h"

namespace tamsel {

class SwitchToggle final : public KitButton, public StoredToggle {
    Q_OBJECT
public:
    enum class Size { small, regular };

    SwitchToggle(const QString& accessibleLabel, QColor tint, Size size = Size::regular,
                 QWidget* parent = nullptr);

    const QColor& tint() const { return tint_; }
    void setTint(const QColor& tint);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The track inside the button (a hit area may be larger than the track).
    QRect trackRect() const;

protected:
    // The owner answers the click with the value it keeps.
    void nextCheckState() override {}

private:
    void paintSwitch(QPainter& painter) const;

    QColor tint_;
    Size size_;
};

}  // namespace tamsel
