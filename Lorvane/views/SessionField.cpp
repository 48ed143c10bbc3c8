// Text field look.
#include "Lorvane/views/SessionField.h"

#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionTheme.h"

#include "TamselUI/RoundedFill.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

namespace lorvane {

SessionField::SessionField(int contentInset, QWidget* parent) : QLineEdit(parent) {
    setFont(SessionContentMetrics::bodyFont());
    setFrame(false);
    setTextMargins(contentInset, 0, contentInset, 0);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, SessionColors::opaque(SessionColors::brightText));
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
}

// At least 32 high; a larger text size grows the field with its line. The height is the hint, not
// a minimum set on the field: that would be the least a layout squeezing its column gives it, and
// a short column (the sidebar at a large text size) would cut the field's line through its letters.
QSize SessionField::sizeHint() const {
    QSize size = QLineEdit::sizeHint();
    size.setHeight(std::max(32, size.height()));
    return size;
}

QSize SessionField::minimumSizeHint() const {
    QSize size = QLineEdit::minimumSizeHint();
    size.setHeight(sizeHint().height());
    return size;
}

void SessionField::keyPressEvent(QKeyEvent* event) {
    const bool up = event->key() == Qt::Key_Up;
    const bool vertical = up || event->key() == Qt::Key_Down;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (vertical && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        const bool choosing = modifiers == Qt::ShiftModifier;
        if (up) {
            home(choosing);
        } else {
            end(choosing);
        }
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

SessionBorder SessionField::outline() const {
    return SessionStyles::fieldOutline(hasFocus(), hovered_, SessionTheme::paletteOf(this));
}

void SessionField::paintEvent(QPaintEvent* event) {
    bool drawn = false;
    {
        QPainter painter(this);
        tamsel::fillRounded(painter, rect(), tamsel::capsule, SessionColors::white(0.07));
        // Empty and waiting, the field shows its placeholder alone: drawn from the kept shaping.
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        drawn = placeholder_.paint(*this, painter, panel);
    }
    if (!drawn) QLineEdit::paintEvent(event);
    QPainter painter(this);
    const SessionBorder edge = outline();
    tamsel::strokeRoundedInside(painter, rect(), tamsel::capsule, edge.color, edge.width);
}

void SessionField::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QLineEdit::enterEvent(event);
}

void SessionField::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QLineEdit::leaveEvent(event);
}

void SessionField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    update();
}

void SessionField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    update();
}

}  // namespace lorvane
