// Unstructured tasks: queued, never inline; what they inherit; handles; errors nobody awaits.
#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace spawn_test {
namespace {

using SpawnTest = AsyncTest;

TEST_F(SpawnTest, BodyRunsOnlyAfterTheCreatorReturnsToTheExecutor) {
    std::vector<std::string> events;
    auto child = [&]() -> Task<void> {
        events.push_back("child");
        co_return;
    };
    auto creator = [&]() -> Task<void> {
        // Names no executor: inside a task, the child goes to the one the creator runs on.
        spawn(child);
        events.push_back("creator after spawn");
        // A zero sleep returns at once and does not give way to queued jobs, so "creator end"
        // still comes before the second "child".
        co_await clock.sleep(0ms);
        events.push_back("creator end");
    };

    auto handle = spawn(executor, child);
    events.push_back("outside after spawn");
    EXPECT_FALSE(handle.isFinished());
    // The child spawned from outside was queued first, so it runs before the creator does.
    run(creator);
    EXPECT_EQ(events, (std::vector<std::string>{"outside after spawn", "child", "creator after spawn",
                                                "creator end", "child"}));
}

TEST_F(SpawnTest, HandleGivesTheValueToEveryAwaiterAndDroppingItDoesNotCancel) {
    auto slow = [this]() -> Task<int> {
        co_await clock.sleep(1s);
        co_return 42;
    };
    auto handle = spawn(executor, slow);
    bool dropped = false;
    auto droppedBody = [&]() -> Task<void> {
        co_await clock.sleep(1s);
        // Becomes true only if the body got past its sleep and was not cancelled, though its
        // handle was thrown away at once.
        dropped = !isCancelled();
    };
    spawn(executor, droppedBody);

    int first = 0;
    int second = 0;
    auto waiter = [&](int& into) {
        // Capturing the reference refers to the caller's own variable, so it stays valid after
        // waiter returns. The handle is copied, giving each waiter one of its own.
        return [&into, handle]() -> Task<void> { into = co_await handle.value(); };
    };
    spawn(executor, waiter(first));
    spawn(executor, waiter(second));
    clock.advance(999ms);
    EXPECT_FALSE(handle.isFinished());
    EXPECT_EQ(first, 0);
    clock.advance(1ms);
    EXPECT_TRUE(handle.isFinished());
    EXPECT_TRUE(dropped);
    EXPECT_EQ(first, 42);
    EXPECT_EQ(second, 42);
    EXPECT_EQ(handle.get(), 42);
}

TEST_F(SpawnTest, SpawnedTaskIsNotCancelledWithItsCreator) {
    TaskHandle<void> inner;
    // Starts as true, so that a false at the end proves the inner body got past its sleep
    // uncancelled.
    bool innerCancelled = true;
    auto innerBody = [&]() -> Task<void> {
        co_await clock.sleep(2s);
        innerCancelled = isCancelled();
    };
    auto creator = [&]() -> Task<void> {
        inner = spawn(innerBody);
        co_await clock.sleep(5s);
    };
    auto outer = spawn(executor, creator);
    clock.advance(1s);
    // At 1 s this ends the creator's sleep four seconds early. The inner task keeps its own
    // deadline and ends at 2 s, after the next advance.
    outer.cancel();
    clock.advance(1s);
    EXPECT_TRUE(outer.isFinished());
    EXPECT_THROW(outer.get(), CancellationError);
    EXPECT_TRUE(inner.isFinished());
    EXPECT_FALSE(innerCancelled);
}

TEST_F(SpawnTest, ErrorsNobodyAwaitsGoToTheRootHandler) {
    auto failing = []() -> Task<void> {
        throw LoadError(500, "server");
        // Never reached, but it makes the lambda a coroutine. The throw then happens when the task
        // runs, not when the lambda is called.
        co_return;
    };
    auto cancelled = []() -> Task<void> {
        checkCancellation();
        co_return;
    };
    spawn(executor, failing);
    spawnDetached(executor, failing);
    auto quiet = spawn(executor, cancelled);
    // Cancelled before it starts, so its check throws CancellationError. That ending is not
    // reported, which leaves two errors and not three.
    quiet.cancel();
    executor.runUntilIdle();
    ASSERT_EQ(unhandled.size(), 2u);
    for (const auto& error : unhandled) {
        EXPECT_THROW(std::rethrow_exception(error), LoadError);
    }

    // An error delivered to an awaiting task is that task's to handle.
    unhandled.clear();
    auto handle = spawn(executor, failing);
    auto awaiter = [handle]() -> Task<int> {
        try {
            // Awaiting the handle counts as taking the error, so nothing is reported even when the
            // last handle goes.
            co_await handle.value();
        } catch (const LoadError& error) {
            co_return error.code;
        }
        co_return 0;
    };
    EXPECT_EQ(run(awaiter), 500);
    EXPECT_TRUE(unhandled.empty());

    // A handle kept for a while and dropped without a look: reported when the last copy goes.
    auto kept = spawn(executor, failing);
    // The task has failed, but while a handle remains somebody may still ask for the error, so it
    // is held back.
    executor.runUntilIdle();
    auto copy = kept;
    kept = TaskHandle<void>();
    EXPECT_TRUE(unhandled.empty());
    copy = TaskHandle<void>();
    EXPECT_EQ(unhandled.size(), 1u);
}

// An owner that keeps the handle of the task it started, while the task's body holds the owner.
struct HandleKeeper {
    // Closes a circle while the task is unfinished: the keeper holds the handle, the handle its
    // task, and the task's body the keeper.
    TaskHandle<int> task;
};

TEST_F(SpawnTest, EndedTaskLetsGoOfItsBodyWhileHandlesRemain) {
    auto keeper = std::make_shared<HandleKeeper>();
    const std::weak_ptr<HandleKeeper> watch = keeper;
    keeper->task = spawn(executor, [keeper]() -> Task<int> { co_return 1; });
    executor.runUntilIdle();
    // The result must outlast the body: the handle still gives 1 after the closure has been let
    // go.
    ASSERT_TRUE(keeper->task.isFinished());
    EXPECT_EQ(keeper->task.get(), 1);
    // Had the ended task kept its closure, the circle would keep the keeper alive and the weak
    // pointer would not expire.
    keeper.reset();
    EXPECT_TRUE(watch.expired());  // the body's capture was the last other reference
}

TEST_F(SpawnTest, ScopeCancelsWhatItStartedWhenDestroyed) {
    int cancelledCount = 0;
    auto sleeper = [&]() -> Task<void> {
        try {
            co_await clock.sleep(1h);
        } catch (const CancellationError&) {
            ++cancelledCount;
            throw;
        }
    };
    // Declared outside the block so that the tasks can still be looked at once the scope is
    // destroyed.
    TaskHandle<void> first;
    TaskHandle<void> second;
    {
        TaskScope scope(executor);
        first = scope.spawn(sleeper);
        second = scope.spawn(sleeper);
        // Both tasks must be asleep inside their try blocks before the scope ends, or the catch
        // that counts them would not be reached.
        executor.runUntilIdle();
        EXPECT_EQ(clock.sleeperCount(), 2u);
    }
    EXPECT_TRUE(first.isCancelled());
    EXPECT_TRUE(second.isCancelled());
    // Cancelled tasks end on their own at their next wake-up, not inside the destructor.
    EXPECT_EQ(cancelledCount, 0);
    executor.runUntilIdle();
    EXPECT_EQ(cancelledCount, 2);
    EXPECT_TRUE(first.isFinished());
}

TEST_F(SpawnTest, ExecutorTeardownDestroysTasksThatCanNoLongerResume) {
    // Counts the live locals of suspended tasks: the number falls only when a task's frame is
    // destroyed or its body ends.
    struct Alive {
        explicit Alive(int& count) : count(count) { ++count; }
        ~Alive() { --count; }
        int& count;
    };
    // Declared outside the block because the guards still write to it while the executor is torn
    // down.
    int alive = 0;
    {
        ManualExecutor local;
        ManualClock localClock(local);
        auto onClock = [&]() -> Task<void> {
            Alive guard(alive);
            co_await localClock.sleep(1h);
        };
        auto onContinuation = [&]() -> Task<void> {
            Alive guard(alive);
            // Drops the only continuation, so nothing can ever resume this task. Only the teardown
            // can free it.
            auto forget = [](Continuation<void>) {};
            co_await withContinuation(forget);
        };
        auto handle = spawn(local, onClock);
        spawn(local, onContinuation);
        local.runUntilIdle();
        EXPECT_EQ(alive, 2);
        EXPECT_FALSE(handle.isFinished());
    }
    // Neither task ran to its end, so the guards were destroyed along with the suspended frames.
    EXPECT_EQ(alive, 0);
}

}  // namespace
}  // namespace spawn_test
}  // namespace lorvane::async::testing
