// Puts a widget added to a block that is already on screen where the keys expect it: after the
// block's widgets before it, not at the end of the window's tab order where a new widget goes.
#pragma once

#include <QWidget>

namespace lorvane::TabOrder {

// `widget` follows `anchor`, or the nearest widget before it that takes the keys.
inline void placeAfter(QWidget& anchor, QWidget& widget) {
    QWidget* before = &anchor;
    while (before->focusPolicy() == Qt::NoFocus) {
        before = before->previousInFocusChain();
        if (before == &anchor || before == anchor.window()) return;
    }
    QWidget::setTabOrder(before, &widget);
}

}  // namespace lorvane::TabOrder
