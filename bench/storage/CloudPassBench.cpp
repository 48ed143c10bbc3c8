// The cloud sync's pass after a like on the large user (50,000 library songs, 10,000 sessions,
// 5,000 preferences) with a cloud folder set: what the main thread pays, turn by turn, while the
// pass reads the cloud's payload, merges it into the store and uploads the merge. Its argument
// says where the payload is read, decoded, encoded and written: 0 in the gateway's call (on the
// main loop), 1 through background work; both are measured in one run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <QCoreApplication>

#include "LargeUser.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Lorvane/storage/UserData.h"
#include "Platform/cloud/CloudAccount.h"

namespace lorvane {
namespace {

using bench::Folder;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

// The writer hands its results to the main loop through Qt's queued calls.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "bench_storage";
    static char* argv[] = {name, nullptr};
    static QCoreApplication instance(argc, argv);
    return instance;
}

struct Turns {
    Clock::duration main{0};
    Clock::duration longest{0};

    template <class Work>
    void time(Work&& work) {
        const auto start = Clock::now();
        work();
        const Clock::duration spent = Clock::now() - start;
        main += spent;
        longest = std::max(longest, spent);
    }
};

// Runs the pass to its end, timing each turn of the main thread; the writer's and the payload's
// work run between the turns, untimed.
void runPass(UserData& data, async::ManualExecutor& executor, async::ManualClock& clock,
             async::ManualBackgroundWork& payloadWork, Turns& turns) {
    clock.advance(UserCloudCoordinator::debounce);
    for (;;) {
        bool ran = false;
        for (;;) {
            bool one = false;
            turns.time([&] { one = executor.runOne(); });
            if (!one) break;
            ran = true;
        }
        if (payloadWork.waitingCount() > 0) {
            payloadWork.runWaiting();
            continue;
        }
        if (data.writer()->worksOut() > 0) {
            data.writer()->waitForQueue();
            turns.time([] { QCoreApplication::processEvents(); });
            continue;
        }
        if (!ran && data.cloudState() == UserCloudSyncState::synchronized) return;
        if (!ran) turns.time([] { QCoreApplication::processEvents(); });
    }
}

void BM_CloudPassAfterALikeOnTheLargeUser(benchmark::State& state) {
    application();
    Folder folder;
    const std::filesystem::path cloud = folder.path() / "cloud";
    const std::filesystem::path temporary = folder.path() / "tmp";
    std::filesystem::create_directories(cloud);
    std::filesystem::create_directories(temporary);
    platform::CloudAccount(cloud).userRecordName();
    LocalStore(LocalStore::Location::folder(folder.path() / "store")).save(bench::largeSnapshot());

    async::ManualExecutor executor;
    async::ManualClock clock(executor);
    async::ManualBackgroundWork payloadWork;
    UserData::Environment environment;
    environment.applicationSupport = folder.path();
    UserData data(SettingsStore::Location::folder(folder.path() / "settings"), std::move(environment));
    data.openStore(folder.path() / "store");
    data.attachCloud(std::make_shared<AppleUserCloudGateway>(cloud, temporary, state.range(0) ? &payloadWork : nullptr),
                     executor, clock);
    Turns first;
    runPass(data, executor, clock, payloadWork, first);

    Turns turns;
    bool liked = false;
    int passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        liked = !liked;
        UserSnapshot changed = data.snapshot();
        TrackPreference edited = changed.preferences[2'500];
        edited.affinity = liked ? TrackAffinity::liked : TrackAffinity::disliked;
        changed.preferences.set(2'500, std::move(edited));
        data.saveSnapshot(std::move(changed), true);
        data.waitForWrites();
        state.ResumeTiming();
        runPass(data, executor, clock, payloadWork, turns);
        ++passes;
    }
    state.counters["mainMsPerPass"] = milliseconds(turns.main) / passes;
    state.counters["longestTurnMs"] = milliseconds(turns.longest);
    state.counters["firstPassLongestTurnMs"] = milliseconds(first.longest);
}
BENCHMARK(BM_CloudPassAfterALikeOnTheLargeUser)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace lorvane
