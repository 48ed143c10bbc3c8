// Collection row surface.
#include "Lorvane/views/SessionRowSurface.h"

#include "TamselUI/RoundedFill.h"

#include <QPainter>
#include <QPen>

namespace lorvane {

// Keeps two flags, selection set by the owner and hover set by enter and leave events, and
// combines them with the enabled state into a fill from SessionStyles that paintEvent draws. Item
// delegates, which have no widget per row, pass their own state to the static painters instead.
SessionRowSurface::SessionRowSurface(bool selected, QWidget* parent)
    : QWidget(parent), selected_(selected) {
    setAttribute(Qt::WA_Hover);
}

void SessionRowSurface::setSelected(bool selected) {
    selected_ = selected;
    update();
}

QColor SessionRowSurface::fill() const {
    return SessionStyles::collectionRowFill({isEnabled(), false, hovered_, selected_});
}

void SessionRowSurface::paint(QPainter& painter, const QRectF& rect, const ControlState& state) {
    tamsel::fillRounded(painter, rect, 8, SessionStyles::collectionRowFill(state));
}

void SessionRowSurface::paintFocus(QPainter& painter, const QRectF& rect, const QColor& accent) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(accent, 1.5));
    painter.setBrush(Qt::NoBrush);
    // Pulled in by 1 because the 1.5 stroke is centred on the path and reaches 0.75 beyond it,
    // which leaves 0.25 to spare before the row's edge would cut it.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), 8, 8);
    painter.restore();
}

void SessionRowSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tamsel::fillRounded(painter, rect(), 8, fill());
}

void SessionRowSurface::enterEvent(QEnterEvent* event) {
    // Hover that arrives while the row is disabled leaves the state as it was.
    if (isEnabled()) {
        hovered_ = true;
        update();
    }
    QWidget::enterEvent(event);
}

void SessionRowSurface::leaveEvent(QEvent* event) {
    if (isEnabled()) {
        hovered_ = false;
        update();
    }
    QWidget::leaveEvent(event);
}

}  // namespace lorvane
