// The pacing of background reads, the quiet window of interactive reads, refusal holds and the
// interactive retry's decisions.
#include "LorvaneCore/access/AppleTraffic.h"

#include <algorithm>

#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/access/ClassifiedError.h"
#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

// Decides when background reads may start and how long they stay away after a refusal. A
// background read passes through waitForTurn, which lets it go once no recent interactive read is
// outstanding and nextStart_ has been reached. Refusals push nextStart_ forward through hold, so
// one refused read slows all paced ones. Reads inside an interactive scope skip the wait, while
// their registered starts keep background reads quiet. Coroutines and detached tasks carry a weak
// lifetime token, because they can outlast the object.
const async::TaskLocal<std::shared_ptr<InteractiveScope>> AppleTraffic::currentInteractiveScope{nullptr};

std::string AppleTraffic::Holding::description() const {
    return "Apple Music requests are paused for a moment. Try again shortly.";
}

// All three instants begin at the present, so the first read need not wait. The two hold instants
// copy nextStart_, which must therefore be declared before them. The lifetime token holds only a
// pointer to this object: locking it shows that the object exists but does not keep it alive.
AppleTraffic::AppleTraffic(async::ContinuousClock& clock, async::Executor& executor, Log log)
    : clock_(clock),
      executor_(executor),
      log_(std::move(log)),
      nextStart_(clock.now()),
      holdUntil_(nextStart_),
      rateLimitUntil_(nextStart_),
      lifetime_(std::make_shared<AppleTraffic*>(this)) {}

AppleTraffic::~AppleTraffic() {
    // The token goes first, so that a task running from here on finds it expired and leaves the
    // object alone. The waiters are then moved out and ended with a cancellation, as nothing else
    // would resume them.
    lifetime_.reset();
    auto waiters = std::exchange(quietWaiters_, {});
    for (auto& [id, continuation] : waiters) {
        continuation.resumeThrowing(std::make_exception_ptr(async::CancellationError()));
    }
}

// To be called after a suspension and before the next use of a member. It is given the caller's
// own copy of the token, because lifetime_ itself may be gone by then.
void AppleTraffic::ensureAlive(const WeakTraffic& traffic) {
    if (traffic.expired()) {
        throw async::CancellationError();
    }
}

// Looks only at interactive starts that have not ended; none when there are none.
std::optional<AppleTraffic::Instant> AppleTraffic::latestInteractiveStart() const {
    if (interactiveStarts_.empty()) {
        return std::nullopt;
    }
    const auto latest = std::max_element(interactiveStarts_.begin(), interactiveStarts_.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    return latest->second;
}

async::Task<void> AppleTraffic::waitForTurn() {
    if (currentInteractiveScope.get()) {
        co_return;
    }
    if (!paced_) {
        ++startedRequests_;
        co_return;
    }
    const WeakTraffic alive = lifetime_;
    // Every wait leads back to the top, because an interactive start or a longer hold may have
    // arrived during the sleep.
    for (;;) {
        async::checkCancellation();
        const Instant t = now();
        const auto latest = latestInteractiveStart();
        // The window runs from the latest outstanding start, so a read that never reports its end
        // delays background reads only until the window has passed.
        if (latest && t < *latest + quietWindow) {
            co_await waitForQuiet(*latest + quietWindow - t);
            ensureAlive(alive);
            continue;
        }
        if (t >= nextStart_) {
            // Counted from the present instant, not from the old nextStart_, so idle time does not
            // build up into a burst. There is no suspension between the test and this update,
            // which keeps two waiters on a serial executor from taking the same turn.
            nextStart_ = t + ImportPacing::pagePause;
            ++startedRequests_;
            co_return;
        }
        co_await sleep(nextStart_ - t);
        ensureAlive(alive);
    }
}

// Holds only ever grow: 5 seconds requested one second into a 30 second hold change nothing. With
// pausesOnly the rate limit instant stays put, so a later 429 still counts as the first of its
// series in recordFailure.
void AppleTraffic::hold(Duration duration, bool pausesOnly) {
    if (!paced_) return;
    const Instant until = now() + duration;
    holdUntil_ = std::max(holdUntil_, until);
    nextStart_ = std::max(nextStart_, until);
    if (!pausesOnly) {
        rateLimitUntil_ = std::max(rateLimitUntil_, until);
    }
}

bool AppleTraffic::recordFailure(const std::exception& error) {
    const ClassifiedError classified(error);
    // An answer that could not be decoded is not treated as a refusal and causes no pause.
    if (classified.as<json::DecodingError>()) {
        return false;
    }
    const auto refusal = LibraryGatewayHTTPError::from(classified);
    if (!refusal) {
        return false;
    }
    if (!refusal->isUnreadable()) {
        if (!ImportPacing::isRetryableStatus(refusal->status())) {
            return false;
        }
        if (refusal->status() != 429) {
            // This path knows no attempt number, so it asks for the delay of a first attempt.
            const auto wait = ImportPacing::delay(refusal->status(), refusal->retryAfterSeconds(), 1);
            hold(wait.value_or(ImportPacing::baseDelay), true);
            return true;
        }
    }
    const auto& seconds = refusal->retryAfterSeconds();
    // Only the first refusal outside a running rate limit hold asks the throttle, so several reads
    // refused together count once. During the hold, only a wait named by the server can lengthen
    // it: 20 seconds named 3 seconds into a 10 second hold move its end to second 23, provided the
    // cap allows 20, while 5 seconds leave it at 10.
    if (now() >= rateLimitUntil_) {
        hold(throttle_.delay(seconds), false);
    } else if (seconds && *seconds >= 0) {
        hold(ImportPacing::cappedSeconds(*seconds, ImportPacing::maximumRetryAfter), false);
    }
    return true;
}

// Returns the refusal only if the read may be repeated. Otherwise the original exception is
// rethrown, so the caller sees its real type; running out of attempts is reported to the throttle
// first.
LibraryGatewayHTTPError AppleTraffic::repeatableRefusal(const std::exception_ptr& failure, int attempt) {
    const auto refusal = LibraryGatewayHTTPError::from(failure);
    if (!refusal || (!refusal->isUnreadable() && !ImportPacing::isRetryableStatus(refusal->status()))) {
        std::rethrow_exception(failure);
    }
    if (attempt > ImportPacing::maximumRetries) {
        throttle_.recordExhausted();
        std::rethrow_exception(failure);
    }
    return *refusal;
}

// The returned wait is also applied as a hold on the other paced reads. The attempt number matters
// only for statuses other than 429, since the throttle chooses the delay for 429 and unreadable
// refusals.
AppleTraffic::Duration AppleTraffic::holdAfterRefusal(const LibraryGatewayHTTPError& refusal, int attempt) {
    if (refusal.isUnreadable() || refusal.status() == 429) {
        const auto wait = throttle_.delay(refusal.retryAfterSeconds());
        hold(wait, false);
        return wait;
    }
    const auto wait = ImportPacing::delay(refusal.status(), refusal.retryAfterSeconds(), attempt)
                          .value_or(ImportPacing::baseDelay);
    hold(wait, true);
    return wait;
}

bool AppleTraffic::recordFailure(const std::exception_ptr& error) {
    if (error == nullptr) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return recordFailure(thrown);
    } catch (...) {
        return false;
    }
}

UUID AppleTraffic::beginInteractiveStart() {
    const UUID id = UUID::random();
    interactiveStarts_[id] = now();
    return id;
}

void AppleTraffic::endInteractiveStart(UUID id) {
    // An unknown or already ended id changes nothing, so ending a start twice does no harm.
    if (interactiveStarts_.erase(id) == 0) {
        return;
    }
    // Waiters are freed before their timeout only when the last outstanding interactive read ends.
    if (interactiveStarts_.empty()) {
        resumeQuietWaiters();
    }
}

void AppleTraffic::endInteractiveStartLater(UUID id) {
    async::spawnDetached(executor_, endInteractiveStartTask(lifetime_, id));
}

async::Task<void> AppleTraffic::endInteractiveStartTask(WeakTraffic traffic, UUID id) {
    if (const auto owner = traffic.lock()) {
        (*owner)->endInteractiveStart(id);
    }
    co_return;
}

void AppleTraffic::resumeQuietWaiters() {
    auto waiters = std::exchange(quietWaiters_, {});
    for (auto& [id, continuation] : waiters) {
        continuation.resume();
    }
}

void AppleTraffic::resumeQuietWaiter(UUID id) {
    const auto found = quietWaiters_.find(id);
    if (found == quietWaiters_.end()) {
        return;
    }
    // The entry is removed before resuming, so whichever of timeout, cancellation or quiet comes
    // later finds nothing and cannot resume the continuation again.
    const async::Continuation<void> continuation = found->second;
    quietWaiters_.erase(found);
    continuation.resume();
}

async::Task<void> AppleTraffic::timeoutQuietWaiter(WeakTraffic traffic, UUID id, async::ContinuousClock* clock,
                                                   Duration limit) {
    bool slept = true;
    try {
        co_await clock->sleep(limit);
    } catch (...) {
        slept = false;
    }
    // A failed sleep means the timeout was cancelled, so the waiter is left to whoever cancelled
    // it.
    if (!slept) {
        co_return;
    }
    if (const auto owner = traffic.lock()) {
        (*owner)->resumeQuietWaiter(id);
    }
}

async::Task<void> AppleTraffic::releaseQuietWaiter(WeakTraffic traffic, UUID id) {
    if (const auto owner = traffic.lock()) {
        (*owner)->resumeQuietWaiter(id);
    }
    co_return;
}

// Suspends until the interactive reads end, the limit passes or the task is cancelled. All three
// find the waiter by its id, and after resuming only locals are used, because the object may have
// been destroyed.
async::Task<void> AppleTraffic::waitForQuiet(Duration limit) {
    const UUID id = UUID::random();
    const WeakTraffic weak = lifetime_;
    async::Executor* executor = &executor_;
    auto timeout = async::spawnDetached(executor_, timeoutQuietWaiter(weak, id, &clock_, limit));
    auto onCancel = [weak, id, executor] { async::spawnDetached(*executor, releaseQuietWaiter(weak, id)); };
    auto enqueue = [this, id](async::Continuation<void> continuation) {
        quietWaiters_.emplace(id, std::move(continuation));
    };
    try {
        auto waiting = async::withContinuation(enqueue);
        co_await async::withCancellationHandler(std::move(waiting), onCancel);
    } catch (...) {
        timeout.cancel();
        throw;
    }
    timeout.cancel();
    // Cancellation resumes the waiter normally through releaseQuietWaiter, so it has to be turned
    // into an exception here.
    async::checkCancellation();
}

// The pointer must not be null. Unreadable refusals drop out of the second handler and end as
// other, like unknown exceptions.
InteractiveRetry::Failure AppleTraffic::interactiveFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const URLError& urlError) {
        return InteractiveRetry::Failure::connection(urlError.errorCase());
    } catch (const std::exception& thrown) {
        const auto refusal = LibraryGatewayHTTPError::from(thrown);
        if (refusal && !refusal->isUnreadable()) {
            return InteractiveRetry::Failure::refused(refusal->status(), refusal->retryAfterSeconds());
        }
    } catch (...) {
    }
    return InteractiveRetry::Failure::other();
}

std::optional<AppleTraffic::Duration> AppleTraffic::retryWait(const std::exception_ptr& error, int attempt,
                                                              Duration elapsed) const {
    const auto wait = InteractiveRetry::nextDelay(interactiveFailure(error), attempt, elapsed);
    if (wait) {
        // Whole seconds are for the log only: a wait of 1.5 seconds is logged as 1 but returned in
        // full.
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(*wait).count();
        log_.notice("Read failed, asking again: attempt=%{public}ld wait=%{public}llds", attempt, seconds);
    }
    return wait;
}

}  // namespace lorvane
