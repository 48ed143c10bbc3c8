// Handing a long play request to the player, and editing a long playing queue: how soon the
// first song plays, a whole pass through the queue, the cost of one move or removal, and the main
// thread's share of a Next whose saved session is written in place or handed to a background work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Lorvane/playback/ListeningRecorder.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/playback/Playback.h"
#include "Lorvane/playback/PlaybackSessionStore.h"
#include "Lorvane/playback/SavedSession.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/player/SystemMusicPlayer.h"

#include <QTemporaryDir>

namespace lorvane {
namespace {

// Answers at once from the track it is given, with no waiting, so the benchmarks measure the model
// and the player rather than a service. Each song resolved adds one to reads, which tells how many
// lookups a request or an edit cost.
class BenchCatalog final : public PlaybackCatalog {
public:
    async::Task<platform::PlayerSong> song(Track track) override {
        ++reads;
        co_return platform::PlayerSong{.id = track.id.rawValue, .title = track.title, .duration = track.duration};
    }
    async::Task<platform::PlayerStation> station(MusicResource resource) override {
        co_return platform::PlayerStation{resource.id.rawValue, resource.title};
    }
    // Carries over the id and title but not the duration, so a track made from a player song lacks
    // it.
    Track track(const platform::PlayerSong& song, ResourceOrigin origin) const override {
        return Track(Track::Parts{.id = ResourceID{song.id, ResourceKind::song, origin}, .title = song.title});
    }
    async::Task<std::optional<MusicResource>> stationForResource(Track) override { co_return std::nullopt; }
    long reads = 0;
};

class NoStations final : public platform::StationTracksSource {
public:
    async::Task<std::vector<platform::PlayerSong>> stationTracks(platform::PlayerStation, int) override {
        co_return std::vector<platform::PlayerSong>{};
    }
};

// Saving replaces the pointer, and the snapshot behind it is const, so a reader still holding the
// former one keeps it unchanged.
class BenchUserData final : public PlaybackUserData {
public:
    std::shared_ptr<const UserSnapshot> snapshot() const override { return current; }
    void saveSnapshot(UserSnapshot snapshot, bool) override {
        current = std::make_shared<const UserSnapshot>(std::move(snapshot));
    }
    void scheduleCloudSync() override {}
    std::shared_ptr<const UserSnapshot> current = std::make_shared<const UserSnapshot>();
};

class BenchTaste final : public PlaybackTaste {
public:
    RecordingLookup& recordings() override { return lookup; }
    RecordingLookup lookup;
};

// Song ids run from s0 upwards, while entry ids are random, and the edits below name entries by
// entry id. The count must be at least one, because the first entry becomes the current one.
QueueState longQueue(int count) {
    QueueState queue;
    queue.entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        queue.entries.push_back(QueueEntry{UUID::random(), Track(Track::Parts{.id = ResourceID{"s" + std::to_string(i), ResourceKind::song, ResourceOrigin::catalog},
                                                                             .title = "Song",
                                                                             .duration = 180})});
    }
    queue.currentEntryID = queue.entries.front().id;
    return queue;
}

// The playback model wired as the application wires it, in memory, on manual clocks.
struct Rig {
    // The benchmarks look at no failure.
    struct IgnoredErrors final : ErrorSink {
        void presentError(std::exception_ptr) override {}
    };

    // The session in memory unless a folder or a defaults suite is given.
    explicit Rig(std::optional<QString> folder = std::nullopt, platform::Defaults* defaults = nullptr)
        : store(!folder && defaults == nullptr, std::move(folder), defaults) {
        access.setCanPlay(true);
    }
    void drain() { executor.runUntilIdle(); }

    // Members are built from top to bottom and destroyed in reverse. Playback stays last, as it is
    // handed objects from all over the list above.
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    ManualWallClock wallClock{Date(800'000'000)};
    BenchCatalog catalog;
    NoStations stations;
    BenchUserData userData;
    BenchTaste taste;
    platform::SystemMusicPlayer player{executor, clock, stations};
    MusicPlaybackController controller{catalog, {executor, clock, wallClock, player, nullptr}};
    PlaybackSessionStore store;
    SavedSession session{store, clock, wallClock};
    ListeningRecorder recorder{userData, clock, wallClock};
    AccessState access{false};
    IgnoredErrors errors;
    Playback playback{{userData, taste, session, controller, recorder, executor, wallClock, access, errors}};
};

// A fresh rig in each round makes songReads the reads of a single request. Building and tearing
// down the rig are inside the time; making the queue is not.
void BM_PlayRequestOf5000Songs_FirstPlay(benchmark::State& state) {
    QueueState queue = longQueue(5000);
    for (auto _ : state) {
        Rig rig;
        auto handle = async::spawn(rig.executor, [&]() { return rig.playback.playQueue(queue); });
        rig.drain();
        benchmark::DoNotOptimize(rig.controller.isPlaying());
        state.counters["songReads"] = static_cast<double>(rig.catalog.reads);
    }
}
BENCHMARK(BM_PlayRequestOf5000Songs_FirstPlay)->Unit(benchmark::kMillisecond);

void BM_PlayRequestOf5000Songs_WholePass(benchmark::State& state) {
    QueueState queue = longQueue(5000);
    for (auto _ : state) {
        Rig rig;
        async::spawn(rig.executor, [&]() { return rig.playback.playQueue(queue); });
        rig.drain();
        // The play request already started the first song, so 4,999 steps of Next reach the last
        // of 5,000. Draining after each step finishes it before the next begins.
        for (int step = 1; step < 5000; ++step) {
            async::spawn(rig.executor, [&]() { return rig.playback.next(); });
            rig.drain();
        }
        benchmark::DoNotOptimize(rig.controller.currentEntryID());
        state.counters["songReads"] = static_cast<double>(rig.catalog.reads);
        state.counters["playerEntries"] = static_cast<double>(rig.player.queue()->entries().size());
    }
}
BENCHMARK(BM_PlayRequestOf5000Songs_WholePass)->Unit(benchmark::kMillisecond)->Iterations(1);

template <bool removing>
void BM_EditOf10000EntryQueue(benchmark::State& state) {
    Rig rig;
    QueueState queue = longQueue(10000);
    async::spawn(rig.executor, [&]() { return rig.playback.playQueue(queue); });
    rig.drain();
    // Held to compare at the end: samePlayerQueue is 1 if the player still has this queue after
    // the edits and 0 if another took its place. Holding the pointer also keeps a new queue from
    // taking its address.
    std::shared_ptr<platform::PlayerQueue> installed = rig.player.queue();
    // Subtracted later, so reads made while starting playback are not charged to the edits.
    long readsBefore = rig.catalog.reads;
    long edits = 0;
    for (auto _ : state) {
        // Read again in each round because the edit before it changed the queue. The ids are
        // copied out, as the edit runs later and alters these entries.
        const std::vector<QueueEntry>& entries = rig.playback.queue().entries;
        // Of 10,000 entries this is index 5,000; a move puts it before index 2, ahead of nearly
        // the whole queue but behind the current song at the front.
        UUID moving = entries[entries.size() / 2].id;
        UUID before = entries[2].id;
        Playback::Edit edit = removing ? Playback::Edit([moving](QueueState& q) { q.remove(moving); })
                                       : Playback::Edit([moving, before](QueueState& q) { q.moveBefore(moving, before); });
        rig.playback.schedule([&rig, edit]() { return rig.playback.editQueue(edit); });
        rig.drain();
        ++edits;
    }
    state.counters["songReadsPerEdit"] = static_cast<double>(rig.catalog.reads - readsBefore) / static_cast<double>(edits);
    state.counters["samePlayerQueue"] = rig.player.queue() == installed ? 1 : 0;
    state.counters["playerEntries"] = static_cast<double>(rig.player.queue()->entries().size());
}
BENCHMARK_TEMPLATE(BM_EditOf10000EntryQueue, false)->Name("BM_EditOf10000EntryQueue_Move")->Unit(benchmark::kMicrosecond);
// A removal shortens the queue, so the rounds are capped: 2,000 of them leave 8,000 entries, and
// the loop needs at least three. A move keeps the length and needs no cap.
BENCHMARK_TEMPLATE(BM_EditOf10000EntryQueue, true)->Name("BM_EditOf10000EntryQueue_Remove")->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A library song as an import leaves it: the saved session's entries are this large.
QueueState librarySongQueue(int count) {
    // The count must be at least one, as the first entry becomes current. The number in the
    // strings keeps songs apart, while other fields repeat in cycles: song 25 is track 1 + 25 % 12
    // = 2.
    QueueState queue;
    queue.entries.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        queue.entries.push_back(QueueEntry{
            UUID::random(),
            Track(Track::Parts{.id = ResourceID{"i.Library" + n, ResourceKind::song, ResourceOrigin::library},
                               .title = "A song title of ordinary length " + n,
                               .artist = "Artist " + std::to_string(i % 700),
                               .album = "Album " + std::to_string(i % 5000),
                               .duration = 200,
                               .artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/Music/v4/" + n +
                                                       "/100x100bb.jpg"),
                               .isrc = "USRC1" + n,
                               .catalogID = ResourceID{"1" + n, ResourceKind::song},
                               .trackNumber = 1 + i % 12,
                               .discNumber = 1})});
    }
    queue.currentEntryID = queue.entries.front().id;
    return queue;
}

// Next on a playing queue of 10,000 library songs, as long as the main thread takes, with the
// session in a file (0, 1) or in the defaults suite (2, 3), written in place (0, 2) as before or
// handed to a background work (1, 3), whose write is left out of the time.
void BM_NextOn10000SongQueue(benchmark::State& state) {
    const bool inDefaults = state.range(0) >= 2;
    const bool handedOn = state.range(0) % 2 == 1;
    // Declared before the rig, so the folder and the suite outlive the store that writes to them.
    QTemporaryDir folder;
    platform::Defaults defaults(folder.path().toStdString(), "suite");
    Rig rig(inDefaults ? std::nullopt : std::optional(folder.path()), inDefaults ? &defaults : nullptr);
    PlaybackSessionStore& store = rig.store;
    async::ManualBackgroundWork work;
    if (handedOn) store.writeThrough(work, rig.executor);
    QueueState queue = librarySongQueue(10000);
    async::spawn(rig.executor, [&]() { return rig.playback.playQueue(queue); });
    // Starting playback can leave a write waiting; it is run here with its follow-up work, so that
    // the first timed Next does not inherit it.
    rig.drain();
    work.runWaiting();
    rig.drain();
    for (auto _ : state) {
        async::spawn(rig.executor, [&]() { return rig.playback.next(); });
        rig.drain();
        // The handed-on write runs while the timer is stopped, and then the clock moves one second
        // for anything waiting on it, so the next round starts from a settled state.
        state.PauseTiming();
        work.runWaiting();
        rig.drain();
        rig.clock.advance(std::chrono::seconds(1));
        rig.drain();
        state.ResumeTiming();
    }
    // Flushed first, then read back through a second store on the same folder or suite, so the
    // check sees what was saved and not what the first store holds in memory.
    store.flush();
    const auto stored = PlaybackSessionStore(false, inDefaults ? std::nullopt : std::optional(folder.path()),
                                             inDefaults ? &defaults : nullptr)
                            .load();
    // A fast Next counts for little if its session was lost: this is 1 when the loaded session
    // names the controller's current entry, and 0 when it names another or nothing was loaded.
    state.counters["saved_current_is_playing"] = stored && stored->queue.currentEntryID == rig.controller.currentEntryID() ? 1 : 0;
    state.counters["session_MB"] = stored ? double(json::encodeText(*stored).size()) / (1024.0 * 1024.0) : 0;
}
BENCHMARK(BM_NextOn10000SongQueue)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace lorvane
