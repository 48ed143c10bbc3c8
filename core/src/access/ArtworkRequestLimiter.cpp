// Slots handed out in arrival order; whoever resumes a waiter removes it first, so each waiter is
// resumed exactly once, by a release or by its cancellation.
#include "LorvaneCore/access/ArtworkRequestLimiter.h"

#include <algorithm>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

// Limits how many holders have a slot at once and queues the rest. acquire takes a free slot or
// waits in the queue; release passes its slot to the oldest waiter or, with none waiting, frees
// it. Every acquire that returns normally needs one release, while one that throws leaves no slot
// to give back.
ArtworkRequestLimiter::ArtworkRequestLimiter(async::Executor& executor, int limit)
    : executor_(executor), limit_(limit), lifetime_(std::make_shared<ArtworkRequestLimiter*>(this)) {}

ArtworkRequestLimiter::~ArtworkRequestLimiter() {
    lifetime_.reset();
    auto waiters = std::exchange(waiters_, {});
    for (auto& [id, continuation] : waiters) {
        // False tells acquire that no slot came with the resumption, so it throws a cancellation.
        continuation.resume(false);
    }
}

async::Task<void> ArtworkRequestLimiter::acquire() {
    async::checkCancellation();
    if (active_ < limit_) {
        ++active_;
        co_return;
    }
    const UUID id = UUID::random();
    const WeakLimiter alive = lifetime_;
    async::Executor* executor = &executor_;
    // The handler only spawns a task, so the queue is changed on the executor and not wherever the
    // cancellation happens.
    auto onCancel = [alive, id, executor] { async::spawnDetached(*executor, cancelWaiterTask(alive, id)); };
    auto enqueue = [this, id](async::Continuation<bool> continuation) {
        waiters_.emplace_back(id, std::move(continuation));
    };
    auto waiting = async::withContinuation<bool>(enqueue);
    const bool handedOver = co_await async::withCancellationHandler(std::move(waiting), onCancel);
    // Must come before any use of a member: the limiter may have been destroyed between the
    // resumption and this line.
    if (!handedOver || alive.expired()) {
        throw async::CancellationError();
    }
    if (async::isCancelled()) {
        // Cancelled as the slot arrived: it moves on instead of being lost.
        release();
        throw async::CancellationError();
    }
}

void ArtworkRequestLimiter::release() {
    if (waiters_.empty()) {
        active_ = std::max(active_ - 1, 0);
        return;
    }
    // active_ stays unchanged on a handover. With a limit of 2 and a third caller waiting, a
    // release resumes that caller and the count remains 2; the next release with an empty queue
    // lowers it to 1.
    const async::Continuation<bool> next = waiters_.front().second;
    waiters_.pop_front();
    next.resume(true);
}

void ArtworkRequestLimiter::cancelWaiter(UUID id) {
    const auto found = std::find_if(waiters_.begin(), waiters_.end(), [&](const auto& waiter) { return waiter.first == id; });
    // Not found means a release has already resumed this waiter, and acquire itself then passes
    // the slot on.
    if (found == waiters_.end()) {
        return;
    }
    const async::Continuation<bool> continuation = found->second;
    waiters_.erase(found);
    continuation.resume(false);
}

async::Task<void> ArtworkRequestLimiter::cancelWaiterTask(WeakLimiter limiter, UUID id) {
    if (const auto owner = limiter.lock()) {
        (*owner)->cancelWaiter(id);
    }
    co_return;
}

}  // namespace lorvane
