// Finding the presses under way by their click's timer, and ending each through that timer's own event.
#include "Lorvane/views/PressesBeforeQuit.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QPointer>
#include <QTimerEvent>

#include <optional>
#include <utility>
#include <vector>

namespace lorvane {

namespace {

// How long Qt holds a button down for a click it shows (QAbstractButton::animateClick).
constexpr int shownClickMilliseconds = 100;

// The timer of the shown click a button waits out, if it waits one. A held press has no timer: a
// held key or pointer button waits for its release; an auto-repeating button's timers are its
// repeats, which a quit ends as a release would.
std::optional<int> shownClickTimer(QAbstractButton& button) {
    if (!button.isDown() || button.autoRepeat() || !button.isEnabled()) return std::nullopt;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(button.thread());
    if (dispatcher == nullptr) return std::nullopt;
    for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(&button)) {
        if (timer.interval == shownClickMilliseconds) return timer.timerId;
    }
    return std::nullopt;
}

}  // namespace

PressesBeforeQuit::PressesBeforeQuit(QObject* parent) : QObject(parent) {
    if (QCoreApplication* application = QCoreApplication::instance()) application->installEventFilter(this);
}

PressesBeforeQuit::~PressesBeforeQuit() {
    if (QCoreApplication* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

int PressesBeforeQuit::landAll() {
    // Collected first: a click may make or delete widgets.
    std::vector<std::pair<QPointer<QAbstractButton>, int>> waiting;
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (button == nullptr) continue;
        if (const std::optional<int> timer = shownClickTimer(*button)) waiting.emplace_back(button, *timer);
    }
    int landed = 0;
    for (auto& [button, timer] : waiting) {
        if (!button || shownClickTimer(*button) != timer) continue;
        // The event the timer would have sent: the button stops it and clicks, as it would have.
        QTimerEvent event(timer);
        QCoreApplication::sendEvent(button, &event);
        ++landed;
    }
    return landed;
}

bool PressesBeforeQuit::eventFilter(QObject* watched, QEvent* event) {
    // Before the application closes its windows, which would cancel the sheet a press confirms.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) landAll();
    return QObject::eventFilter(watched, event);
}

}  // namespace lorvane
