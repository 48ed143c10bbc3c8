// The catalog service's caches: a memory hit through the read road against a bare hash-map
// lookup, loading a full cache file against parsing its bytes, and storing into a full cache.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unordered_map>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/StreamLogSink.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicService.h"

namespace lorvane {
namespace {

// Builds a page of songs whose ids run upwards from 930000000, so they are unique within a page
// but repeat between pages; the tag only changes the titles. For i = 24 the id is 930000024 and
// the track number 24 % 20 + 1 = 5.
CatalogResults pageOf(std::size_t tracks, const std::string& tag) {
    CatalogResults results;
    for (std::size_t i = 0; i < tracks; ++i) {
        results.tracks.push_back(Track(Track::Parts{
            .id = ResourceID{std::to_string(930000000 + i), ResourceKind::song, ResourceOrigin::catalog},
            .title = "Song title " + std::to_string(i) + " " + tag,
            .artist = "Artist name",
            .album = "Album title",
            .duration = 215.5,
            .artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/Music/v4/ab/cd/ef/" + std::to_string(i) + "/240x240bb.jpg"),
            .isrc = "USRC1" + std::to_string(7000000 + i),
            .catalogID = std::nullopt,
            .trackNumber = std::int64_t(i % 20 + 1),
            .discNumber = 1,
            .creditedArtists = std::nullopt,
            .libraryArtistCreditsCheckedAt = std::nullopt}));
    }
    return results;
}

// mkdtemp overwrites the six X characters in place, so the string returned is the name of the
// folder really created. The caller removes the folder; a failure ends the program.
std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lorvane-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// The members are built in the order they are declared and several take references to earlier
// ones: the clock needs the executor, traffic needs both, and the service comes last because it
// uses nearly all of them. Reordering them would hand out objects that are not yet constructed.
struct Road {
    async::ManualExecutor executor;
    async::ManualClock clock;
    ManualWallClock wallClock{Date(800000000)};
    AppleTraffic traffic{clock, executor, importLogger(std::make_shared<StreamLogSink>(std::cerr))};
    platform::DemoMusicDataClient client;
    platform::DemoMusicService music{client};
    platform::DemoMusicAccount account;
    MusicCatalogService service{music, account, traffic, wallClock, executor, std::nullopt, [] { return std::string("en_US"); }};
};

// The first read fills the cache and the timed ones find the page there: the wall clock stands
// still in this benchmark, so the lifetime of 300 cannot run out however many passes are made.
void MemoryHitThroughRead(benchmark::State& state) {
    Road road;
    const CatalogResults page = pageOf(25, "hit");
    MusicCatalogService::Load load = [page]() -> async::Task<CatalogResults> { co_return page; };
    MusicCatalogService::Lifetime lifetime = [](const CatalogResults&) { return 300.0; };
    const auto read = [&] {
        // Spawning the task, draining the executor and taking the value are part of each timed
        // read. The captures by reference hold because the task ends before this lambda returns.
        auto handle = async::spawn(road.executor, [&]() -> async::Task<std::size_t> {
            co_return (co_await road.service.read("search:rain:0", lifetime, load)).tracks.size();
        });
        road.executor.runUntilIdle();
        return handle.get();
    };
    // Untimed: this is the miss that runs load.
    read();
    for (auto _ : state) benchmark::DoNotOptimize(read());
}
BENCHMARK(MemoryHitThroughRead);

// The floor for the benchmark above: 31 filler entries plus the wanted one make 32, and the key is
// built beforehand, so only hashing, comparing and reaching the value are timed.
void BareHashMapLookup(benchmark::State& state) {
    std::unordered_map<std::string, CacheEntry> cache;
    for (int i = 0; i < 31; ++i) cache.emplace("us:en_US:search:" + std::to_string(i) + ":0", CacheEntry{pageOf(25, "x"), Date(1)});
    cache.emplace("us:en_US:search:rain:0", CacheEntry{pageOf(25, "hit"), Date(1e9)});
    const std::string key = "us:en_US:search:rain:0";
    for (auto _ : state) {
        const auto found = cache.find(key);
        // No check against end() is needed, as the key was inserted above.
        benchmark::DoNotOptimize(found->second.result.tracks.size());
    }
}
BENCHMARK(BareHashMapLookup);

// A cache file of 32 entries close to the 8 MiB bound.
std::filesystem::path fullCacheFile(const std::filesystem::path& folder) {
    ManualWallClock clock{Date(800000000)};
    CatalogDiskCache cache(folder, clock);
    // 32 entries of 850 tracks are 27,200 tracks, which leaves about 308 bytes for each within 8
    // MiB. A longer track text in pageOf therefore calls for a smaller number here.
    const std::size_t tracks = 850;
    for (int i = 0; i < 32; ++i) {
        cache.store(pageOf(tracks, std::to_string(i)), "us:en_US:search:term" + std::to_string(i) + ":0", clock.now(), 3600);
        // Gives the entries distinct store times, from 800000000 for the first to 800000031 for
        // the last.
        clock.advance(1);
    }
    return *cache.url();
}

void LoadFullDiskCache(benchmark::State& state) {
    const auto folder = scratchFolder();
    const auto file = fullCacheFile(folder);
    // Later than the last store in the file, yet only 100 past the first, well inside the lifetime
    // of 3600 the entries were stored with.
    ManualWallClock clock{Date(800000100)};
    for (auto _ : state) {
        // A new object per pass, so the entries have to come from the file again and not from
        // memory.
        CatalogDiskCache cache(folder, clock);
        benchmark::DoNotOptimize(cache.entries().size());
    }
    state.counters["bytes"] = double(std::filesystem::file_size(file));
    // Counted by one more load after the timing, to show how many of the 32 stored entries come
    // back.
    state.counters["entries"] = double(CatalogDiskCache(folder, clock).entries().size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(LoadFullDiskCache)->Unit(benchmark::kMillisecond);

void ParseSameBytes(benchmark::State& state) {
    const auto folder = scratchFolder();
    const auto file = fullCacheFile(folder);
    std::ifstream in(file, std::ios::binary);
    // Read once before the loop, so the disk is not timed. The extra parentheses around the first
    // iterator keep the line from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        auto parsed = nlohmann::json::parse(bytes);
        benchmark::DoNotOptimize(parsed.size());
    }
    state.counters["bytes"] = double(bytes.size());
    std::filesystem::remove_all(folder);
}
BENCHMARK(ParseSameBytes)->Unit(benchmark::kMillisecond);

// The same bytes into the ordered documents the decoders read.
void ParseSameBytesOrdered(benchmark::State& state) {
    const auto folder = scratchFolder();
    const auto file = fullCacheFile(folder);
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto _ : state) {
        // The unqualified json is the project's own type, unlike the nlohmann::json of
        // ParseSameBytes, whose objects sort their keys; the two timings differ by the container
        // alone.
        auto parsed = json::parse(bytes);
        benchmark::DoNotOptimize(parsed.size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ParseSameBytesOrdered)->Unit(benchmark::kMillisecond);

void StoreIntoFullCache(benchmark::State& state) {
    const auto folder = scratchFolder();
    fullCacheFile(folder);
    ManualWallClock clock{Date(800000100)};
    CatalogDiskCache cache(folder, clock);
    const CatalogResults page = pageOf(25, "new");
    int n = 0;
    for (auto _ : state) {
        clock.advance(1);
        // The names rotate through 64, twice the 32 entries the file began with, so the passes do
        // not keep overwriting one key; pass 65 comes back to new0. The clock moves first, giving
        // each store a time of its own.
        cache.store(page, "us:en_US:search:new" + std::to_string(n++ % 64) + ":0", clock.now(), 300);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(StoreIntoFullCache)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lorvane
