// One like through the user data against the store's own save of the same change, measured side
// by side in one run on the large user (50,000 library songs, 10,000 sessions, 5,000
// preferences): what the main thread pays for the user data's save, and how long until its
// writer made it durable; and the cost of asking for a cloud sync.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "LargeUser.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "Lorvane/storage/UserCloudGatewayError.h"
#include "Lorvane/storage/UserData.h"

namespace lorvane {
namespace {

using bench::Folder;
using bench::largeSnapshot;

// A sync that never runs during the measurement: the debounce clock is never advanced.
class IdleGateway final : public UserCloudGateway {
public:
    async::Task<std::string> accountIdentity() override { throw UserCloudGatewayError::unavailable(); }
    async::Task<Fetched> fetchReplica(std::string) override { throw UserCloudGatewayError::unavailable(); }
    async::Task<void> saveReplica(UserCloudReplica, std::optional<std::string>, std::string) override {
        throw UserCloudGatewayError::unavailable();
    }
};

struct Subjects {
    Subjects() : data(SettingsStore::Location::folder(folder.path() / "settings"), UserData::Environment{folder.path(), {}, {}, {}, {}}) {
        const UserSnapshot large = largeSnapshot();
        store = std::make_unique<LocalStore>(LocalStore::Location::folder(folder.path() / "own"));
        store->save(large);
        LocalStore(LocalStore::Location::folder(folder.path() / "data")).save(large);
        data.openStore(folder.path() / "data");
        data.attachCloud(std::make_shared<IdleGateway>(), executor, clock);
    }

    Folder folder;
    async::ManualExecutor executor;
    async::ManualClock clock;
    std::unique_ptr<LocalStore> store;
    UserData data;
};

// Each iteration makes the same like both ways, one right after the other, so both see the same
// machine state; the counters give the two times and the user data's share beyond the store's.
void BM_LikeThroughUserDataAgainstStoreSave(benchmark::State& state) {
    Subjects subjects;
    UserSnapshot changed = subjects.data.snapshot();
    std::chrono::nanoseconds storeTime{0};
    std::chrono::nanoseconds userDataTime{0};
    std::chrono::nanoseconds durableTime{0};
    bool liked = true;
    for (auto _ : state) {
        liked = !liked;
        {
            TrackPreference edited = changed.preferences[2'500];
            edited.affinity = liked ? TrackAffinity::liked : TrackAffinity::disliked;
            changed.preferences.set(2'500, std::move(edited));
        }
        UserSnapshot handedOver = changed;
        const auto start = std::chrono::steady_clock::now();
        subjects.store->save(changed);
        const auto middle = std::chrono::steady_clock::now();
        subjects.data.saveSnapshot(std::move(handedOver), true);
        const auto end = std::chrono::steady_clock::now();
        subjects.data.waitForWrites();
        const auto durable = std::chrono::steady_clock::now();
        storeTime += middle - start;
        userDataTime += end - middle;
        durableTime += durable - middle;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["storeSaveMs"] = std::chrono::duration<double, std::milli>(storeTime).count() / iterations;
    state.counters["userDataSaveMs"] = std::chrono::duration<double, std::milli>(userDataTime).count() / iterations;
    state.counters["userDataDurableMs"] = std::chrono::duration<double, std::milli>(durableTime).count() / iterations;
    state.counters["addedPercent"] =
        100.0 * (static_cast<double>(userDataTime.count()) / static_cast<double>(storeTime.count()) - 1.0);
}
BENCHMARK(BM_LikeThroughUserDataAgainstStoreSave)->Unit(benchmark::kMillisecond)->Iterations(60);

// What the main thread pays for asking for a sync while one is already wanted.
void BM_ScheduleCloudSync(benchmark::State& state) {
    Folder folder;
    async::ManualExecutor executor;
    async::ManualClock clock;
    auto store = std::make_shared<LocalStore>(LocalStore::Location::inMemory());
    store->load();
    auto coordinator = std::make_shared<UserCloudCoordinator>(
        std::make_shared<StoreWriter>(store), std::make_shared<IdleGateway>(), [](std::shared_ptr<const UserSnapshot>, StoreWriter::Generation) {}, [](UserCloudSyncState) {}, executor, clock);
    for (auto _ : state) coordinator->schedule();
}
BENCHMARK(BM_ScheduleCloudSync);

}  // namespace
}  // namespace lorvane
