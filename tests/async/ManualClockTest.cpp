// The manual clock: sleepers wake in deadline order, each at its deadline, never before.
#include "AsyncTestSupport.h"

namespace lorvane::async::testing {
namespace manual_clock_test {
namespace {

using ManualClockTest = AsyncTest;

struct Wake {
    std::string name;
    Instant at;
    // Lets whole lists of wakes be compared at once, both names and times.
    bool operator==(const Wake&) const = default;
};

TEST_F(ManualClockTest, SleepersWakeInDeadlineOrderAtTheirOwnDeadlinesAndNotBefore) {
    std::vector<Wake> wakes;
    auto sleeper = [&](std::string name, std::chrono::milliseconds delay) {
        // Name and delay are copied because the parameters are gone by the time the task runs. The
        // list is captured by reference, since it belongs to the test.
        return [&wakes, this, name, delay]() -> Task<void> {
            co_await clock.sleep(delay);
            wakes.push_back({name, clock.now()});
        };
    };
    struct Row {
        const char* name;
        std::chrono::milliseconds delay;
    };
    // Spawned out of deadline order, so the order of waking cannot come from the order of
    // spawning. b1 and b2 share a deadline and are expected in the order they were spawned.
    const Row rows[] = {{"c", 300ms}, {"a", 100ms}, {"b1", 200ms}, {"b2", 200ms}, {"d", 400ms}};
    for (const Row& row : rows) {
        spawn(executor, sleeper(row.name, row.delay));
    }
    // All five start to sleep at time 0, which makes each deadline equal to its delay.
    executor.runUntilIdle();
    EXPECT_EQ(clock.sleeperCount(), 5u);

    clock.advance(99ms);
    EXPECT_TRUE(wakes.empty());
    // One advance passes 100, 200 and 300 ms. Each task must see its own deadline as the current
    // time, not 350 ms.
    clock.advance(251ms);  // to 350 ms
    EXPECT_EQ(wakes, (std::vector<Wake>{{"a", at(100ms)}, {"b1", at(200ms)}, {"b2", at(200ms)}, {"c", at(300ms)}}));
    EXPECT_EQ(clock.now(), at(350ms));
    // Given an instant, advance() moves to that time and not by that amount: here 50 ms further.
    clock.advance(at(400ms));
    EXPECT_EQ(wakes.back(), (Wake{"d", at(400ms)}));
}

TEST_F(ManualClockTest, ASleeperThatSleepsAgainWakesWithinTheSameAdvance) {
    std::vector<Instant> ticks;
    auto ticker = [&]() -> Task<void> {
        for (int i = 0; i < 3; ++i) {
            co_await clock.sleep(400ms);
            ticks.push_back(clock.now());
        }
    };
    spawn(executor, ticker);
    // The sleeps end at 400 and 800 ms. The third starts at 800 ms and is due at 1200 ms, beyond
    // this advance.
    clock.advance(1s);
    EXPECT_EQ(ticks, (std::vector<Instant>{at(400ms), at(800ms)}));
    clock.advance(200ms);
    EXPECT_EQ(ticks.back(), at(1200ms));
}

TEST_F(ManualClockTest, DeadlineAlreadyPassedReturnsWithoutSleepingAndTimeNeverGoesBack) {
    clock.advance(1s);
    auto task = [&]() -> Task<void> {
        co_await clock.sleepUntil(at(500ms));
        co_await clock.sleep(0s);
        co_await clock.sleep(std::chrono::duration<double>(-1.0));
    };
    // run() expects the task to finish without any advance, so all three waits must return at
    // once: a past deadline, a zero delay and a negative one.
    run(task);
    EXPECT_EQ(clock.sleeperCount(), 0u);
    // A target before the current time is ignored.
    clock.advance(at(200ms));
    EXPECT_EQ(clock.now(), at(1s));
}

TEST_F(ManualClockTest, WithoutAnExecutorWokenTasksRunWhenTheTestRunsThem) {
    ManualClock bare;
    std::vector<Instant> seen;
    auto sleeper = [&](std::chrono::milliseconds delay) {
        return [&bare, &seen, delay]() -> Task<void> {
            co_await bare.sleep(delay);
            seen.push_back(bare.now());
        };
    };
    spawn(executor, sleeper(200ms));
    spawn(executor, sleeper(100ms));
    executor.runUntilIdle();
    // Without an executor to settle on, the clock goes straight to 1 s and only queues the two
    // woken tasks. Both therefore read 1 s, not their deadlines.
    bare.advance(1s);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(executor.pendingCount(), 2u);
    executor.runUntilIdle();
    EXPECT_EQ(seen, (std::vector<Instant>{at(1s), at(1s)}));
}

TEST_F(ManualClockTest, FractionalDurationsRoundUp) {
    // 1.5 ns becomes 2 ns, since rounding down would wake the task too early. The first advance
    // must also start the task before moving the time; otherwise the deadline would be 3 ns.
    auto task = [&]() -> Task<void> { co_await clock.sleep(std::chrono::duration<double>(0.0000000015)); };
    auto handle = spawn(executor, task);
    clock.advance(1ns);
    EXPECT_FALSE(handle.isFinished());
    clock.advance(1ns);
    EXPECT_TRUE(handle.isFinished());
}

}  // namespace
}  // namespace manual_clock_test
}  // namespace lorvane::async::testing
