// The interactive retry loop under the manual clock: which failures are tried again, when, what
// is logged, and how a cancellation or an invalidated generation ends it.
#include <deque>
#include <functional>
#include <vector>

#include "AccessTestSupport.h"
#include "LorvaneCore/access/LibraryGatewayHTTPError.h"

namespace lorvane::testing {
namespace read_retrying_test {
namespace {

class ReadRetryingTest : public AccessTest {
protected:
    // A read that fails with the scripted errors in turn, then answers 42; each try notes its
    // instant, and takes `duration` of clock time before it answers or fails.
    std::function<Task<int>()> scriptedRead(std::chrono::milliseconds duration = 0ms) {
        return [this, duration]() -> Task<int> {
            tries.push_back(clock.now());
            if (duration > 0ms) {
                co_await clock.sleep(duration);
            }
            if (!failures.empty()) {
                const std::exception_ptr next = failures.front();
                failures.pop_front();
                std::rethrow_exception(next);
            }
            co_return 42;
        };
    }

    async::TaskHandle<int> start(std::function<Task<int>()> read) {
        auto body = [this, read]() -> Task<int> {
            std::function<UUID()> currentGeneration = [this] { return generation; };
            co_return co_await traffic.readRetrying(currentGeneration, read);
        };
        return async::spawn(executor, body);
    }

    template <class E>
    void fail(E error) {
        failures.push_back(std::make_exception_ptr(std::move(error)));
    }

    std::vector<std::string> logLines() const { return sink->messages(); }

    std::deque<std::exception_ptr> failures;
    std::vector<Instant> tries;
    UUID generation = UUID::random();
};

TEST_F(ReadRetryingTest, ARateLimitWithRetryAfterIsAskedAgainAfterThatWait) {
    fail(refusal(429, "3"));
    auto handle = start(scriptedRead());
    clock.advance(2999ms);
    EXPECT_EQ(tries, std::vector<Instant>{at(0s)});
    clock.advance(1ms);
    EXPECT_EQ(handle.get(), 42);
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s), at(3s)}));
    EXPECT_EQ(logLines(), std::vector<std::string>{"Read failed, asking again: attempt=1 wait=3s"});
    EXPECT_EQ(sink->entries().front().level, LogLevel::notice);
    EXPECT_EQ(traffic.startedRequests(), 0);  // never paced
}

TEST_F(ReadRetryingTest, FailuresThatAreNotWorthRepeatingReachTheCallerAtOnce) {
    const std::exception_ptr errors[] = {
        std::make_exception_ptr(refusal(503, "30")),
        std::make_exception_ptr(refusal(404)),
        std::make_exception_ptr(refusal(401)),
        std::make_exception_ptr(LibraryGatewayHTTPError::unreadable()),
        std::make_exception_ptr(URLError(URLError::Case::notConnectedToInternet)),
        std::make_exception_ptr(async::CancellationError()),
    };
    for (const auto& error : errors) {
        tries.clear();
        failures = {error};
        auto handle = start(scriptedRead());
        executor.runUntilIdle();
        ASSERT_TRUE(handle.isFinished());
        try {
            handle.get();
            ADD_FAILURE() << "the read answered";
        } catch (...) {
            EXPECT_EQ(std::current_exception(), error);  // the read's own error, unchanged
        }
        EXPECT_EQ(tries.size(), 1u);
    }
    EXPECT_TRUE(logLines().empty());
}

TEST_F(ReadRetryingTest, ATimedOutConnectionIsTriedThreeTimesThenItsLastErrorIsThrown) {
    for (int i = 0; i < 3; ++i) {
        fail(URLError(URLError::Case::timedOut));
    }
    auto handle = start(scriptedRead());
    clock.advance(10s);
    EXPECT_EQ(tries, (std::vector<Instant>{at(0s), at(1s), at(3s)}));
    EXPECT_THROW(handle.get(), URLError);
    EXPECT_EQ(logLines(), (std::vector<std::string>{"Read failed, asking again: attempt=1 wait=1s",
                                                    "Read failed, asking again: attempt=2 wait=2s"}));
}

TEST_F(ReadRetryingTest, NoRetryWhenTheWaitWouldOverrunTheBudget) {
    fail(refusal(500));
    auto handle = start(scriptedRead(9500ms));
    clock.advance(20s);
    EXPECT_EQ(tries.size(), 1u);
    EXPECT_THROW(handle.get(), MusicDataRequestError);
}

TEST_F(ReadRetryingTest, ANewGenerationDuringTheWaitEndsTheReadWithCancellation) {
    fail(refusal(503));
    auto handle = start(scriptedRead());
    executor.runUntilIdle();
    generation = UUID::random();  // the storefront changed: cached results were invalidated
    clock.advance(5s);
    EXPECT_TRUE(endedCancelled(handle));
    EXPECT_EQ(tries.size(), 1u);
}

TEST_F(ReadRetryingTest, CancellationDuringTheWaitEndsTheReadWithoutAnotherTry) {
    fail(refusal(429));
    auto handle = start(scriptedRead());
    executor.runUntilIdle();
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_TRUE(endedCancelled(handle));
    clock.advance(5s);
    EXPECT_EQ(tries.size(), 1u);
}

}  // namespace
}  // namespace read_retrying_test
}  // namespace lorvane::testing
