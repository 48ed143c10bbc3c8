// The library import read of the demo library grown to 5,000 and 50,000 songs on manual clocks
// (time and the process's peak memory), and artist-credit identification of 5,000 songs against
// the in-process demo service (time per song).
#include <sys/resource.h>

#include <chrono>
#include <iostream>

#include <benchmark/benchmark.h>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/catalog/NativeLibraryArtistCredits.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/StreamLogSink.h"
#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicService.h"

// The bench's own names, kept apart from the program's (its Library among them) where the unity
// batches put files together.
namespace lorvane::import_bench {
namespace {

using namespace std::chrono_literals;

// A whole demo service on manual clocks, with a library of the wanted size. Members are built in
// declaration order and refer to earlier ones, so catalog must precede client, and executor must
// precede clock and traffic. The two import functions are attached in the constructor body, once
// everything they take exists.
struct Library {
    explicit Library(std::size_t songs) {
        catalog.growLibrary(songs);
        service.webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
        service.webPlaylistImport = AppleLibraryPageGateway::makePlaylistImport(client, account, traffic);
    }
    // Runs the task to its end, moving the traffic clock past every pause it waits for.
    template <class T>
    T drive(async::TaskHandle<T> handle) {
        // Everything ready runs first, and the clock moves only when the task is still waiting, so
        // a pause of 3.5 s costs four steps and no real time. The task may wait only for this
        // executor and this clock: anything else would keep the loop turning without end.
        while (!handle.isFinished()) {
            executor.runUntilIdle();
            if (!handle.isFinished()) clock.advance(1s);
        }
        return handle.get();
    }

    platform::DemoCatalog catalog;
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    ManualWallClock wallClock{Date(800000000)};
    AppleTraffic traffic{clock, executor, importLogger(std::make_shared<StreamLogSink>(std::cerr))};
    platform::DemoMusicDataClient client{catalog};
    platform::DemoMusicService music{client};
    platform::DemoMusicAccount account;
    MusicCatalogService service{music, account, traffic, wallClock, executor, std::nullopt, [] { return std::string("en_US"); }};
};

// Linux gives ru_maxrss in KiB, so 204800 becomes 200. It is the high-water mark of the whole
// process and does not fall again: the figure for 50,000 songs also covers whatever ran before it.
double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void ImportDemoLibrary(benchmark::State& state) {
    const auto songs = static_cast<std::size_t>(state.range(0));
    std::size_t imported = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Growing the demo library is kept out of the timing, which covers the import.
        Library library(songs);
        state.ResumeTiming();
        auto handle = async::spawn(library.executor, [&library]() -> async::Task<CatalogResults> {
            co_return co_await library.service.importLibrary({}, [](const LibraryImportUpdate&) {});
        });
        // Counted from the result, so the songs counter shows what was really imported and not
        // what was asked for.
        imported = library.drive(std::move(handle)).tracks.size();
    }
    state.counters["songs"] = double(imported);
    state.counters["peakMB"] = peakMegabytes();
    // The rate flag gives songs per second over all passes and kInvert turns it into seconds per
    // song: 5,000 songs in 2 s come out as 0.0004, or 400 µs.
    state.counters["perSong"] = benchmark::Counter(double(songs), benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(ImportDemoLibrary)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

void IdentifyArtistCredits(benchmark::State& state) {
    constexpr std::size_t songs = 5000;
    for (auto _ : state) {
        state.PauseTiming();
        // Grown by nothing: the demo's own songs are enough, as the loop below repeats them.
        Library library(0);
        std::vector<Track> tracks;
        for (std::size_t i = 0; i < songs; ++i) {
            // The modulo starts over at the first song when the records run out, so ids recur
            // among the 5,000 tracks. It needs at least one song in the demo library.
            const auto& record = library.catalog.librarySongs[i % library.catalog.librarySongs.size()];
            // Only the id and the title are filled in; the other parts keep their defaults, so the
            // tracks bring no artist credits along.
            Track::Parts parts;
            parts.id = ResourceID{record.id, ResourceKind::song, ResourceOrigin::library};
            parts.title = record.title;
            tracks.push_back(Track(std::move(parts)));
        }
        state.ResumeTiming();
        auto handle = async::spawn(library.executor, [&library, tracks]() -> async::Task<std::size_t> {
            // Only the count leaves the task, which is enough to keep the work from being
            // optimised away.
            const auto identified = co_await NativeLibraryArtistCredits::identify(tracks, {}, {}, {}, library.service);
            co_return identified.size();
        });
        benchmark::DoNotOptimize(library.drive(std::move(handle)));
    }
    state.counters["perSong"] = benchmark::Counter(double(songs), benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}
BENCHMARK(IdentifyArtistCredits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace lorvane::import_bench
