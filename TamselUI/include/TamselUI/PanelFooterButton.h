// A round button of the menu panel's footer: a symbol on a faint circle that darkens under the
// pointer, optionally with a small dot at its top-trailing corner; it tells its host when it
// gains or loses keyboard focus.
#pragma once

#include "TamselUI/KitButton.h"

#include <functional>

namespace tamsel {

class PanelFooterButton final : public KitButton {
    Q_OBJECT
public:
    PanelFooterButton(const QString& title, QString symbol, bool showsDot, QColor dotColor,
                      std::function<void(bool)> focusChanged = {}, QWidget* parent = nullptr);

    const QString& symbol() const { return symbol_; }
    QColor circleFill() const;
    QSize sizeHint() const override { return {32, 32}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void paintButton(QPainter& painter) const;

    QString symbol_;
    bool showsDot_;
    QColor dotColor_;
    std::function<void(bool)> focusChanged_;
    bool reportedFocus_ = false;
};

}  // namespace tamsel
