// The capability stream: one value per subscription update, its end, and the account's updates
// left as soon as the consumer goes.
#include <gtest/gtest.h>

#include "Lorvane/access/SubscriptionCapabilityUpdates.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "support/FakeMusicAccount.h"

namespace lorvane {
namespace subscription_capability_updates_test {
namespace {

using async::AsyncStreamTermination;
using testing::FakeMusicAccount;

// A type of its own, so the consumer can tell the account's error from cancellation.
struct AccountFailure : std::exception {};

// The tests publish through the fake account and step the executor by hand, so each decides
// exactly what has run before its next action. A consumer leaves its results in values and ending.
class SubscriptionCapabilityUpdatesTest : public ::testing::Test {
protected:
    // Reads the stream to its end, noting each value and how the reading ended.
    async::TaskHandle<void> consume(async::AsyncStream<bool>& stream) {
        // The stream is captured by reference, so it must outlive the reading task.
        auto read = [this, &stream]() -> async::Task<void> {
            try {
                // The condition tests the optional, not the bool inside: a false capability is a
                // value like any other, and only an empty optional ends the loop.
                while (std::optional<bool> value = co_await stream.next()) {
                    values.push_back(*value);
                }
                ending = "end";
            } catch (const async::CancellationError&) {
                ending = "cancelled";
            } catch (const AccountFailure&) {
                ending = "failure";
            }
        };
        return async::spawn(executor, read);
    }

    async::ManualExecutor executor;
    FakeMusicAccount account;
    std::vector<bool> values;
    // Stays empty while a consumer is still reading.
    std::string ending;
};

TEST_F(SubscriptionCapabilityUpdatesTest, YieldsEachUpdatesCapabilityInOrderAndEndsWithTheUpdates) {
    async::AsyncStream<bool> stream = subscriptionCapabilityUpdates(account, executor);
    auto consuming = consume(stream);
    // Lets the stream subscribe before anything is published.
    executor.runUntilIdle();
    ASSERT_EQ(account.openUpdateStreams(), 1);

    // Two updates are published before the executor runs again, so both must be kept in order and
    // neither may replace the other.
    account.publish({true});
    account.publish({false});
    executor.runUntilIdle();
    // The last value and the end arrive together; the value must still come out first.
    account.publish({true});
    account.finishUpdates();
    executor.runUntilIdle();

    EXPECT_TRUE(consuming.isFinished());
    EXPECT_EQ(values, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(ending, "end");
}

TEST_F(SubscriptionCapabilityUpdatesTest, FailingUpdatesEndTheStreamWithTheirError) {
    async::AsyncStream<bool> stream = subscriptionCapabilityUpdates(account, executor);
    auto consuming = consume(stream);
    executor.runUntilIdle();
    account.publish({false});
    // The false published just before the error is still delivered ahead of it.
    account.finishUpdates(std::make_exception_ptr(AccountFailure()));
    executor.runUntilIdle();
    EXPECT_EQ(values, std::vector<bool>{false});
    EXPECT_EQ(ending, "failure");
}

TEST_F(SubscriptionCapabilityUpdatesTest, TheConsumerLeavingStopsTheReadingOfTheAccountsUpdates) {
    {
        SCOPED_TRACE("consumer cancelled");
        async::AsyncStream<bool> stream = subscriptionCapabilityUpdates(account, executor);
        auto consuming = consume(stream);
        executor.runUntilIdle();
        account.publish({true});
        executor.runUntilIdle();
        // The value has been taken by now, so the cancellation meets a consumer waiting for the
        // next one.
        consuming.cancel();
        executor.runUntilIdle();
        EXPECT_EQ(ending, "cancelled");
        EXPECT_EQ(values, std::vector<bool>{true});
        EXPECT_EQ(account.openUpdateStreams(), 0);
        EXPECT_EQ(account.updateTerminations, std::vector<AsyncStreamTermination>{AsyncStreamTermination::cancelled});
    }
    {
        SCOPED_TRACE("stream dropped");
        // Held in an optional so that reset() can destroy the stream at a chosen moment. Nobody
        // reads it, yet the subscription opens as soon as the executor runs.
        std::optional<async::AsyncStream<bool>> stream = subscriptionCapabilityUpdates(account, executor);
        executor.runUntilIdle();
        EXPECT_EQ(account.openUpdateStreams(), 1);
        stream.reset();
        executor.runUntilIdle();
        EXPECT_EQ(account.openUpdateStreams(), 0);
        // The account keeps its terminations across the blocks: one from the cancelled consumer,
        // one from this drop.
        EXPECT_EQ(account.updateTerminations.size(), 2u);
    }
    {
        SCOPED_TRACE("stream dropped before its task started");
        // The discarded result is destroyed at the end of this statement, before the executor has
        // run anything.
        subscriptionCapabilityUpdates(account, executor);
        executor.runUntilIdle();
        EXPECT_EQ(account.openUpdateStreams(), 0);
        EXPECT_EQ(account.updateTerminations.size(), 2u);  // it never subscribed
    }
    account.publish({false});  // nobody is left to hear it
    executor.runUntilIdle();
    // The late update must leave no work queued behind it.
    EXPECT_EQ(executor.pendingCount(), 0u);
}

}  // namespace
}  // namespace subscription_capability_updates_test
}  // namespace lorvane
