// Costs of the runtime's two hot paths: awaiting a child task, and waking one sleeper among many.
#include <benchmark/benchmark.h>

#include <vector>

#include "LorvaneAsync/LorvaneAsync.h"

namespace lorvane::async {
namespace {

Task<int> trivialChild(int value) {
    co_return value + 1;
}

// One task awaits a child that finishes at once, over and over: frame allocation, entry by
// transfer, the way back and the value.
void awaitTrivialChild(benchmark::State& state) {
    ManualExecutor executor;
    auto body = [&state]() -> Task<void> {
        int value = 0;
        for (auto _ : state) {
            value = co_await trivialChild(value);
            benchmark::DoNotOptimize(value);
        }
    };
    spawn(executor, body);
    executor.runUntilIdle();
}
BENCHMARK(awaitTrivialChild);

// 100,000 tasks sleep one microsecond apart; each step advances the clock past exactly one
// deadline: that sleeper leaves the clock, is resumed through the executor and sleeps again at
// the back of the line, so the population stays at 100,000.
void wakeOneOfManySleepers(benchmark::State& state) {
    const int sleepers = static_cast<int>(state.range(0));
    const Duration step = std::chrono::microseconds(1);
    ManualExecutor executor;
    ManualClock clock(executor);
    std::vector<TaskHandle<void>> handles;
    handles.reserve(sleepers);
    for (int i = 0; i < sleepers; ++i) {
        auto sleeper = [&clock, i, sleepers, step]() -> Task<void> {
            Instant deadline = Instant() + step * (i + 1);
            for (;;) {
                co_await clock.sleepUntil(deadline);
                deadline += step * sleepers;
            }
        };
        handles.push_back(spawn(executor, sleeper));
    }
    executor.runUntilIdle();

    for (auto _ : state) {
        clock.advance(step);
    }
    state.counters["sleeping"] = static_cast<double>(clock.sleeperCount());

    for (const auto& handle : handles) {
        handle.cancel();
    }
    executor.runUntilIdle();
}
BENCHMARK(wakeOneOfManySleepers)->Arg(100000);

}  // namespace
}  // namespace lorvane::async
