// Task groups: results in completion order, cancellation of the rest, the end waits for children.
#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace task_group_test {
namespace {

using TaskGroupTest = AsyncTest;

// The functions child() gives out capture this, so a Sleepers object must outlive every child made
// from it. Each test declares it ahead of the body and the task handle, which are therefore
// destroyed first.
class Sleepers {
public:
    explicit Sleepers(ManualClock& clock) : clock_(clock) {}

    // A child that sleeps, then gives its name; it notes whether it was cancelled.
    std::function<Task<std::string>()> child(std::string name, std::chrono::milliseconds delay) {
        // The name is captured by value because the task runs after child() has returned. Captures
        // live in the closure and not in the coroutine frame, so the function object has to stay
        // alive until its task ends.
        return [this, name, delay]() -> Task<std::string> {
            try {
                co_await clock_.sleep(delay);
            } catch (const CancellationError&) {
                cancelled.push_back(name);
                // Rethrown so that the child still ends as cancelled. Without this, control would
                // fall through to co_return and the group would receive a name as if the sleep had
                // run out.
                throw;
            }
            co_return name;
        };
    }

    // Filled in the order in which the children meet their cancellation, and the tests compare
    // that order too.
    std::vector<std::string> cancelled;

private:
    ManualClock& clock_;
};

TEST_F(TaskGroupTest, ResultsComeInCompletionOrderAndTheRestIsCancelled) {
    Sleepers sleepers(clock);
    std::vector<std::string> results;
    auto body = [&](TaskGroup<std::string>& group) -> Task<void> {
        group.addTask(sleepers.child("slow", 300ms));
        group.addTask(sleepers.child("fast", 100ms));
        group.addTask(sleepers.child("middle", 200ms));
        group.addTask(sleepers.child("never", 900ms));
        // Three of the four children are asked for, so the result of next() holds a value each
        // time and may be dereferenced. The waits end at 100, 200 and 300 ms, whatever the order
        // of addTask.
        for (int i = 0; i < 3; ++i) {
            results.push_back(*co_await group.next());
        }
        group.cancelAll();
    };
    auto task = [&]() -> Task<void> { co_await withTaskGroup<std::string>(body); };
    auto handle = spawn(executor, task);
    // Passes the ends at 100 and 200 ms but not the one at 300 ms, so the third next() is still
    // waiting. There is no runUntilIdle() before it: the expectations rely on advance() letting
    // the spawned task start and its children fall asleep at time zero.
    clock.advance(250ms);
    EXPECT_EQ(results, (std::vector<std::string>{"fast", "middle"}));
    // 250 + 50 = 300 ms: "slow" ends, the loop is done and cancelAll() reaches "never" 600 ms
    // before its own end.
    clock.advance(50ms);
    EXPECT_EQ(results, (std::vector<std::string>{"fast", "middle", "slow"}));
    EXPECT_EQ(sleepers.cancelled, std::vector<std::string>{"never"});
    EXPECT_TRUE(handle.isFinished());
    // A cancelled sleep leaves the clock at once instead of staying registered until 900 ms.
    EXPECT_EQ(clock.sleeperCount(), 0u);
}

TEST_F(TaskGroupTest, EndWaitsForChildrenNobodyAskedFor) {
    Sleepers sleepers(clock);
    auto body = [&](TaskGroup<std::string>& group) -> Task<int> {
        group.addTask(sleepers.child("a", 100ms));
        group.addTask(sleepers.child("b", 200ms));
        // The body is over at once, yet its value is held back until the last child ends at 200
        // ms.
        co_return 9;
    };
    auto task = [&]() -> Task<int> { co_return co_await withTaskGroup<std::string>(body); };
    auto handle = spawn(executor, task);
    // At 150 ms "a" has ended and "b" has not, so one remaining child is enough to keep the group
    // open.
    clock.advance(150ms);
    EXPECT_FALSE(handle.isFinished());
    clock.advance(50ms);
    EXPECT_EQ(handle.get(), 9);
    // Leaving the body normally waits for unread children; it does not cancel them.
    EXPECT_TRUE(sleepers.cancelled.empty());
}

TEST_F(TaskGroupTest, ChildErrorComesThroughNextAndABodyErrorCancelsTheRest) {
    Sleepers sleepers(clock);
    auto failing = [this]() -> Task<std::string> {
        co_await clock.sleep(100ms);
        throw LoadError(404, "missing");
    };
    auto body = [&](TaskGroup<std::string>& group) -> Task<void> {
        group.addTask(failing);
        group.addTask(sleepers.child("other", 1s));
        // Rethrows the child's LoadError at 100 ms. Nothing in the body catches it, so it leaves
        // the body, and that exit is what cancels "other".
        co_await group.next();
    };
    auto task = [&]() -> Task<int> {
        try {
            co_await withTaskGroup<std::string>(body);
        } catch (const LoadError& error) {
            co_return error.code;
        }
        co_return 0;
    };
    auto handle = spawn(executor, task);
    // The clock stops at 100 ms, far from the 1 s of "other": the task can finish only because
    // that child is cancelled and not waited out.
    clock.advance(100ms);
    EXPECT_EQ(handle.get(), 404);
    EXPECT_EQ(sleepers.cancelled, std::vector<std::string>{"other"});
    // An error handed over by next() counts as delivered, so it must not be reported a second time
    // to the root handler.
    EXPECT_TRUE(unhandled.empty());
}

TEST_F(TaskGroupTest, ErrorsOfChildrenNobodyAskedForGoToTheRootHandler) {
    Sleepers sleepers(clock);
    auto failing = [this]() -> Task<std::string> {
        co_await clock.sleep(100ms);
        throw LoadError(500, "unread");
    };
    auto body = [&](TaskGroup<std::string>& group) -> Task<void> {
        group.addTask(failing);
        group.addTask(sleepers.child("cancelled", 1s));
        group.addTask(sleepers.child("fine", 50ms));
        // The body never calls next(). By 200 ms "fine" has ended at 50 ms, the failing child has
        // thrown at 100 ms, and only "cancelled" is still asleep for cancelAll() to reach.
        co_await clock.sleep(200ms);
        group.cancelAll();
    };
    auto task = [&]() -> Task<void> { co_await withTaskGroup<std::string>(body); };
    auto handle = spawn(executor, task);
    clock.advance(200ms);
    ASSERT_TRUE(handle.isFinished());
    // An unread child error goes to the handler alone; the group and its task still end normally.
    EXPECT_NO_THROW(handle.get());
    EXPECT_EQ(sleepers.cancelled, std::vector<std::string>{"cancelled"});
    ASSERT_EQ(unhandled.size(), 1u);  // cancellation is no error
    EXPECT_THROW(std::rethrow_exception(unhandled.front()), LoadError);
}

TEST_F(TaskGroupTest, CancellingTheParentCancelsTheChildren) {
    Sleepers sleepers(clock);
    auto body = [&](TaskGroup<std::string>& group) -> Task<void> {
        group.addTask(sleepers.child("one", 1s));
        group.addTask(sleepers.child("two", 2s));
        // An empty result, meaning no child is left, would end this loop. Here it is left by the
        // CancellationError that handle.get() rethrows below.
        while (co_await group.next()) {
        }
    };
    auto task = [&]() -> Task<void> { co_await withTaskGroup<std::string>(body); };
    auto handle = spawn(executor, task);
    // Brings both children into their sleeps first, so that the cancellation has to travel from
    // the parent to tasks already waiting on the clock.
    executor.runUntilIdle();
    handle.cancel();
    // Checked before the executor runs again: both sleeps are taken off the clock within cancel()
    // itself.
    EXPECT_EQ(clock.sleeperCount(), 0u);
    executor.runUntilIdle();
    EXPECT_EQ(sleepers.cancelled, (std::vector<std::string>{"one", "two"}));
    EXPECT_THROW(handle.get(), CancellationError);
}

TEST_F(TaskGroupTest, EmptyGroupAndVoidChildren) {
    int ran = 0;
    auto child = [&]() -> Task<void> {
        ++ran;
        co_return;
    };
    auto body = [&](TaskGroup<void>& group) -> Task<int> {
        int finished = 0;
        // With no children there is nothing to wait for, so next() gives an empty result instead
        // of suspending forever.
        EXPECT_FALSE(co_await group.next());
        group.addTask(child);
        group.addTask(child);
        EXPECT_EQ(ran, 0);  // children start from the executor, not inside addTask
        // For void children the result only tells whether one finished: true twice, then false,
        // which makes finished 2.
        while (co_await group.next()) {
            ++finished;
        }
        EXPECT_TRUE(group.isEmpty());
        co_return finished;
    };
    auto task = [&]() -> Task<int> { co_return co_await withTaskGroup<void>(body); };
    EXPECT_EQ(run(task), 2);
    EXPECT_EQ(ran, 2);
}

TEST_F(TaskGroupTest, ChildAddedAfterCancelAllStartsCancelled) {
    Sleepers sleepers(clock);
    auto body = [&](TaskGroup<std::string>& group) -> Task<void> {
        // The group remembers the cancellation although it has no child yet, and applies it to
        // those added later.
        group.cancelAll();
        group.addTask(sleepers.child("late", 1s));
        // The child's error is caught here, inside the body, so the task ends normally and run()
        // does not throw. The child's code does run: "late" is noted by its own catch block.
        EXPECT_THROW(co_await group.next(), CancellationError);
    };
    auto task = [&]() -> Task<void> { co_await withTaskGroup<std::string>(body); };
    run(task);
    EXPECT_EQ(sleepers.cancelled, std::vector<std::string>{"late"});
}

}  // namespace
}  // namespace task_group_test
}  // namespace lorvane::async::testing
