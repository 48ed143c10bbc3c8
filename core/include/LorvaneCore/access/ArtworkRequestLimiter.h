// ArtworkRequestLimiter: bounds how many artwork lookups run at once. Waiting callers are served
// first come, first served; a caller whose task is cancelled leaves without taking or losing a
// slot. Main thread only.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <utility>

#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

class ArtworkRequestLimiter {
public:
    static constexpr int defaultLimit = 3;

    explicit ArtworkRequestLimiter(async::Executor& executor, int limit = defaultLimit);
    ArtworkRequestLimiter(const ArtworkRequestLimiter&) = delete;
    ArtworkRequestLimiter& operator=(const ArtworkRequestLimiter&) = delete;
    // Callers still waiting end with the cancellation error.
    ~ArtworkRequestLimiter();

    // Returns holding a slot; throws the cancellation error (holding none) when the task is
    // cancelled before or while waiting. Every successful acquire needs exactly one release.
    async::Task<void> acquire();
    // Gives a slot back: straight to the oldest waiter, else to the pool.
    void release();

    int limit() const { return limit_; }
    int active() const { return active_; }
    std::size_t waiterCount() const { return waiters_.size(); }

private:
    using WeakLimiter = std::weak_ptr<ArtworkRequestLimiter*>;

    void cancelWaiter(UUID id);
    static async::Task<void> cancelWaiterTask(WeakLimiter limiter, UUID id);

    async::Executor& executor_;
    int limit_;
    int active_ = 0;
    std::deque<std::pair<UUID, async::Continuation<bool>>> waiters_;
    // Tasks of the limiter hold it weakly through this; it dies first with the limiter.
    std::shared_ptr<ArtworkRequestLimiter*> lifetime_;
};

}  // namespace lorvane
