// Continuations: one-shot resumption, always through the executor, also from cancellation handlers.
#include <map>

#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace continuation_test {
namespace {

using ContinuationTest = AsyncTest;

TEST_F(ContinuationTest, ResumeDeliversValueOrErrorThroughTheExecutor) {
    // The setups copy their continuations out to here, so that plain test code can resume the task
    // later.
    std::optional<Continuation<int>> valueSlot;
    std::optional<Continuation<void>> errorSlot;
    auto keepValue = [&](Continuation<int> continuation) { valueSlot = continuation; };
    auto keepError = [&](Continuation<void> continuation) { errorSlot = continuation; };
    int received = 0;
    std::string error;
    auto task = [&]() -> Task<void> {
        // The two waits follow each other: errorSlot is filled only after the first one has been
        // resumed and the task has run on.
        received = co_await withContinuation<int>(keepValue);
        try {
            co_await withContinuation(keepError);
        } catch (const LoadError& failure) {
            error = failure.detail;
        }
    };
    spawn(executor, task);
    executor.runUntilIdle();
    ASSERT_TRUE(valueSlot);
    valueSlot->resume(11);
    EXPECT_EQ(received, 0);  // resuming only posts
    executor.runUntilIdle();
    EXPECT_EQ(received, 11);
    ASSERT_TRUE(errorSlot);
    // The error is thrown out of the co_await inside the task, where the LoadError handler can
    // catch it.
    errorSlot->resumeThrowing(std::make_exception_ptr(LoadError(1, "refused")));
    executor.runUntilIdle();
    EXPECT_EQ(error, "refused");
}

TEST_F(ContinuationTest, ResumedInsideSetupStillWaitsForTheExecutor) {
    std::vector<std::string> events;
    auto resumeAtOnce = [&](Continuation<int> continuation) {
        // The value is stored before the task has finished suspending. It must not run on from
        // here, or its code would run inside the setup.
        continuation.resume(5);
        events.push_back("setup done");
    };
    auto task = [&]() -> Task<void> {
        int value = co_await withContinuation<int>(resumeAtOnce);
        events.push_back("resumed with " + std::to_string(value));
    };
    spawn(executor, task);
    // Exactly one job is run, to show that the resumption is a second job of its own.
    EXPECT_TRUE(executor.runOne());  // the task starts, sets up and suspends
    EXPECT_EQ(events, std::vector<std::string>{"setup done"});
    executor.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"setup done", "resumed with 5"}));
}

TEST_F(ContinuationTest, NextTurnLetsTheJobsQueuedMeanwhileRunFirst) {
    std::vector<std::string> events;
    auto task = [&]() -> Task<void> {
        events.push_back("long work");
        // Queued while the task is still running. nextTurn() then puts the rest of the task behind
        // it, which gives the order checked below.
        executor.post([&] { events.push_back("key press"); });
        co_await nextTurn();
        events.push_back("rest of the work");
    };
    spawn(executor, task);
    executor.runUntilIdle();
    EXPECT_EQ(events, (std::vector<std::string>{"long work", "key press", "rest of the work"}));
}

TEST_F(ContinuationTest, SetupThatThrowsEndsTheWaitWithItsError) {
    // Lets its continuation go without resuming it, so only the thrown error can end the wait.
    // run() gets it from the handle and rethrows it.
    auto failingSetup = [](Continuation<int>) { throw LoadError(2, "setup"); };
    auto task = [&]() -> Task<int> { co_return co_await withContinuation<int>(failingSetup); };
    EXPECT_THROW(run(task), LoadError);
}

// A queue of waiters in the shape of a request limiter: whoever resumes a waiter removes it
// first, so the release path and the cancellation path never both resume it.
class WaitingLine {
public:
    // Gives true when released and false when cancelled. Each waiting id must be different,
    // because the map does not replace an entry. The closures hold this, so the line must outlive
    // its waiters.
    Task<bool> wait(int id) {
        auto onCancel = [this, id] { resume(id, false); };
        auto enqueue = [this, id](Continuation<bool> continuation) {
            // If the task was cancelled before it got here, the handler has already run and found
            // nothing to remove. Queueing now would leave a waiter that no cancellation will wake,
            // so it is resumed at once.
            if (isCancelled()) {
                continuation.resume(false);
                return;
            }
            waiters_.emplace(id, continuation);
        };
        co_return co_await withCancellationHandler(withContinuation<bool>(enqueue), onCancel);
    }

    // Shared by release and cancellation. Whichever comes first takes the entry out; the later
    // call finds no id and returns.
    void resume(int id, bool granted) {
        auto found = waiters_.find(id);
        if (found == waiters_.end()) {
            return;
        }
        // Copied out because erasing destroys the stored one.
        Continuation<bool> continuation = found->second;
        waiters_.erase(found);
        // Counts only waiters taken from the map. The resumption made directly in the setup is not
        // included.
        ++resumptions;
        continuation.resume(granted);
    }

    std::size_t size() const { return waiters_.size(); }
    int resumptions = 0;

private:
    // Holds just the waiters that have not been resumed: presence here is what gives the right to
    // resume.
    std::map<int, Continuation<bool>> waiters_;
};

TEST_F(ContinuationTest, ContinuationResumedFromACancellationHandlerResumesExactlyOnce) {
    WaitingLine line;
    std::vector<int> outcomes;
    auto waiter = [&](int id) {
        return [&line, &outcomes, id]() -> Task<void> {
            bool granted = co_await line.wait(id);
            // The sign tells the outcome: 2 means waiter 2 was granted, -2 that it was cancelled.
            // The ids must therefore not be 0.
            outcomes.push_back(granted ? id : -id);
        };
    };
    auto first = spawn(executor, waiter(1));
    auto second = spawn(executor, waiter(2));
    executor.runUntilIdle();
    EXPECT_EQ(line.size(), 2u);

    first.cancel();            // the handler resumes waiter 1 with false, inside cancel()
    EXPECT_EQ(line.size(), 1u);
    line.resume(1, true);      // too late: already resumed and removed
    second.cancel();
    line.resume(2, true);      // racing release after the handler: ignored as well
    executor.runUntilIdle();
    // One for each cancel(). The two late releases found no entry; had they counted, this would be
    // 4.
    EXPECT_EQ(line.resumptions, 2);
    EXPECT_EQ(outcomes, (std::vector<int>{-1, -2}));

    // Cancelled before waiting: resumed by the setup itself, never queued.
    auto late = spawn(executor, waiter(3));
    // The task has not started, so its handler runs before the setup and finds no entry for 3. The
    // check in the setup then gives false, recorded as -3.
    late.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(line.size(), 0u);
    EXPECT_EQ(outcomes.back(), -3);
}

#ifndef NDEBUG
TEST_F(ContinuationTest, SecondResumeIsCaughtInDebugBuilds) {
    std::optional<Continuation<void>> slot;
    auto keep = [&](Continuation<void> continuation) { slot = continuation; };
    auto task = [&]() -> Task<void> { co_await withContinuation(keep); };
    spawn(executor, task);
    executor.runUntilIdle();
    slot->resume();
    // The death test makes its second call in a child process, so here the continuation has been
    // resumed only once and the run below can end the task normally.
    EXPECT_DEATH(slot->resume(), "resumed twice");
    executor.runUntilIdle();
}
#endif

}  // namespace
}  // namespace continuation_test
}  // namespace lorvane::async::testing
