// The steps, one per turn.
#include "Lorvane/views/TurnQueue.h"

#include <QCoreApplication>
#include <QEvent>

#include <utility>

namespace lorvane {

namespace {

// Queued as low as a repaint, so it runs after the repaints queued before it.
constexpr QEvent::Type afterRepaint = static_cast<QEvent::Type>(QEvent::User + 0x54);

void queueAfterRepaint(QObject* queue) { QCoreApplication::postEvent(queue, new QEvent(afterRepaint), Qt::LowEventPriority); }

}  // namespace

TurnQueue::TurnQueue(Pace pace, QObject* parent) : QObject(parent), pace_(pace) {}

void TurnQueue::add(std::function<void()> step) {
    steps_.push_back(std::move(step));
    // A step added by a running step goes after it, whatever the pace.
    if (running_) return;
    if (pace_ == Pace::atOnce) {
        while (!steps_.empty()) runNext();
        return;
    }
    if (std::exchange(queued_, true)) return;
    // The turn that adds the first step goes on after it and may queue events of its own (the
    // layout of what it built, its repaint): the step waits behind them.
    QMetaObject::invokeMethod(this, [this] { queueAfterRepaint(this); }, Qt::QueuedConnection);
}

void TurnQueue::queueNext() {
    QMetaObject::invokeMethod(this, [this] {
        runNext();
        if (steps_.empty()) {
            queued_ = false;
            return;
        }
        // Behind what the step queued, its repaint too: Qt queues a repaint behind every other
        // event, so the next step would otherwise run first and both steps' widgets would paint in
        // one long turn. A hop queued as low as the repaint runs after it and then queues the step.
        queueAfterRepaint(this);
    }, Qt::QueuedConnection);
}

bool TurnQueue::event(QEvent* event) {
    if (event->type() != afterRepaint) return QObject::event(event);
    queueNext();
    return true;
}

void TurnQueue::runNext() {
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    running_ = true;
    step();
    running_ = false;
}

}  // namespace lorvane
