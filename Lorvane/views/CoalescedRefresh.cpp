// The queued refresh.
#include "Lorvane/views/CoalescedRefresh.h"

#include <utility>

namespace lorvane {

// Merges repeated schedule calls into one queued refresh through a pending flag; runNow clears it,
// so a call still queued finds nothing to do.
CoalescedRefresh::CoalescedRefresh(QObject* owner, std::function<void()> refresh)
    : owner_(owner), refresh_(std::move(refresh)) {}

void CoalescedRefresh::schedule() {
    if (std::exchange(pending_, true)) return;
    QMetaObject::invokeMethod(owner_, [this] {
        if (std::exchange(pending_, false)) refresh_();
    }, Qt::QueuedConnection);
}

void CoalescedRefresh::runNow() {
    pending_ = false;
    refresh_();
}

}  // namespace lorvane
