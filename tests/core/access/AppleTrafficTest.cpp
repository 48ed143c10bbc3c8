// The traffic under the manual clock: spacing of background reads, the quiet window of
// interactive reads, refusal holds and rate-limit windows, and interactive reads' bookkeeping.
#include <optional>
#include <vector>

#include "AccessTestSupport.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane::testing {
namespace apple_traffic_test {
namespace {

// Runs the pacing rules on simulated time, so waits of many seconds pass at once and start
// instants can be compared exactly. Spawned reads sit in the manual executor until a test drains
// it or advances the clock; each then waits for its turn at the shared traffic and appends the
// instant it got through. Tests steer the traffic by opening and ending interactive reads or by
// recording failures, and then compare those instants with the traffic's own limits. Time starts
// at 0 s for each test. A background read goes on running when its handle is dropped, so only
// tests that cancel one keep it.
class AppleTrafficTest : public AccessTest {
protected:
    // A background read that notes the instant its turn came.
    async::TaskHandle<void> backgroundRead() {
        auto reader = [this]() -> Task<void> {
            co_await traffic.waitForTurn();
            starts.push_back(clock.now());
        };
        return async::spawn(executor, reader);
    }

    // Instants in the order in which the turns came. Equal entries are possible, as when pacing is
    // off.
    std::vector<Instant> starts;
};

TEST_F(AppleTrafficTest, BackgroundReadsAskingAtOnceStartSpacedApart) {
    clock.advance(10s);
    for (int i = 0; i < 3; ++i) {
        backgroundRead();
    }
    // Advancing also runs the work that is ready, at the right instants on the way: the first read
    // is noted at 10 s, not at 11 s. The others follow 400 ms apart, and the next free start is
    // 10.8 s + 0.4 s = 11.2 s, booked although nobody is asking for it.
    clock.advance(1s);
    EXPECT_EQ(starts, (std::vector<Instant>{at(10s), at(10400ms), at(10800ms)}));
    EXPECT_EQ(traffic.startedRequests(), 3);
    EXPECT_EQ(traffic.nextStart(), at(11200ms));
}

TEST_F(AppleTrafficTest, UnpacedTrafficStartsEveryBackgroundReadAtOnceAndHoldsNothing) {
    traffic.setPaced(false);
    clock.advance(10s);
    const UUID interactive = traffic.beginInteractiveStart();
    // With pacing off this hold must leave no trace: holdUntil stays at 0 s, and neither it nor
    // the open interactive read delays the three reads. They are still counted as started.
    traffic.hold(5s, false);
    for (int i = 0; i < 3; ++i) backgroundRead();
    executor.runUntilIdle();
    EXPECT_EQ(starts, (std::vector<Instant>{at(10s), at(10s), at(10s)}));
    EXPECT_EQ(traffic.startedRequests(), 3);
    EXPECT_EQ(traffic.holdUntil(), at(0s));
    traffic.endInteractiveStart(interactive);
}

TEST_F(AppleTrafficTest, ReadsInsideAnInteractiveScopePassAtOnceUncounted) {
    traffic.hold(5s, true);
    auto inside = [this]() -> Task<void> {
        co_await traffic.waitForTurn();
        co_await traffic.waitForTurn();
        starts.push_back(clock.now());
    };
    auto scoped = [inside]() -> Task<void> {
        // The scope is a task-local value, so waitForTurn finds it without being passed anything.
        // Both waits then return at 0 s in spite of the 5 s hold. They take no slot either, so
        // nextStart stays at the 5 s set by the hold.
        co_await AppleTraffic::currentInteractiveScope.withValue(std::make_shared<InteractiveScope>(), inside);
    };
    async::spawn(executor, scoped);
    executor.runUntilIdle();
    EXPECT_EQ(starts, std::vector<Instant>{at(0s)});
    EXPECT_EQ(traffic.nextStart(), at(5s));
    EXPECT_EQ(traffic.startedRequests(), 0);
}

TEST_F(AppleTrafficTest, BackgroundReadsWaitUntilTheInteractiveReadEnds) {
    clock.advance(10s);
    const UUID id = traffic.beginInteractiveStart();
    clock.advance(1s);
    backgroundRead();
    backgroundRead();
    executor.runUntilIdle();
    EXPECT_EQ(traffic.quietWaiterCount(), 2u);
    // This reaches 15 s. The quiet window opened at 10 s could last until 40 s, so the starts
    // below can come only from the interactive read ending.
    clock.advance(4s);
    EXPECT_TRUE(starts.empty());

    traffic.endInteractiveStart(id);
    clock.advance(1s);
    // Both waiters are released at 15 s but still go through the spacing, so the second starts 400
    // ms later and not in a burst with the first.
    EXPECT_EQ(starts, (std::vector<Instant>{at(15s), at(15400ms)}));
    EXPECT_EQ(traffic.quietWaiterCount(), 0u);
    EXPECT_EQ(clock.sleeperCount(), 0u);  // the quiet window's time-outs are gone too
}

TEST_F(AppleTrafficTest, TheQuietWindowEndsThirtySecondsAfterTheNewestInteractiveStart) {
    clock.advance(10s);
    traffic.beginInteractiveStart();
    clock.advance(1s);
    backgroundRead();
    // Given an Instant, advance moves to that point in time; given a duration, it moves on by that
    // much. Here the clock goes to 39 s, one second before the window of the 10 s start runs out.
    clock.advance(at(39s));
    EXPECT_TRUE(starts.empty());
    clock.advance(1s);
    EXPECT_EQ(starts, std::vector<Instant>{at(40s)});  // the 45 s read still runs

    traffic.beginInteractiveStart();  // at 40 s, a second one while the first runs
    clock.advance(20s);
    traffic.beginInteractiveStart();  // at 60 s: the window now lasts until 90 s
    clock.advance(1s);
    // Asked for at 61 s. The start at 40 s would have let this read go at 70 s, but the newest
    // start, at 60 s, decides: 60 + 30 = 90 s.
    backgroundRead();
    clock.advance(at(89s));
    EXPECT_EQ(starts.size(), 1u);
    clock.advance(1s);
    EXPECT_EQ(starts.back(), at(90s));
}

TEST_F(AppleTrafficTest, WithTwoInteractiveReadsTheWindowEndsWhenBothHaveEnded) {
    const UUID first = traffic.beginInteractiveStart();
    clock.advance(20s);
    const UUID second = traffic.beginInteractiveStart();
    clock.advance(1s);
    backgroundRead();
    clock.advance(4s);
    // The first read ends at 25 s while the second, begun at 20 s, still runs. Nothing may start
    // by 30 s, and the window would otherwise last until 50 s, so ending the second read is what
    // releases the reader at 30 s.
    traffic.endInteractiveStart(first);
    clock.advance(5s);
    EXPECT_TRUE(starts.empty());
    traffic.endInteractiveStart(second);
    traffic.endInteractiveStart(second);  // a second end of the same read changes nothing
    executor.runUntilIdle();
    EXPECT_EQ(starts, std::vector<Instant>{at(30s)});
    EXPECT_TRUE(traffic.interactiveStarts().empty());
}

TEST_F(AppleTrafficTest, CancelledReadersEndPromptlyAndLeaveNothingBehind) {
    traffic.beginInteractiveStart();
    auto quiet = backgroundRead();
    executor.runUntilIdle();
    ASSERT_EQ(traffic.quietWaiterCount(), 1u);
    quiet.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(quiet));
    EXPECT_EQ(traffic.quietWaiterCount(), 0u);
    // Cancellation must remove the time-out as well as the waiter, or a sleeper would stay on the
    // clock until the window ran out.
    EXPECT_EQ(clock.sleeperCount(), 0u);

    // A second traffic is needed because the interactive read on the first one is still open. On
    // this one the reader waits for a hold and not for the quiet window, which covers the other
    // kind of wait.
    AppleTraffic spare(clock, executor, importLogger(sink));
    spare.hold(10s, true);
    auto spareReader = [&spare]() -> Task<void> { co_await spare.waitForTurn(); };
    auto held = async::spawn(executor, spareReader);
    executor.runUntilIdle();
    held.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(held));
    EXPECT_EQ(spare.startedRequests(), 0);
    EXPECT_TRUE(starts.empty());
}

TEST_F(AppleTrafficTest, AServerErrorHoldsTwoSecondsWithoutOpeningARateLimitWindow) {
    clock.advance(10s);
    // Without a Retry-After the hold is 2 s, so 10 s gives 12 s. The return value says that the
    // failure was a refusal the traffic acted on.
    EXPECT_TRUE(traffic.recordFailure(refusal(503)));
    EXPECT_EQ(traffic.holdUntil(), at(12s));
    EXPECT_EQ(traffic.nextStart(), at(12s));
    EXPECT_EQ(traffic.rateLimitUntil(), at(0s));
    EXPECT_EQ(traffic.throttle(), ImportThrottle{});
    backgroundRead();
    clock.advance(5s);
    EXPECT_EQ(starts, std::vector<Instant>{at(12s)});

    // The clock stands at 15 s from here on. A Retry-After of 30 gives 45 s, and 120 is cut to 60
    // and gives 75 s. The last one asks for 1 s, which would be 16 s and so loses to the 75 s in
    // force.
    EXPECT_TRUE(traffic.recordFailure(refusal(502, "30")));
    EXPECT_EQ(traffic.holdUntil(), at(45s));
    EXPECT_TRUE(traffic.recordFailure(refusal(500, "120")));
    EXPECT_EQ(traffic.holdUntil(), at(75s));
    EXPECT_TRUE(traffic.recordFailure(refusal(504, "1")));
    EXPECT_EQ(traffic.holdUntil(), at(75s));  // a hold never shortens one in force
    EXPECT_EQ(traffic.rateLimitUntil(), at(0s));
}

TEST_F(AppleTrafficTest, RateLimitsBackOffOncePerWindow) {
    struct Step {
        std::chrono::milliseconds time;
        std::optional<std::string> retryAfter;
        Instant holdUntil;
        std::int64_t consecutiveThrottles;
    };
    // Each 429 outside a window raises the count and sets the length: 15, 30, 60, then 60 again,
    // as the back-off stops growing there. A window's end no longer belongs to it, so the 429 at
    // exactly 25 s counts as a new one and gives 25 + 30 = 55 s. Inside a window the count stays,
    // and only a later Retry-After moves the end: at 60 s, 120 is cut to 60 and moves it from 115
    // s to 120 s.
    const Step steps[] = {
        {10s, std::nullopt, at(25s), 1},  // opens a 15 s window
        {15s, std::nullopt, at(25s), 1},  // inside it: nothing
        {20s, "0", at(25s), 1},           // a Retry-After inside it extends, never shortens
        {25s, std::nullopt, at(55s), 2},  // the window has ended: 30 s
        {55s, std::nullopt, at(115s), 3},
        {60s, "120", at(120s), 3},  // inside: Retry-After up to 60 s, throttle untouched
        {120s, std::nullopt, at(180s), 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.time.count());
        clock.advance(at(step.time));
        EXPECT_TRUE(traffic.recordFailure(refusal(429, step.retryAfter)));
        EXPECT_EQ(traffic.holdUntil(), step.holdUntil);
        EXPECT_EQ(traffic.rateLimitUntil(), step.holdUntil);
        EXPECT_EQ(traffic.nextStart(), step.holdUntil);
        EXPECT_EQ(traffic.throttle().consecutiveThrottles, step.consecutiveThrottles);
    }
}

TEST_F(AppleTrafficTest, ARetryAfterOutsideAWindowIsCappedAndStillAdvancesTheBackOff) {
    // The first back-off alone would last 15 s; the capped Retry-After of 60 s wins. The count
    // still goes to 1, so the next 429 after this window backs off at the second step.
    EXPECT_TRUE(traffic.recordFailure(refusal(429, "120")));
    EXPECT_EQ(traffic.rateLimitUntil(), at(60s));
    EXPECT_EQ(traffic.throttle().consecutiveThrottles, 1);
}

TEST_F(AppleTrafficTest, AnUnreadableAnswerHoldsLikeARateLimit) {
    // The record has status 0, so the flag and not the status must lead it to the first back-off
    // step of 15 s.
    EXPECT_TRUE(traffic.recordFailure(LibraryGatewayHTTPError::unreadable()));
    EXPECT_EQ(traffic.rateLimitUntil(), at(15s));
    EXPECT_EQ(traffic.throttle().consecutiveThrottles, 1);
}

TEST_F(AppleTrafficTest, FailuresThatAreNoRefusalHoldNothing) {
    // A Retry-After does not make a refusal of a 501. The DecodingError holds nothing either,
    // although LibraryGatewayHTTPError::from would classify it as unreadable, so recordFailure
    // can't simply act on every record which that function returns.
    const std::exception_ptr errors[] = {
        std::make_exception_ptr(refusal(404)),
        std::make_exception_ptr(refusal(401)),
        std::make_exception_ptr(refusal(501, "5")),
        std::make_exception_ptr(URLError(URLError::Case::timedOut)),
        std::make_exception_ptr(json::DecodingError(json::DecodingError::Case::dataCorrupted, "bad")),
        std::make_exception_ptr(async::CancellationError()),
        std::make_exception_ptr(42),
    };
    for (const auto& error : errors) {
        EXPECT_FALSE(traffic.recordFailure(error));
    }
    EXPECT_EQ(traffic.holdUntil(), at(0s));
    EXPECT_EQ(traffic.rateLimitUntil(), at(0s));
    EXPECT_EQ(traffic.throttle(), ImportThrottle{});
}

TEST_F(AppleTrafficTest, InteractiveReadsAreCountedWhileTheyRunAndResetTheBackOffWhenOutermost) {
    // Begins with a back-off already in progress, so that a reset is visible. The second value
    // must outlast it: the throttle ends as {0, 2}, with only the consecutive count cleared.
    traffic.throttle() = ImportThrottle{3, 2};
    std::size_t startsWhileRunning = 0;
    auto inner = [&]() -> Task<int> {
        startsWhileRunning = traffic.interactiveStarts().size();
        co_return 7;
    };
    auto nested = [&]() -> Task<int> {
        int value = co_await traffic.runInteractive(inner);
        EXPECT_EQ(traffic.throttle().consecutiveThrottles, 3);  // a nested read resets nothing
        co_return value;
    };
    // Two levels of runInteractive nest here, so the innermost body sees two interactive reads
    // open at once. Only the end of this outer one may clear the count.
    auto outer = [&]() -> Task<int> { co_return co_await traffic.runInteractive(nested); };
    auto handle = async::spawn(executor, outer);
    executor.runUntilIdle();
    EXPECT_EQ(handle.get(), 7);
    EXPECT_EQ(startsWhileRunning, 2u);
    EXPECT_TRUE(traffic.interactiveStarts().empty());
    EXPECT_EQ(traffic.throttle(), (ImportThrottle{0, 2}));
}

TEST_F(AppleTrafficTest, ARefusalInNestedInteractiveReadsIsRecordedOnce) {
    auto inner = [&]() -> Task<int> {
        throw refusal(429);
        // Never reached, but its co_return makes the lambda a coroutine. Without it the call
        // itself would throw, before there was a task to await.
        co_return 0;
    };
    auto recovering = [&]() -> Task<int> {
        try {
            co_return co_await traffic.runInteractive(inner);
        } catch (const MusicDataRequestError&) {
        }
        co_return 1;  // recovers after the refusal
    };
    auto failing = [&]() -> Task<int> { co_return co_await traffic.runInteractive(inner); };
    auto outerRecovering = [&]() -> Task<int> { co_return co_await traffic.runInteractive(recovering); };
    auto outerFailing = [&]() -> Task<int> { co_return co_await traffic.runInteractive(failing); };

    // The outer read succeeds because the middle level catches the 429. Success alone must
    // therefore not clear the back-off; a refusal recorded anywhere inside has to prevent it.
    auto first = async::spawn(executor, outerRecovering);
    executor.runUntilIdle();
    EXPECT_EQ(first.get(), 1);
    EXPECT_EQ(traffic.throttle().consecutiveThrottles, 1);  // not reset by the recovered outer read
    EXPECT_EQ(traffic.rateLimitUntil(), at(15s));

    // Moves exactly to the end of the first window, so the next 429 opens a new one at the second
    // step: 15 + 30 = 45 s.
    clock.advance(15s);
    auto second = async::spawn(executor, outerFailing);
    executor.runUntilIdle();
    EXPECT_THROW(second.get(), MusicDataRequestError);
    EXPECT_EQ(traffic.throttle().consecutiveThrottles, 2);  // once, not once per level
    EXPECT_EQ(traffic.rateLimitUntil(), at(45s));
}

TEST_F(AppleTrafficTest, ACancelledInteractiveReadStopsHoldingBackgroundReadsAtOnce) {
    std::optional<async::Continuation<int>> pending;
    // Keeps the continuation and ignores cancellation, so the operation stays suspended until the
    // test resumes it by hand.
    auto keep = [&](async::Continuation<int> continuation) { pending = continuation; };
    auto stubborn = [&]() -> Task<int> { co_return co_await async::withContinuation<int>(keep); };
    auto read = [&]() -> Task<int> { co_return co_await traffic.runInteractive(stubborn); };
    auto handle = async::spawn(executor, read);
    clock.advance(1s);
    backgroundRead();
    executor.runUntilIdle();
    EXPECT_EQ(traffic.interactiveStarts().size(), 1u);

    // Cancelling must take the interactive read off the books although its operation is still
    // suspended. The background read is then let through at 1 s, the current time, and not when
    // the window runs out at 30 s.
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(traffic.interactiveStarts().empty());
    EXPECT_EQ(starts, std::vector<Instant>{at(1s)});
    EXPECT_FALSE(handle.isFinished());  // the operation itself has not noticed yet
    pending->resume(3);
    executor.runUntilIdle();
    // The operation's own result gets through: cancelling the handle does not replace a value that
    // is still delivered.
    EXPECT_EQ(handle.get(), 3);
}

TEST_F(AppleTrafficTest, RunUnlessHeldSkipsWhileHeldAndMarksTheScopeOfARecordedRefusal) {
    int calls = 0;
    auto answer = [&]() -> Task<int> {
        ++calls;
        co_return 5;
    };
    auto read = [&]() -> Task<int> { co_return co_await traffic.runUnlessHeld(answer); };
    traffic.hold(5s, true);
    clock.advance(4s);
    auto held = async::spawn(executor, read);
    executor.runUntilIdle();
    // At 4 s the hold until 5 s is still in force, so the call fails with Holding and never
    // invokes the operation. At 5 s exactly the hold is over and the same read runs.
    EXPECT_THROW(held.get(), AppleTraffic::Holding);
    EXPECT_EQ(calls, 0);
    clock.advance(1s);
    auto free = async::spawn(executor, read);
    executor.runUntilIdle();
    EXPECT_EQ(free.get(), 5);

    struct Row {
        std::exception_ptr error;
        bool marks;
    };
    // Only the 503 is a refusal that the traffic records, so only it marks the scope. Keep it
    // last: it sets a hold of 2 s and the clock stands still in this loop, so a later row could
    // meet that hold, and EXPECT_ANY_THROW can't tell a Holding from the row's own error.
    const Row rows[] = {
        {std::make_exception_ptr(json::DecodingError(json::DecodingError::Case::dataCorrupted, "bad")), false},
        {std::make_exception_ptr(refusal(404)), false},
        {std::make_exception_ptr(refusal(503)), true},
    };
    for (const Row& row : rows) {
        // A new scope for each row, since a mark left by one row would be read as the result of
        // the next.
        const auto scope = std::make_shared<InteractiveScope>();
        auto failing = [&row]() -> Task<int> {
            std::rethrow_exception(row.error);
            co_return 0;
        };
        auto unlessHeld = [&]() -> Task<int> { co_return co_await traffic.runUnlessHeld(failing); };
        auto scoped = [&]() -> Task<int> {
            co_return co_await AppleTraffic::currentInteractiveScope.withValue(scope, unlessHeld);
        };
        auto handle = async::spawn(executor, scoped);
        executor.runUntilIdle();
        EXPECT_ANY_THROW(handle.get());
        EXPECT_EQ(scope->recordedFailure, row.marks);
    }
}

TEST_F(AppleTrafficTest, AnEndScheduledFromACancellationHandlerIsDroppedWithTheTraffic) {
    auto doomed = std::make_unique<AppleTraffic>(clock, executor, importLogger(sink));
    const UUID id = doomed->beginInteractiveStart();
    doomed->endInteractiveStartLater(id);
    EXPECT_EQ(doomed->interactiveStarts().size(), 1u);  // only scheduled
    executor.runUntilIdle();
    EXPECT_TRUE(doomed->interactiveStarts().empty());

    // The end is queued with the executor but has not run when the traffic is destroyed, so the
    // queued work must notice that its traffic is gone instead of using a plain pointer to it.
    doomed->endInteractiveStartLater(doomed->beginInteractiveStart());
    doomed.reset();
    executor.runUntilIdle();  // the scheduled end finds no traffic and does nothing
}

TEST_F(AppleTrafficTest, AnInteractiveReadCancelledAfterItsTrafficIsGoneEndsWithoutTouchingIt) {
    auto doomed = std::make_unique<AppleTraffic>(clock, executor, importLogger(sink));
    AppleTraffic* gone = doomed.get();
    std::optional<async::Continuation<int>> pending;
    auto keep = [&](async::Continuation<int> continuation) { pending = continuation; };
    auto stubborn = [&]() -> Task<int> { co_return co_await async::withContinuation<int>(keep); };
    auto read = [gone, stubborn]() -> Task<int> { co_return co_await gone->runInteractive(stubborn); };
    auto handle = async::spawn(executor, read);
    // The read has to be inside runInteractive before the traffic goes, because starting it uses
    // the raw pointer. The assertion below confirms that it got as far as suspending in the
    // operation.
    executor.runUntilIdle();
    ASSERT_TRUE(pending);

    doomed.reset();
    // Cancellation and then completion both arrive after the destruction. Neither the cancellation
    // handler nor the steps that follow the operation may reach for the traffic, and the read
    // still delivers its 3.
    handle.cancel();
    executor.runUntilIdle();
    pending->resume(3);
    executor.runUntilIdle();
    EXPECT_EQ(handle.get(), 3);
}

}  // namespace
}  // namespace apple_traffic_test
}  // namespace lorvane::testing
