// One refresh per event-loop turn however many model changes arrive in it: the first change queues
// the refresh, the others find it queued. A refresh run directly marks the queued one done.
#pragma once

#include <QObject>

#include <functional>

namespace lorvane {

class CoalescedRefresh final {
public:
    // The queued call belongs to `owner`: it is dropped when the owner goes first.
    CoalescedRefresh(QObject* owner, std::function<void()> refresh);

    void schedule();
    // Runs a scheduled refresh at once; the queued call then finds nothing to do.
    void runNow();
    // The caller refreshed by itself; the queued call finds nothing to do.
    void done() { pending_ = false; }
    bool isPending() const { return pending_; }

private:
    QObject* owner_;
    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace lorvane
