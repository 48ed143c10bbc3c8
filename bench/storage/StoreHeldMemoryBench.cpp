// What the local store keeps in the heap for a rich user (50,000 and 200,000 songs): the loaded
// snapshot, and beside it what the store holds for its later saves (the decoded cloud journal, its
// stored layout and the capture's keys). Counted as the allocator's bytes in use, so freed pages
// and the machine's load do not enter the figures.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdint>
#include <memory>

#include "Lorvane/storage/LocalStore.h"
#include "LargeUser.h"
#include "RichStore.h"

namespace lorvane {
namespace {

using namespace bench;

std::int64_t heapInUse() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

void BM_StoreHeldMemory(benchmark::State& state) {
    Folder folder;
    const int songs = static_cast<int>(state.range(0));
    LocalStore(LocalStore::Location::folder(folder.path())).save(richSnapshot(songs));
    std::int64_t snapshot = 0;
    std::int64_t heldForSaves = 0;
    for (auto _ : state) {
        const std::int64_t before = heapInUse();
        auto store = std::make_unique<LocalStore>(LocalStore::Location::folder(folder.path()));
        const std::shared_ptr<const UserSnapshot> loaded = store->loadShared();
        const std::int64_t afterLoad = heapInUse();
        store->prepareForSaves();
        heldForSaves = heapInUse() - afterLoad;
        snapshot = afterLoad - before;
        benchmark::DoNotOptimize(loaded.get());
    }
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["snapshot_MiB"] = double(snapshot) / MiB;
    state.counters["held_for_saves_MiB"] = double(heldForSaves) / MiB;
    state.counters["held_ratio"] = double(heldForSaves) / double(snapshot);
}
BENCHMARK(BM_StoreHeldMemory)->Arg(richSongs)->Arg(collectorSongs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lorvane
