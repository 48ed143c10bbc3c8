// The library's song index over the rich 50,000-song library: building it, which a page that
// opens an artist or a history entry waits for once per library, and the questions it answers.
#include <benchmark/benchmark.h>

#include "LargeSnapshot.h"
#include "LorvaneCore/library/LibrarySongIndex.h"

namespace lorvane {
namespace {

using namespace bench;

const UserSnapshot& rich() {
    static const UserSnapshot snapshot = largeSnapshot();
    return snapshot;
}

void BM_LibrarySongIndexBuild(benchmark::State& state) {
    const SharedList<Track>& library = rich().library;
    for (auto _ : state) benchmark::DoNotOptimize(LibrarySongIndex(library));
}
BENCHMARK(BM_LibrarySongIndexBuild)->Unit(benchmark::kMillisecond);

// One song found by its id, for every song of the library.
void BM_LibrarySongIndexFindEverySong(benchmark::State& state) {
    const SharedList<Track>& library = rich().library;
    const LibrarySongIndex index(library);
    for (auto _ : state) {
        for (const Track& track : library) benchmark::DoNotOptimize(index.find(track.id));
    }
}
BENCHMARK(BM_LibrarySongIndexFindEverySong)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
