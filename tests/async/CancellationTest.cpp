// Cooperative cancellation: checks, handlers, sleeps woken by cancel(), reach into awaited children.
#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace cancellation_test {
namespace {

using CancellationTest = AsyncTest;

TEST_F(CancellationTest, CancelWakesASleepAtOnceAndRunsHandlersInsideCancel) {
    std::vector<std::string> events;
    auto sleeper = [&]() -> Task<void> {
        auto onCancel = [&] { events.push_back("handler"); };
        // Wrapped in a task of its own, so that the handler is registered for exactly as long as
        // the sleep lasts.
        auto sleepHour = [&]() -> Task<void> { co_await clock.sleep(1h); };
        try {
            co_await withCancellationHandler(sleepHour, onCancel);
        } catch (const CancellationError&) {
            events.push_back("sleep threw");
        }
        // Catching the error does not clear the cancellation. The flag stays set for the rest of
        // the task, and the explicit check below throws again.
        events.push_back(isCancelled() ? "cancelled" : "not cancelled");
        EXPECT_THROW(checkCancellation(), CancellationError);
    };
    auto handle = spawn(executor, sleeper);
    // Advancing also runs the executor, so the spawned task gets as far as its sleep without a
    // separate run.
    clock.advance(1s);
    EXPECT_EQ(clock.sleeperCount(), 1u);

    // Two things happen inside this call: the handler runs and the sleeper leaves the clock. The
    // task's own code goes on only when the executor runs.
    handle.cancel();
    EXPECT_EQ(events, std::vector<std::string>{"handler"});
    EXPECT_EQ(clock.sleeperCount(), 0u);
    executor.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"handler", "sleep threw", "cancelled"}));
    // The time has not moved, so the hour-long sleep was ended by the cancellation and not by its
    // deadline.
    EXPECT_EQ(clock.now(), at(1s));
    EXPECT_TRUE(handle.isFinished());
}

TEST_F(CancellationTest, CancellationReachesEveryAwaitedChildLevel) {
    std::vector<std::string> handlers;
    auto leaf = [&]() -> Task<void> {
        auto onCancel = [&] { handlers.push_back("leaf"); };
        auto sleep = [&]() -> Task<void> { co_await clock.sleep(1h); };
        co_await withCancellationHandler(sleep, onCancel);
    };
    auto middle = [&]() -> Task<void> {
        auto onCancel = [&] { handlers.push_back("middle"); };
        co_await withCancellationHandler(leaf, onCancel);
    };
    auto handle = spawn(executor, middle);
    executor.runUntilIdle();
    handle.cancel();
    // Handlers run from the outside in: middle registered its own before it awaited leaf.
    EXPECT_EQ(handlers, (std::vector<std::string>{"middle", "leaf"}));
    executor.runUntilIdle();
    // Neither level catches the error of the sleep, so it travels through leaf and middle to the
    // handle.
    EXPECT_THROW(handle.get(), CancellationError);
}

TEST_F(CancellationTest, HandlerRegisteredWhenAlreadyCancelledRunsBeforeTheBody) {
    std::vector<std::string> events;
    auto body = [&]() -> Task<int> {
        events.push_back(isCancelled() ? "body sees cancelled" : "body");
        co_return 3;
    };
    auto onCancel = [&] { events.push_back("handler"); };
    auto task = [&]() -> Task<int> { co_return co_await withCancellationHandler(body, onCancel); };
    auto handle = spawn(executor, task);
    // The task has not started yet, but cancelling does not drop it. It still runs, finds itself
    // cancelled when it registers the handler, and goes on to the body.
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"handler", "body sees cancelled"}));
    // Cancellation is cooperative: a body that neither checks nor sleeps returns its value as
    // usual, and get() gives 3 instead of throwing.
    EXPECT_EQ(handle.get(), 3);
}

TEST_F(CancellationTest, HandlerIsRemovedWhenItsBodyEnds) {
    int handlerRuns = 0;
    auto quick = []() -> Task<void> { co_return; };
    auto task = [&]() -> Task<void> {
        auto onCancel = [&] { ++handlerRuns; };
        co_await withCancellationHandler(quick, onCancel);
        co_await clock.sleep(1s);
    };
    auto handle = spawn(executor, task);
    // Takes the task past quick and into the sleep, where the handler must no longer be
    // registered.
    executor.runUntilIdle();
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(handlerRuns, 0);
    // The cancellation still reaches the task through its sleep, so the zero handler runs are not
    // due to a cancel that did nothing.
    EXPECT_THROW(handle.get(), CancellationError);
}

TEST_F(CancellationTest, HandlerRunsAsTheCancelledTaskSoItCanSpawnFromPlainCode) {
    const TaskLocal<int> marker{0};
    // Keeps three outcomes apart: -1 if follow never ran, 0 if it ran without the inherited value,
    // 7 if it inherited from the cancelled task.
    int spawnedSaw = -1;
    auto follow = [&]() -> Task<void> {
        spawnedSaw = marker.get();
        co_return;
    };
    // This form of spawn takes no executor and needs a running task to get one from. It works here
    // only because cancel() runs the handler as the cancelled task.
    auto onCancel = [&] { spawn(follow); };
    auto sleep = [&]() -> Task<void> { co_await clock.sleep(1h); };
    auto inner = [&]() -> Task<void> { co_await withCancellationHandler(sleep, onCancel); };
    auto task = [&]() -> Task<void> { co_await marker.withValue(7, inner); };
    auto handle = spawn(executor, task);
    executor.runUntilIdle();
    handle.cancel();  // from plain test code: no task is running here
    executor.runUntilIdle();
    EXPECT_EQ(spawnedSaw, 7);
}

TEST_F(CancellationTest, ChecksOutsideTasksSeeNoCancellation) {
    EXPECT_FALSE(isCancelled());
    EXPECT_NO_THROW(checkCancellation());
    auto body = []() -> Task<void> { co_return; };
    // With no executor given and no task running there is nowhere to queue the body, so spawn
    // throws at the call.
    EXPECT_THROW(spawn(body), std::logic_error);
}

TEST_F(CancellationTest, CancelledSleepThrowsAtOnceWithoutSleeping) {
    auto task = [&]() -> Task<void> { co_await clock.sleep(1s); };
    auto handle = spawn(executor, task);
    // Cancelled while still queued, so the sleep finds the flag already set and throws before it
    // registers with the clock.
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(clock.sleeperCount(), 0u);
    EXPECT_THROW(handle.get(), CancellationError);
}

// Closures that own heap data, built in their own statements (GCC 12 frees a capturing lambda
// written inside a co_await expression twice) and moved in: the runtime keeps and frees each
// exactly once (AddressSanitizer reports a double free otherwise), cancelled or not.
TEST_F(CancellationTest, HandlersAndBodiesOwningHeapDataAreFreedOnce) {
    const std::string text(64, 'x');  // longer than the small-string buffer: it lives on the heap
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        std::string handled;
        // The task, its body and its handler each capture a copy of the text, so each closure has
        // heap data of its own to free.
        auto task = [&, text]() -> Task<std::string> {
            auto body = [&, text]() -> Task<std::string> {
                co_await clock.sleep(1s);
                co_return text;
            };
            auto onCancel = [&handled, text] { handled = text; };
            co_return co_await withCancellationHandler(std::move(body), std::move(onCancel));
        };
        auto waited = [&, text]() -> Task<std::string> {
            // Resumes within the setup, so the closure and its text are still in use when the
            // continuation is given its value.
            auto setup = [text](Continuation<std::string> continuation) { continuation.resume(text); };
            co_return co_await withContinuation<std::string>(std::move(setup));
        };
        auto handle = spawn(executor, task);
        // Takes the task to its sleep, so that in the cancelled round the handler is already
        // registered when cancel() comes.
        executor.runUntilIdle();
        if (cancel) {
            handle.cancel();
        }
        // Ends the sleep in the finished round. In the cancelled round the sleep is already over
        // and this changes nothing.
        clock.advance(1s);
        executor.runUntilIdle();
        ASSERT_TRUE(handle.isFinished());
        if (cancel) {
            EXPECT_THROW(handle.get(), CancellationError);
            EXPECT_EQ(handled, text);
        } else {
            EXPECT_EQ(handle.get(), text);
            // The handler is destroyed without having run, and must still free its text.
            EXPECT_EQ(handled, "");
        }
        EXPECT_EQ(run(waited), text);
    }
}

}  // namespace
}  // namespace cancellation_test
}  // namespace lorvane::async::testing
