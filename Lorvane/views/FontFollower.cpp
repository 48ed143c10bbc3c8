// Telling a view that a widget's font changed, once per change.
#include "Lorvane/views/FontFollower.h"

#include <QEvent>
#include <QWidget>

namespace lorvane {

// The follower becomes the widget's QObject child, which deletes it, so no caller keeps a pointer.
void FontFollower::follow(QWidget* widget, std::function<void()> fit) { new FontFollower(widget, std::move(fit)); }

FontFollower::FontFollower(QWidget* widget, std::function<void()> fit)
    : QObject(widget), widget_(widget), fit_(std::move(fit)), told_(widget->font()) {
    widget->installEventFilter(this);
}

bool FontFollower::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::FontChange && widget_->font() != told_) {
        // Recorded before fit_ runs, so a font event raised inside it with the same font does not
        // call it again.
        told_ = widget_->font();
        fit_();
    }
    return false;
}

}  // namespace lorvane
