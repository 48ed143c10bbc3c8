// The plain-text link's pointer states.
#include "Lorvane/pages/TextLink.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace lorvane {

// Mouse release, Return, Enter and Space all lead to press(), which emits clicked only while the
// link is enabled. event() and keyPressEvent() share one key test, so the keys claimed from window
// shortcuts are exactly those that follow the link. Entering and leaving drive the underline, and
// a change of the enabled state swaps the cursor.
TextLink::TextLink(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setToolTip(text.toHtmlEscaped());
    setAccessibleName(text);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
}

namespace {

bool follows(const QKeyEvent& key) {
    // The keypad's Enter carries the keypad modifier, so that one is masked out; Ctrl+Return still
    // does not follow the link.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Space) &&
           (key.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier;
}

}  // namespace

bool TextLink::event(QEvent* event) {
    // A focused link keeps Space and Return from the window's play/pause action.
    if (event->type() == QEvent::ShortcutOverride && follows(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLabel::event(event);
}

void TextLink::keyPressEvent(QKeyEvent* event) {
    if (follows(*event)) {
        press();
        return;
    }
    QLabel::keyPressEvent(event);
}

void TextLink::press() {
    if (isEnabled()) emit clicked();
}

void TextLink::setUnderlined(bool underlined) {
    QFont changed = font();
    changed.setUnderline(underlined);
    setFont(changed);
}

void TextLink::enterEvent(QEnterEvent* event) {
    if (isEnabled()) setUnderlined(true);
    QLabel::enterEvent(event);
}

void TextLink::leaveEvent(QEvent* event) {
    // Cleared without asking isEnabled(), since the link may be disabled while the pointer is over
    // it.
    setUnderlined(false);
    QLabel::leaveEvent(event);
}

void TextLink::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the link and released outside does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
    QLabel::mouseReleaseEvent(event);
}

void TextLink::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QLabel::changeEvent(event);
}

}  // namespace lorvane
