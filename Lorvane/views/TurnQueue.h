// Work spread over turns of the event loop: each step runs in a turn of its own, queued behind the
// events queued by the turn before it and behind the repaint of what it built, so a key press, a
// layout, a repaint or a call from the session bus waits for one step, never for the whole series.
#pragma once

#include <QObject>

#include <deque>
#include <functional>

namespace lorvane {

class TurnQueue final : public QObject {
public:
    enum class Pace {
        // One step per turn, the first behind what the turn that added it queued.
        turnByTurn,
        // Each step as it is added: a window built for a snapshot or a test is whole at once.
        atOnce,
    };

    explicit TurnQueue(Pace pace, QObject* parent = nullptr);

    // Runs `step` after every step added before it, in a turn after the repaint of what the step
    // before it built. Steps still waiting when the queue goes are dropped with it.
    void add(std::function<void()> step);
    bool isIdle() const { return steps_.empty() && !running_; }

protected:
    bool event(QEvent* event) override;

private:
    void queueNext();
    void runNext();

    Pace pace_;
    std::deque<std::function<void()>> steps_;
    bool queued_ = false;
    bool running_ = false;
};

}  // namespace lorvane
