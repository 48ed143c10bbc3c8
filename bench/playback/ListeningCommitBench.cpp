// The history's artwork repair that every listening commit runs, on the large user (50,000
// library songs, 10,000 sessions, 5,000 preferences): through the library index a recorder keeps
// while the library stays the same list, and with the index built for the one commit, as a
// commit paid when it walked the whole library.
#include <benchmark/benchmark.h>

#include "../storage/LargeUser.h"
#include "LorvaneCore/library/LibrarySongIndex.h"
#include "Lorvane/playback/ListeningRecorder.h"

namespace lorvane {
namespace {

void BM_ListeningCommitArtwork_KeptIndex(benchmark::State& state) {
    const UserSnapshot& large = bench::large();
    const LibrarySongIndex index(large.library);
    for (auto _ : state) {
        UserSnapshot repaired = ListeningRecorder::collectArtworkSources(large, index, {});
        benchmark::DoNotOptimize(repaired.history.size());
    }
}
BENCHMARK(BM_ListeningCommitArtwork_KeptIndex)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ListeningCommitArtwork_IndexPerCommit(benchmark::State& state) {
    const UserSnapshot& large = bench::large();
    for (auto _ : state) {
        UserSnapshot repaired = ListeningRecorder::collectArtworkSources(large, {});
        benchmark::DoNotOptimize(repaired.history.size());
    }
}
BENCHMARK(BM_ListeningCommitArtwork_IndexPerCommit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace lorvane
