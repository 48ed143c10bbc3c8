// The artwork request limiter: three slots, waiters served first come first served, and no slot
// taken or lost by a cancelled waiter, also at the moment of hand-over.
#include <string>
#include <vector>

#include "AccessTestSupport.h"
#include "LorvaneCore/access/ArtworkRequestLimiter.h"

namespace lorvane::testing {
namespace artwork_request_limiter_test {
namespace {

class ArtworkRequestLimiterTest : public AccessTest {
protected:
    // A lookup that notes when it got its slot and keeps it until the test releases it.
    async::TaskHandle<void> lookup(std::string name) {
        auto body = [this, name]() -> Task<void> {
            co_await limiter.acquire();
            granted.push_back(name);
        };
        return async::spawn(executor, body);
    }

    ArtworkRequestLimiter limiter{executor};
    std::vector<std::string> granted;
};

TEST_F(ArtworkRequestLimiterTest, SlotsGoToWaitersInArrivalOrder) {
    lookup("a");
    lookup("b");
    lookup("c");
    lookup("d");
    lookup("e");
    executor.runUntilIdle();
    EXPECT_EQ(granted, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(limiter.active(), 3);
    EXPECT_EQ(limiter.waiterCount(), 2u);

    limiter.release();
    executor.runUntilIdle();
    EXPECT_EQ(granted.back(), "d");
    EXPECT_EQ(limiter.waiterCount(), 1u);  // e keeps waiting
    EXPECT_EQ(limiter.active(), 3);

    for (int i = 0; i < 5; ++i) {
        limiter.release();
    }
    executor.runUntilIdle();
    EXPECT_EQ(granted.back(), "e");
    EXPECT_EQ(limiter.active(), 0);  // never below zero
}

TEST_F(ArtworkRequestLimiterTest, AWaiterCancelledWhileWaitingLeavesTheLine) {
    for (const char* name : {"a", "b", "c"}) {
        lookup(name);
    }
    auto cancelled = lookup("d");
    lookup("e");
    executor.runUntilIdle();
    cancelled.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(cancelled));
    EXPECT_EQ(limiter.waiterCount(), 1u);
    EXPECT_EQ(limiter.active(), 3);
    limiter.release();
    executor.runUntilIdle();
    EXPECT_EQ(granted.back(), "e");
}

TEST_F(ArtworkRequestLimiterTest, AWaiterCancelledAsItIsHandedASlotPassesTheSlotOn) {
    for (const char* name : {"a", "b", "c"}) {
        lookup(name);
    }
    auto cancelled = lookup("d");
    lookup("e");
    executor.runUntilIdle();
    limiter.release();   // hands the slot to d, whose task has not run yet
    cancelled.cancel();  // its cancellation arrives at the same moment
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(cancelled));
    EXPECT_EQ(granted.back(), "e");
    EXPECT_EQ(limiter.active(), 3);
    EXPECT_EQ(limiter.waiterCount(), 0u);

    auto alone = lookup("f");
    executor.runUntilIdle();
    EXPECT_EQ(limiter.waiterCount(), 1u);
    limiter.release();
    alone.cancel();  // with nobody behind it, the slot goes back to the pool
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(alone));
    EXPECT_EQ(limiter.active(), 2);
}

TEST_F(ArtworkRequestLimiterTest, ATaskCancelledBeforeAskingTakesNoSlot) {
    auto early = lookup("a");
    early.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(early));
    EXPECT_EQ(limiter.active(), 0);
    EXPECT_TRUE(granted.empty());
}

TEST_F(ArtworkRequestLimiterTest, WaitersEndCancelledWhenTheLimiterGoes) {
    auto doomed = std::make_unique<ArtworkRequestLimiter>(executor, 1);
    auto body = [&doomed]() -> Task<void> { co_await doomed->acquire(); };
    auto first = async::spawn(executor, body);
    auto second = async::spawn(executor, body);
    executor.runUntilIdle();
    EXPECT_TRUE(first.isFinished());
    EXPECT_EQ(doomed->waiterCount(), 1u);
    doomed.reset();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(second));
}

}  // namespace
}  // namespace artwork_request_limiter_test
}  // namespace lorvane::testing
