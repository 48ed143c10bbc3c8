// A text button in one of the kit's looks: bordered (a neutral rounded fill with a hairline),
// prominent (filled with a tint, label in a contrasting colour) or plain (text only).
#pragma once

#include "TamselUI/KitButton.h"

#include <QFont>

namespace tamsel {

class KitPushButton : public KitButton {
    Q_OBJECT
public:
    enum class Look { bordered, prominent, plain };
    enum class Size { small, regular, large, extraLarge };

    KitPushButton(QString title, Look look, Size size, QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    void setLabelColor(const QColor& color);
    // While disabled the prominent fill is drawn at this opacity (1 means the usual fading).
    void setDisabledFillOpacity(double opacity) { disabledFillOpacity_ = opacity; }
    // Capsule corners instead of rounded rectangle ones.
    void setCapsule(bool capsule) { capsule_ = capsule; }
    Look look() const { return look_; }
    const QColor& tint() const { return tint_; }
    QColor fillColor() const;
    QColor labelColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static int height(Size size);

private:
    void paintButton(QPainter& painter) const;

    Look look_;
    Size size_;
    QColor tint_;
    QColor labelColor_;
    double disabledFillOpacity_ = 1.0;
    bool capsule_ = false;
};

}  // namespace tamsel
