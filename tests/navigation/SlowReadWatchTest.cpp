// The slow-read timer on the manual clock.
#include "Lorvane/navigation/SlowReadWatch.h"
#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace slow_read_watch_test {
namespace {

// Starts, restarts and cancels a one-shot timer and counts its callbacks. A start replaces the
// wait before it, and the wait can be swapped for one that ends at once or fails.
class SlowReadWatchTest : public NavigationTest {
protected:
    SlowReadWatch watch{executor, clock};
    int calls = 0;
    std::function<void()> callback = [this] { ++calls; };
};

TEST_F(SlowReadWatchTest, CallsBackOnceFourSecondsAfterTheLatestStart) {
    watch.start(callback);
    advance(3s);
    watch.start(callback);
    // The first start would have fired 1 s into this stretch; the full 4 s count from the second.
    advance(3999ms);
    EXPECT_EQ(calls, 0);
    advance(1ms);
    EXPECT_EQ(calls, 1);
    advance(10s);
    EXPECT_EQ(calls, 1);
}

TEST_F(SlowReadWatchTest, ACancelledWatchNeverCallsBackAndALaterStartWaitsInFull) {
    watch.start(callback);
    advance(2s);
    watch.cancel();
    advance(5s);
    EXPECT_EQ(calls, 0);
    watch.start(callback);
    advance(3s);
    EXPECT_EQ(calls, 0);
    advance(1s);
    EXPECT_EQ(calls, 1);
}

TEST_F(SlowReadWatchTest, AnInstantWaitCallsBackWhenTheExecutorIsFreeAndAFailedWaitNever) {
    watch.wait = []() -> async::Task<void> { co_return; };
    watch.start(callback);
    // Even an instant wait does not call back from inside start, so the caller can still cancel.
    EXPECT_EQ(calls, 0);
    executor.runUntilIdle();
    EXPECT_EQ(calls, 1);
    watch.start(callback);
    watch.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(calls, 1);

    watch.wait = []() -> async::Task<void> {
        throw ReadFailure();
        // The unreached co_return makes this lambda a coroutine, so the exception is raised inside
        // the awaited task and not by the call that creates it.
        co_return;
    };
    watch.start(callback);
    executor.runUntilIdle();
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace slow_read_watch_test
}  // namespace lorvane::testing
