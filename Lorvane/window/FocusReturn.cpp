// The hand-back of the keyboard when a window of the application closes.
#include "Lorvane/window/FocusReturn.h"

#include <QApplication>
#include <QEvent>

namespace lorvane {

FocusReturn::FocusReturn(QWidget* home, QObject* parent) : QObject(parent), home_(home) {
    qApp->installEventFilter(this);
}

FocusReturn::~FocusReturn() { qApp->removeEventFilter(this); }

QWidget* FocusReturn::heirOf(const QWidget* closing) const {
    if (closing == nullptr || home_ == nullptr || !closing->isWindow()) return nullptr;
    // Menus, tool tips and the search drop-down come and go over a window that keeps the keys.
    switch (closing->windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Tool: break;
        default: return nullptr;
    }
    QWidget* main = home_->window();
    if (closing == main) return nullptr;
    if (QWidget* parent = closing->parentWidget(); parent != nullptr && parent->window()->isVisible()) {
        return parent->window();
    }
    return main->isVisible() && !main->isMinimized() ? main : nullptr;
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || (event->type() != QEvent::WindowDeactivate && event->type() != QEvent::Hide)) {
        return false;
    }
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow()) return false;
    if (event->type() == QEvent::WindowDeactivate) {
        // Qt may take the keys from a window as it hides, just before its hide event: what lost
        // them in this turn of the event loop lost them to its closing.
        leaving_ = window;
        QMetaObject::invokeMethod(this, [this] { leaving_ = nullptr; }, Qt::QueuedConnection);
        return false;
    }
    // Only a window that had the keys as it hid, and only while no other window took them: one
    // hidden behind another's back leaves the keys where they are.
    const QWidget* active = QApplication::activeWindow();
    if (active == window || (active == nullptr && leaving_ == window)) {
        if (QWidget* heir = heirOf(window)) heir->activateWindow();
    }
    return false;
}

}  // namespace lorvane
