// The animation clock's timer.
#include "Lorvane/pages/MotionClock.h"

namespace lorvane {

// The timer only asks for repaints; elapsed time is measured separately, so late ticks don't slow
// the animation.
MotionClock::MotionClock(QWidget& widget) : widget_(widget) {
    timer_.setInterval(33);
    QObject::connect(&timer_, &QTimer::timeout, &widget, [&widget] { widget.update(); });
}

void MotionClock::setRunning(bool running) {
    // Starting twice keeps the elapsed time instead of jumping back to 0.
    if (running == timer_.isActive()) return;
    if (running) {
        clock_.start();
        timer_.start();
    } else {
        timer_.stop();
    }
    widget_.update();
}

double MotionClock::seconds() const { return timer_.isActive() ? double(clock_.elapsed()) / 1000.0 : 0.0; }

}  // namespace lorvane
