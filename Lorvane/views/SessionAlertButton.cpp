// The alert button's size and painting, from the sheets' action style.
#include "Lorvane/views/SessionAlertButton.h"

#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/RoundedFill.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace lorvane {

namespace {
// Paints a push button entirely by itself and leaves clicks and keys to QPushButton. The colours
// are worked out at each paint from the live state (enabled, down, under the pointer), so a change
// of state needs only a repaint. sizeHint and paintEvent share this inset, so the title is drawn
// in the room it was measured for.
constexpr int contentInset = 12;
}  // namespace

SessionAlertButton::SessionAlertButton(const QString& title, bool destructive, QWidget* parent)
    : QPushButton(title, parent), destructive_(destructive) {
    // Set once: a later setText would leave this name as it was.
    setAccessibleName(title);
    setFont(SessionContentMetrics::controlFont());
    // Makes Qt send the hover events that event() repaints on.
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    tamsel::WindowFocusRings::setShape(this, tamsel::RingShape::capsule);
}

QColor SessionAlertButton::fill() const {
    const ControlState state{.enabled = isEnabled(), .pressed = isDown(), .hovered = underMouse(), .selected = false};
    return SessionStyles::actionFill(SessionStyles::Emphasis::secondary, state, SessionTheme::paletteOf(this));
}

QColor SessionAlertButton::foreground() const {
    // Only the title's colour tells a destructive button apart; fill and border are the same for
    // both kinds.
    return SessionStyles::actionForeground(SessionStyles::Emphasis::secondary, destructive_);
}

QSize SessionAlertButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // A title 50 wide in a font 20 high gives 74 by 32; the height grows past 32 once the font is
    // higher than 24.
    return {metrics.horizontalAdvance(text()) + 2 * contentInset, std::max(32, metrics.height() + 8)};
}

void SessionAlertButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so that fill, border and title fade together.
    painter.setOpacity(isEnabled() ? 1 : 0.4);
    tamsel::fillRounded(painter, rect(), tamsel::capsule, fill());
    const SessionBorder edge = SessionStyles::actionBorder(SessionStyles::Emphasis::secondary);
    tamsel::strokeRoundedInside(painter, rect(), tamsel::capsule, edge.color, edge.width);
    painter.setFont(font());
    painter.setPen(foreground());
    painter.drawText(rect().adjusted(contentInset, 0, -contentInset, 0), Qt::AlignCenter, text());
}

bool SessionAlertButton::event(QEvent* event) {
    // The fill follows the pointer in and out.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) update();
    return QPushButton::event(event);
}

}  // namespace lorvane
