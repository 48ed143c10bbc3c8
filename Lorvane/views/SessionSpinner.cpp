// The spinner's turn and drawing; the timer runs only while the spinner shows, so a hidden one
// costs nothing.
#include "Lorvane/views/SessionSpinner.h"

#include <QPainter>
#include <QPen>

namespace lorvane {

// Turns an arc by a timer that showEvent starts and hideEvent stops. Each tick advances the angle
// and asks for a repaint, and paintEvent draws the optional backdrop first, then the arc.
SessionSpinner::SessionSpinner(Style style, QWidget* parent) : QWidget(parent), style_(std::move(style)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    timer_.setInterval(tickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { step(); });
}

void SessionSpinner::step() {
    // Stays within 0 to 330: 330 + 30 wraps to 0, so a turn takes 12 ticks.
    angle_ = (angle_ + stepDegrees) % 360;
    update();
}

void SessionSpinner::showEvent(QShowEvent*) { timer_.start(); }

void SessionSpinner::hideEvent(QHideEvent*) { timer_.stop(); }

void SessionSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (style_.backdrop) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*style_.backdrop);
        painter.drawRoundedRect(rect(), style_.backdropRadius, style_.backdropRadius);
    }
    painter.setPen(QPen(style_.arc, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const double d = style_.diameter;
    const QPointF centre = QRectF(rect()).center();
    // Qt counts arcs in sixteenths of a degree, anticlockwise, so the negated start makes the turn
    // clockwise.
    painter.drawArc(QRectF(centre.x() - d / 2, centre.y() - d / 2, d, d), -angle_ * 16, 270 * 16);
}

}  // namespace lorvane
