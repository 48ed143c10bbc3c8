// Encoding and decoding a large user snapshot to and from JSON text, each beside its floor in the
// same run: nlohmann's own dump of the same document's tree, and its own parse of the same text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "../Timing.h"
#include "LargeSnapshot.h"

namespace lorvane {
namespace {

using bench::median;

// The thread's own CPU time, so that other work on a shared machine weighs on neither side.
double threadMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Runs `measured` and `floor` alternately, so load on the machine hits both alike, and reports the
// median CPU time of each and their ratio.
template <class Measured, class Floor>
void compareWithFloor(benchmark::State& state, Measured measured, Floor floor) {
    std::vector<double> measuredTimes;
    std::vector<double> floorTimes;
    for (auto _ : state) {
        const double start = threadMilliseconds();
        measured();
        const double middle = threadMilliseconds();
        floor();
        const double end = threadMilliseconds();
        measuredTimes.push_back(middle - start);
        floorTimes.push_back(end - middle);
    }
    const double measuredMedian = median(measuredTimes);
    const double floorMedian = median(floorTimes);
    state.counters["ms"] = measuredMedian;
    state.counters["floor_ms"] = floorMedian;
    state.counters["ratio"] = measuredMedian / floorMedian;
}

// Goal: within 2x of the floor.
void BM_UserSnapshotEncodeVsDump(benchmark::State& state) {
    const UserSnapshot snapshot = bench::largeSnapshot();
    const json::Json tree = json::Json::parse(json::encodeText(snapshot));
    std::size_t bytes = 0;
    compareWithFloor(
        state,
        [&] {
            std::string text = json::encodeText(snapshot);
            bytes = text.size();
            benchmark::DoNotOptimize(text);
        },
        [&] {
            std::string text = tree.dump();
            benchmark::DoNotOptimize(text);
        });
    state.counters["textBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_UserSnapshotEncodeVsDump)->Unit(benchmark::kMillisecond)->Iterations(9);

// Goal: within 1.2x of the floor.
void BM_UserSnapshotDecodeVsParse(benchmark::State& state) {
    const std::string text = json::encodeText(bench::largeSnapshot());
    compareWithFloor(
        state,
        [&] {
            UserSnapshot decoded = json::decodeText<UserSnapshot>(text);
            benchmark::DoNotOptimize(decoded);
        },
        [&] {
            json::Json tree = json::Json::parse(text);
            benchmark::DoNotOptimize(tree);
        });
    state.counters["textBytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_UserSnapshotDecodeVsParse)->Unit(benchmark::kMillisecond)->Iterations(9);

}  // namespace
}  // namespace lorvane
