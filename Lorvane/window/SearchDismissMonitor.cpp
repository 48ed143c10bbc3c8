// The click watch of the search field.
#include "Lorvane/window/SearchDismissMonitor.h"

#include <QApplication>
#include <QMouseEvent>

namespace lorvane {

SearchDismissMonitor::SearchDismissMonitor(QWidget* window, std::function<SearchDismissRegion()> region,
                                           std::function<void()> dismiss, QObject* parent)
    : QObject(parent), window_(window), region_(std::move(region)), dismiss_(std::move(dismiss)) {}

SearchDismissMonitor::~SearchDismissMonitor() { setActive(false); }

void SearchDismissMonitor::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    if (active) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool SearchDismissMonitor::eventFilter(QObject* watched, QEvent* event) {
    // A press not taken by a child reaches its parents as a new event; only its first delivery,
    // to a widget, counts.
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType() || !event->spontaneous()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const bool sameWindow = window_ != nullptr && widget->window() == window_->window();
    const QPoint point =
        window_ != nullptr ? window_->mapFromGlobal(mouse->globalPosition().toPoint()) : QPoint();
    if (region_().dismisses(mouse->button() == Qt::LeftButton, sameWindow, point) && dismiss_) {
        dismiss_();
    }
    return false;
}

}  // namespace lorvane
