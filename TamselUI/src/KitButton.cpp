// Owner-drawn button.
#include "TamselUI/KitButton.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>

namespace tamsel {

// A button base that leaves its looks to others: paintEvent() hands an antialiased painter to the
// stored painter_ callback and draws nothing when none is set. Enter and leave events feed
// setHovered(), which repaints and signals, and the cursor follows the enabled state.
KitButton::KitButton(QWidget* parent) : QAbstractButton(parent) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    updateCursor();
}

void KitButton::setHovered(bool hovered) {
    // Repeated values are dropped, so hoveredChanged fires on real changes only, and after
    // hovered_ already holds the new value.
    if (hovered_ != hovered) {
        hovered_ = hovered;
        emit hoveredChanged(hovered);
        update();
    }
}

QSize KitButton::sizeHint() const {
    // A button with child widgets is sized by its layout; without one it asks for 20 by 20.
    return layout() != nullptr ? layout()->sizeHint() : QSize(20, 20);
}

QSize KitButton::minimumSizeHint() const {
    return layout() != nullptr ? layout()->minimumSize() : QSize(0, 0);
}

void KitButton::paintEvent(QPaintEvent*) {
    if (painter_) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter_(painter, *this);
    }
}

void KitButton::enterEvent(QEnterEvent* event) {
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void KitButton::leaveEvent(QEvent* event) {
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

void KitButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        updateCursor();
    }
    QAbstractButton::changeEvent(event);
}

void KitButton::updateCursor() {
    if (isEnabled()) {
        setCursor(Qt::PointingHandCursor);
    } else {
        unsetCursor();
    }
}

}  // namespace tamsel
