// The clock of a continuous animation: while it runs it repaints its widget about 30 times a
// second and tells how long it has run, so the painting is a function of that time.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace lorvane {

class MotionClock {
public:
    explicit MotionClock(QWidget& widget);

    // Starts from 0 or stops; the widget repaints either way.
    void setRunning(bool running);
    bool isRunning() const { return timer_.isActive(); }
    // Seconds since it started; 0 while stopped.
    double seconds() const;

private:
    QWidget& widget_;
    QTimer timer_;
    QElapsedTimer clock_;
};

}  // namespace lorvane
