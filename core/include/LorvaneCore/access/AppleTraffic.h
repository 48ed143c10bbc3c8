// AppleTraffic: the one pacing point of every Apple Music web read. Background reads start at least
// 0.4 s apart and stay back while an interactive read runs (for at most 30 s after the newest one
// started); a refusal holds all background traffic. Main thread only; the clock is injected.
#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskLocal.h"
#include "LorvaneCore/access/ImportThrottle.h"
#include "LorvaneCore/access/InteractiveRetry.h"
#include "LorvaneCore/access/InteractiveScope.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

class AppleTraffic {
public:
    using Duration = async::Duration;
    using Instant = async::Instant;

    // How long background reads stay back after the newest interactive start.
    static constexpr Duration quietWindow = std::chrono::seconds(30);

    // Thrown instead of a request by readers that would rather skip than wait while all traffic
    // is held.
    class Holding final : public Error {
    public:
        std::string description() const override;
        std::string domain() const override { return "lorvane.AppleTraffic.Holding"; }
        int code() const override { return 1; }
    };

    // The interactive read the running task belongs to, if any; tasks it starts inherit it.
    static const async::TaskLocal<std::shared_ptr<InteractiveScope>> currentInteractiveScope;

    // log is the "LibraryImport" log; executor runs the traffic's own small tasks.
    AppleTraffic(async::ContinuousClock& clock, async::Executor& executor, Log log);
    AppleTraffic(const AppleTraffic&) = delete;
    AppleTraffic& operator=(const AppleTraffic&) = delete;
    // Quiet waiters still waiting end with the cancellation error.
    ~AppleTraffic();

    // Pacing protects a remote server: traffic to an in-process catalog (the demo) is neither
    // spaced, kept quiet behind interactive reads, nor held after a refusal.
    void setPaced(bool paced) { paced_ = paced; }
    bool isPaced() const { return paced_; }

    Instant now() const { return clock_.now(); }
    // Sleeps on the traffic's clock; throws the cancellation error when the task is cancelled.
    async::Task<void> sleep(Duration duration) const { return clock_.sleep(duration); }
    const Log& log() const { return log_; }

    Instant nextStart() const { return nextStart_; }
    Instant holdUntil() const { return holdUntil_; }
    Instant rateLimitUntil() const { return rateLimitUntil_; }
    std::int64_t startedRequests() const { return startedRequests_; }
    const std::map<UUID, Instant>& interactiveStarts() const { return interactiveStarts_; }
    std::size_t quietWaiterCount() const { return quietWaiters_.size(); }
    // The process's one pair of refusal counters, read and changed by every background reader.
    ImportThrottle& throttle() { return throttle_; }
    const ImportThrottle& throttle() const { return throttle_; }

    // Returns when a background read may start: at once inside an interactive scope; otherwise
    // after the quiet window of running interactive reads and not before nextStart.
    async::Task<void> waitForTurn();

    // Holds all background traffic for duration from now; unless pausesOnly it also opens (or
    // extends) a rate-limit window. Never shortens a wait already in force.
    void hold(Duration duration, bool pausesOnly);

    // Records a failed read; true when it was a refusal that now holds traffic (a retryable status
    // or an unreadable answer). The rate-limit back-off advances at most once per window.
    bool recordFailure(const std::exception& error);
    bool recordFailure(const std::exception_ptr& error);

    // The refusal behind a failed background read when waiting and reading again may cure it
    // (an unreadable answer or a retryable status) and attempt, the reads failed so far, leaves a
    // repeat. Otherwise failure is thrown again; repeats running out are counted first.
    LibraryGatewayHTTPError repeatableRefusal(const std::exception_ptr& failure, int attempt);
    // Holds background traffic as the attempt-th refusal in a row calls for; gives the wait.
    Duration holdAfterRefusal(const LibraryGatewayHTTPError& refusal, int attempt);

    UUID beginInteractiveStart();
    // Removing an absent id changes nothing; the last one ending resumes the quiet waiters.
    void endInteractiveStart(UUID id);
    // For cancellation handlers: ends the start in a task of its own, if the traffic still exists.
    void endInteractiveStartLater(UUID id);

    // Waits until no interactive read runs, or limit has passed; throws the cancellation error
    // when the task is cancelled, leaving no entry behind.
    async::Task<void> waitForQuiet(Duration limit);
    void resumeQuietWaiters();

    // Runs operation as an interactive read: counted as an interactive start, inside a new
    // interactive scope, its failure recorded once however deeply reads are nested.
    template <class Operation>
    async::Task<async::detail::BodyResult<Operation>> runInteractive(Operation operation);

    // Runs operation at once, unpaced, unless all traffic is held (then throws Holding).
    template <class Operation>
    async::Task<async::detail::BodyResult<Operation>> runUnlessHeld(Operation operation);

    // Runs a read the user waits for and repeats it after short refusals and dropped connections
    // (the interactive retry rules), while the generation it started under stays current. read
    // is called once per try and returns the try's task.
    template <class Read>
    async::Task<async::detail::BodyResult<Read>> readRetrying(std::function<UUID()> generation, Read read);

private:
    using Lifetime = std::shared_ptr<AppleTraffic*>;
    using WeakTraffic = std::weak_ptr<AppleTraffic*>;

    std::optional<Instant> latestInteractiveStart() const;
    void resumeQuietWaiter(UUID id);
    // The wait before the next try of an interactive read, or none to give up; logs the retry.
    std::optional<Duration> retryWait(const std::exception_ptr& error, int attempt, Duration elapsed) const;

    static InteractiveRetry::Failure interactiveFailure(const std::exception_ptr& error);
    static void ensureAlive(const WeakTraffic& traffic);
    static async::Task<void> timeoutQuietWaiter(WeakTraffic traffic, UUID id, async::ContinuousClock* clock,
                                                Duration limit);
    static async::Task<void> releaseQuietWaiter(WeakTraffic traffic, UUID id);
    static async::Task<void> endInteractiveStartTask(WeakTraffic traffic, UUID id);

    async::ContinuousClock& clock_;
    async::Executor& executor_;
    Log log_;
    Instant nextStart_;
    Instant holdUntil_;
    Instant rateLimitUntil_;
    std::map<UUID, async::Continuation<void>> quietWaiters_;
    ImportThrottle throttle_;
    std::int64_t startedRequests_ = 0;
    std::map<UUID, Instant> interactiveStarts_;
    bool paced_ = true;
    // Tasks of the traffic hold it weakly through this; it dies first with the traffic.
    Lifetime lifetime_;
};

template <class Operation>
async::Task<async::detail::BodyResult<Operation>> AppleTraffic::runInteractive(Operation operation) {
    using Result = async::detail::BodyResult<Operation>;
    const WeakTraffic alive = lifetime_;
    const std::shared_ptr<InteractiveScope> outer = currentInteractiveScope.get();
    const auto scope = std::make_shared<InteractiveScope>();
    const UUID id = beginInteractiveStart();
    // The handler may run after the traffic is gone, so it holds the traffic only weakly.
    async::Executor* executor = &executor_;
    auto onCancel = [alive, executor, id] { async::spawnDetached(*executor, endInteractiveStartTask(alive, id)); };

    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<Result>, bool, Result>> result;
    try {
        auto scoped = currentInteractiveScope.withValue(scope, std::move(operation));
        if constexpr (std::is_void_v<Result>) {
            co_await async::withCancellationHandler(std::move(scoped), onCancel);
            result = true;
        } else {
            result = co_await async::withCancellationHandler(std::move(scoped), onCancel);
        }
    } catch (...) {
        error = std::current_exception();
    }
    const bool trafficAlive = !alive.expired();
    if (trafficAlive) {
        endInteractiveStart(id);
    }
    if (!error) {
        if (trafficAlive && !outer && !scope->recordedFailure) {
            throttle_.clearThrottles();
        }
        if constexpr (!std::is_void_v<Result>) {
            co_return std::move(*result);
        } else {
            co_return;
        }
    }
    if (trafficAlive && !scope->recordedFailure && recordFailure(error)) {
        scope->recordedFailure = true;
    }
    if (scope->recordedFailure && outer) {
        outer->recordedFailure = true;
    }
    std::rethrow_exception(error);
}

template <class Operation>
async::Task<async::detail::BodyResult<Operation>> AppleTraffic::runUnlessHeld(Operation operation) {
    using Result = async::detail::BodyResult<Operation>;
    if (now() < holdUntil_) {
        throw Holding();
    }
    const WeakTraffic alive = lifetime_;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<Result>) {
            co_await async::detail::taskOf(operation);
            co_return;
        } else {
            co_return co_await async::detail::taskOf(operation);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive.expired() && recordFailure(error)) {
        if (const auto scope = currentInteractiveScope.get()) {
            scope->recordedFailure = true;
        }
    }
    std::rethrow_exception(error);
}

template <class Read>
async::Task<async::detail::BodyResult<Read>> AppleTraffic::readRetrying(std::function<UUID()> generation, Read read) {
    using T = async::detail::BodyResult<Read>;
    const WeakTraffic alive = lifetime_;
    const UUID kept = generation();
    const Instant start = now();
    int attempt = 0;
    for (;;) {
        std::exception_ptr error;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await read();
                co_return;
            } else {
                co_return co_await read();
            }
        } catch (...) {
            error = std::current_exception();
        }
        ensureAlive(alive);
        ++attempt;
        const auto wait = retryWait(error, attempt, now() - start);
        if (!wait) {
            std::rethrow_exception(error);
        }
        co_await sleep(*wait);
        ensureAlive(alive);
        async::checkCancellation();
        if (generation() != kept) {
            // The answer would belong to results that were invalidated meanwhile.
            throw async::CancellationError();
        }
    }
}

}  // namespace lorvane
