// The steps, one per turn.
#include "Lorvane/views/TurnQueue.h"

#include <utility>

namespace lorvane {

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
    // layout of what it built): the step waits one more hop, behind them.
    QMetaObject::invokeMethod(this, [this] { queueNext(); }, Qt::QueuedConnection);
}

void TurnQueue::queueNext() {
    QMetaObject::invokeMethod(this, [this] {
        runNext();
        if (steps_.empty()) {
            queued_ = false;
            return;
        }
        // Behind what the step queued.
        queueNext();
    }, Qt::QueuedConnection);
}

void TurnQueue::runNext() {
    std::function<void()> step = std::move(steps_.front());
    steps_.pop_front();
    running_ = true;
    step();
    running_ = false;
}

}  // namespace lorvane
