// One like on the large user (50,000 library songs, 5,000 preferences) as the user makes it:
// Taste over the user data and its store on disk. Measured: what the main thread pays until the
// like returns, how long until the store's writer made it durable, and, beside them, the floor of
// writing one preference row and one journal row in one SQLite transaction on the same disk; and
// the like with the sharing of likes on, which also queues the rating in the settings, and a
// switch of the Settings window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../storage/LargeUser.h"
#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/taste/UserDataTasteUserData.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/playback/PlaybackSession.h"
#include "Platform/defaults/Defaults.h"
#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/Statement.h"

namespace lorvane {
namespace {

using bench::Folder;
using Clock = std::chrono::steady_clock;

class SilentErrors final : public ErrorSink {
public:
    void presentError(std::exception_ptr) override {}
};

class FixedWallClock final : public WallClock {
public:
    Date now() const override { return Date(800'000'000); }
};

// Each job on a thread of its own, waited for: what the bench needs is the job off the liking thread.
class ThreadWork final : public async::BackgroundWork {
public:
    async::Task<void> run(std::function<void()> job) override {
        std::exception_ptr error;
        std::thread([&] {
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
        }).join();
        if (error) std::rethrow_exception(error);
        co_return;
    }
};

class SilentRatings final : public RatingGateway {
public:
    async::Task<void> send(RatingMutation) override { co_return; }
};

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

void BM_LikeOnTheLargeUser(benchmark::State& state) {
    Folder folder;
    const UserSnapshot large = bench::largeSnapshot();
    LocalStore(LocalStore::Location::folder(folder.path() / "store")).save(large);
    SilentErrors errors;
    UserData data(SettingsStore::Location::folder(folder.path() / "settings"),
                  UserData::Environment{folder.path(), {}, {}, {}, {}, &errors});
    const auto opened = Clock::now();
    data.openStore(folder.path() / "store");
    data.loadSettings(false);
    // The writer reads ahead what the first save needs while the user has not acted yet: measured
    // apart, from the store's opening until the writer is ready.
    data.waitForWrites();
    const Clock::duration writerReady = Clock::now() - opened;
    UserDataTasteUserData adapter(data);
    async::ManualExecutor executor;
    FixedWallClock wall;
    AccessState access(false);
    Taste taste(adapter, {}, nullptr, true, executor, wall, access, errors);
    // What a like reads of the library, built on another thread after the load, as the launch does.
    ThreadWork work;
    const auto preparing = Clock::now();
    auto prepared = async::spawn(executor, taste.prepare(work));
    executor.runUntilIdle();
    const Clock::duration prepare = Clock::now() - preparing;

    // The first like after the start, once the launch's reading ahead is done: measured apart, on
    // another song, liked and unliked.
    Clock::duration firstMain{0};
    Clock::duration firstDurable{0};
    for (int turn = 0; turn < 2; ++turn) {
        const auto start = Clock::now();
        taste.toggleLike(large.library[2]);
        const auto returned = Clock::now();
        data.waitForWrites();
        const auto written = Clock::now();
        executor.runUntilIdle();
        if (turn == 0) {
            firstMain = returned - start;
            firstDurable = written - start;
        }
    }

    // Songs without a preference yet, liked and unliked in turn.
    const Track& song = large.library[1];
    Clock::duration main{0};
    Clock::duration durable{0};
    for (auto _ : state) {
        const auto start = Clock::now();
        taste.toggleLike(song);
        const auto returned = Clock::now();
        data.waitForWrites();
        const auto written = Clock::now();
        executor.runUntilIdle();
        main += returned - start;
        durable += written - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["mainMs"] = milliseconds(main) / iterations;
    state.counters["durableMs"] = milliseconds(durable) / iterations;
    state.counters["firstMainMs"] = milliseconds(firstMain);
    state.counters["firstDurableMs"] = milliseconds(firstDurable);
    state.counters["writerReadyMs"] = milliseconds(writerReady);
    state.counters["prepareOffMainMs"] = milliseconds(prepare);
}
BENCHMARK(BM_LikeOnTheLargeUser)->Unit(benchmark::kMillisecond)->Iterations(40);

// The settings where the program keeps them: the defaults suite in the container's preferences,
// which also holds the saved queue, here of 1,000 of the large user's songs.
std::unique_ptr<platform::Defaults> programSuite(const std::filesystem::path& folder, const UserSnapshot& large) {
    auto suite = std::make_unique<platform::Defaults>(folder / "Preferences", "org.lorvane.Lorvane");
    QueueState queue;
    for (std::size_t n = 0; n < 1000; ++n) queue.entries.push_back(QueueEntry{UUID::random(), large.library[n]});
    queue.currentEntryID = queue.entries.front().id;
    suite->setData("lorvane.playbackSession.v1", json::encodeText(PlaybackSession(queue, 12, Date(800'000'000))));
    return suite;
}

// The same like with the sharing of likes on: once the store keeps it, the rating is queued for
// Apple Music in the settings, in the program's own location. Measured: the main thread's own
// time over the like's turns (the click, the turn that learns the commit's outcome and queues the
// rating, the turn that learns the settings were written), with the writer's and the suite's work
// left to their own threads, and beside it that suite work, which the main thread once paid.
// Goal: at most 2 ms. Access is not granted, so nothing is sent.
void BM_LikeWithRatingSyncOnTheLargeUser(benchmark::State& state) {
    Folder folder;
    const UserSnapshot large = bench::largeSnapshot();
    LocalStore(LocalStore::Location::folder(folder.path() / "store")).save(large);
    const auto suite = programSuite(folder.path(), large);
    SilentErrors errors;
    async::ManualExecutor executor;
    async::ManualBackgroundWork fileWork;
    UserData::Environment environment{folder.path(), {}, {}, {}, {}, &errors};
    environment.settings.standardDefaults = suite.get();
    environment.settingsWork = &fileWork;
    environment.executor = &executor;
    UserData data(SettingsStore::Location::standardDefaults(), std::move(environment));
    data.openStore(folder.path() / "store");
    data.loadSettings(false);
    SettingsEnvelope sharing = data.settingsEnvelope();
    sharing.settings.syncLikes = sharing.settings.syncDislikes = true;
    data.saveSettingsEnvelope(sharing, false);
    data.waitForWrites();
    UserDataTasteUserData adapter(data);
    FixedWallClock wall;
    AccessState access(false);
    Taste taste(adapter, {}, std::make_unique<SilentRatings>(), false, executor, wall, access, errors);
    ThreadWork work;
    auto prepared = async::spawn(executor, taste.prepare(work));
    executor.runUntilIdle();

    const Track& song = large.library[1];
    Clock::duration main{0};
    Clock::duration longestTurn{0};
    Clock::duration suiteWork{0};
    for (auto _ : state) {
        auto start = Clock::now();
        taste.toggleLike(song);
        Clock::duration spent = Clock::now() - start;
        Clock::duration turn = spent;
        data.writer()->waitForQueue();
        start = Clock::now();
        data.waitForWrites();
        executor.runUntilIdle();
        const Clock::duration settled = Clock::now() - start;
        start = Clock::now();
        fileWork.runWaiting();
        suiteWork += Clock::now() - start;
        start = Clock::now();
        executor.runUntilIdle();
        const Clock::duration written = Clock::now() - start;
        main += spent + settled + written;
        longestTurn = std::max({longestTurn, turn, settled, written});
    }
    if (data.writtenSettingsEnvelope().outbox.empty()) state.SkipWithError("no rating was queued");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["mainMs"] = milliseconds(main) / iterations;
    state.counters["longestTurnMs"] = milliseconds(longestTurn);
    state.counters["suiteWriteOffMainMs"] = milliseconds(suiteWork) / iterations;
}
BENCHMARK(BM_LikeWithRatingSyncOnTheLargeUser)->Unit(benchmark::kMillisecond)->Iterations(40);

// A switch of the Settings window (sharing of likes on and off in turn) in the program's own
// location, the road SettingsActions takes: the settings shown and their write handed to another
// thread. Measured: the main thread's time over the switch's turns, and beside it the same switch
// written on the main thread, as saveSettingsEnvelope writes it.
void BM_SettingsSwitchInTheSuite(benchmark::State& state) {
    Folder folder;
    const UserSnapshot large = bench::largeSnapshot();
    const auto suite = programSuite(folder.path(), large);
    SilentErrors errors;
    async::ManualExecutor executor;
    async::ManualBackgroundWork fileWork;
    UserData::Environment environment{folder.path(), {}, {}, {}, {}, &errors};
    environment.settings.standardDefaults = suite.get();
    environment.settingsWork = &fileWork;
    environment.executor = &executor;
    UserData data(SettingsStore::Location::standardDefaults(), std::move(environment));
    data.loadSettings(false);

    Clock::duration main{0};
    Clock::duration onMain{0};
    for (auto _ : state) {
        SettingsEnvelope switched = data.settingsEnvelope();
        switched.settings.syncLikes = !switched.settings.syncLikes;
        auto start = Clock::now();
        const SaveResult written = data.writeSettingsEnvelope(switched);
        executor.runUntilIdle();
        Clock::duration spent = Clock::now() - start;
        fileWork.runWaiting();
        start = Clock::now();
        executor.runUntilIdle();
        spent += Clock::now() - start;
        main += spent;
        if (!written.isDurable()) state.SkipWithError("the switch was not written");

        switched.settings.syncDislikes = !switched.settings.syncDislikes;
        start = Clock::now();
        data.saveSettingsEnvelope(switched, false);
        onMain += Clock::now() - start;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["mainMs"] = milliseconds(main) / iterations;
    state.counters["writtenOnMainMs"] = milliseconds(onMain) / iterations;
}
BENCHMARK(BM_SettingsSwitchInTheSuite)->Unit(benchmark::kMillisecond)->Iterations(40);

// The floor: one row of a preference's size and one journal row, in one transaction, with the
// store's own settings (WAL, every commit synced).
void BM_OnePreferenceAndJournalRowFloor(benchmark::State& state) {
    Folder folder;
    platform::sqlite::Database database = platform::sqlite::Database::openFile(folder.path() / "floor.sqlite");
    database.execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;");
    database.execute("CREATE TABLE rows (identity TEXT PRIMARY KEY, payload TEXT);");
    database.execute("CREATE TABLE journal (id INTEGER PRIMARY KEY, text TEXT);");
    database.execute("INSERT INTO journal (id, text) VALUES (1, '');");
    const std::string payload(600, 'p');
    const std::string record(300, 'j');
    int n = 0;
    for (auto _ : state) {
        ++n;
        database.execute("BEGIN IMMEDIATE;");
        database.execute("INSERT OR REPLACE INTO rows (identity, payload) VALUES ('song." + std::to_string(n % 2) + "', '" +
                         payload + "');");
        database.execute("UPDATE journal SET text = '" + record + std::to_string(n) + "' WHERE id = 1;");
        database.execute("COMMIT;");
    }
}
BENCHMARK(BM_OnePreferenceAndJournalRowFloor)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
}  // namespace lorvane
