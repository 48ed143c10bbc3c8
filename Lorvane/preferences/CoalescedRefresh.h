// One refresh per event-loop turn, however many model signals arrive in it.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <functional>

namespace lorvane {

class CoalescedRefresh final {
public:
    CoalescedRefresh(QObject* owner, std::function<void()> refresh) : owner_(owner), refresh_(std::move(refresh)) {}

    void schedule() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(owner_, [this] { if (pending_) runNow(); }, Qt::QueuedConnection);
    }
    // Runs a scheduled refresh at once (a later queued call then finds nothing to do).
    void runNow() {
        pending_ = false;
        refresh_();
    }
    bool isPending() const { return pending_; }

private:
    QObject* owner_;
    std::function<void()> refresh_;
    bool pending_ = false;
};

}  // namespace lorvane
