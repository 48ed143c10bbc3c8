// The plain-text link's pointer states.
#include "Lorvane/pages/TextLink.h"

#include <QMouseEvent>

namespace lorvane {

TextLink::TextLink(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setToolTip(text.toHtmlEscaped());
    setAccessibleName(text);
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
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
    setUnderlined(false);
    QLabel::leaveEvent(event);
}

void TextLink::mouseReleaseEvent(QMouseEvent* event) {
    if (isEnabled() && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void TextLink::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QLabel::changeEvent(event);
}

}  // namespace lorvane
