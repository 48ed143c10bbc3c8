// Pointer that follows a control's enabled state.
#include "Lorvane/views/SessionPointingCursor.h"

#include <QEvent>

namespace lorvane {

// An event filter owned by the control itself: construction sets the cursor once for the current
// state, each EnabledChange event sets it again, and as the control's child the filter is
// destroyed along with it.
SessionPointingCursor::SessionPointingCursor(QWidget* widget) : QObject(widget) {
    widget->installEventFilter(this);
    apply(widget);
}

void SessionPointingCursor::install(QWidget* widget) { new SessionPointingCursor(widget); }

void SessionPointingCursor::apply(QWidget* widget) {
    if (widget->isEnabled()) {
        widget->setCursor(Qt::PointingHandCursor);
    } else {
        widget->unsetCursor();
    }
}

bool SessionPointingCursor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        apply(static_cast<QWidget*>(watched));
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lorvane
