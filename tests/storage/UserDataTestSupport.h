// Doubles for the user data tests: an in-memory cloud record shared by several gateways (as two
// machines share one iCloud record), a navigation that records what it is told, and the
// environment of a UserData whose settings live in a scratch folder.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/Json.h"
#include "Lorvane/storage/CollectionsNavigation.h"
#include "Lorvane/storage/UserCloudGateway.h"
#include "Lorvane/storage/UserCloudGatewayError.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "StoreTestSupport.h"

namespace lorvane::test {

// The one record: its replica and a change tag. A test may put JSON text in `payload` instead,
// as another machine could have left it; it is decoded on the next fetch.
struct MemoryCloud {
    std::optional<std::string> account = std::string("ACCOUNT-A");
    std::optional<UserCloudReplica> replica;
    std::optional<std::string> payload;
    int tag = 0;
    int saves = 0;
    int fetches = 0;
    int conflicts = 0;
    // Run before a save lands, for tests that let another device save first.
    std::function<void()> beforeSave;
};

class MemoryGateway final : public UserCloudGateway {
public:
    // With a clock, every call first waits a random 0 to 3 ms, so calls of several machines interleave.
    explicit MemoryGateway(MemoryCloud& cloud, async::ManualClock* clock = nullptr, unsigned seed = 1)
        : cloud_(cloud), clock_(clock), random_(seed) {}

    async::Task<std::string> accountIdentity() override {
        co_await pause();
        if (!cloud_.account) throw UserCloudGatewayError::unavailable();
        co_return *cloud_.account;
    }

    async::Task<Fetched> fetchReplica(std::string expectedAccount) override {
        co_await pause();
        expect(expectedAccount);
        ++cloud_.fetches;
        if (cloud_.payload) cloud_.replica = json::decodeText<UserCloudReplica>(*cloud_.payload);
        if (!cloud_.replica) {
            fetchedTag_.reset();
            co_return Fetched{UserCloudReplica(), std::nullopt};
        }
        fetchedTag_ = std::to_string(cloud_.tag);
        co_return Fetched{*cloud_.replica, fetchedTag_};
    }

    async::Task<void> saveReplica(UserCloudReplica replica, std::optional<std::string> changeTag,
                                  std::string expectedAccount) override {
        co_await pause();
        expect(expectedAccount);
        if (changeTag != fetchedTag_) throw UserCloudGatewayError::conflict();
        if (cloud_.beforeSave) cloud_.beforeSave();
        const std::optional<std::string> stored =
            cloud_.replica || cloud_.payload ? std::optional<std::string>(std::to_string(cloud_.tag)) : std::nullopt;
        if (stored != changeTag) {
            ++cloud_.conflicts;
            throw UserCloudGatewayError::conflict();
        }
        cloud_.replica = std::move(replica);
        cloud_.payload.reset();
        ++cloud_.tag;
        ++cloud_.saves;
        fetchedTag_ = std::to_string(cloud_.tag);
    }

private:
    async::Task<void> pause() {
        if (clock_ == nullptr) co_return;
        co_await clock_->sleep(std::chrono::milliseconds(random_() % 4));
    }
    void expect(const std::string& account) const {
        if (!cloud_.account) throw UserCloudGatewayError::unavailable();
        if (*cloud_.account != account) throw UserCloudError(UserCloudError::Case::accountChanged);
    }

    MemoryCloud& cloud_;
    async::ManualClock* clock_;
    std::minstd_rand random_;
    std::optional<std::string> fetchedTag_;
};

class RecordingNavigation final : public CollectionsNavigation {
public:
    void openPlaylist(const UUID& id) override { log.push_back("open " + id.uuidString()); }
    void forgetPlaylist(const UUID& id) override { log.push_back("forget " + id.uuidString()); }
    void refreshPlaylist(const LocalPlaylist& playlist) override {
        log.push_back("refresh " + playlist.id.uuidString());
        shown.push_back(playlist);
    }
    std::vector<std::string> log;
    // The playlists the open page was told to show, in order.
    std::vector<LocalPlaylist> shown;
};

// Runs the executor until it is idle with no work out on the store's writer: a sync pass's work
// on the store runs on the writer thread and answers through the event loop, which runs meanwhile.
inline void runWithWriters(async::ManualExecutor& executor, std::initializer_list<StoreWriter*> writers) {
    const auto idle = [&writers] {
        return std::all_of(writers.begin(), writers.end(), [](const StoreWriter* writer) { return writer->worksOut() == 0; });
    };
    for (;;) {
        executor.runUntilIdle();
        if (idle()) return;
        bool stepped = false;
        for (StoreWriter* writer : writers) {
            if (writer->drivenByHand()) stepped = writer->step() || stepped;
        }
        if (stepped) {
            QCoreApplication::processEvents();
            continue;
        }
        // Every work out answers: the wait ends with the event that brings its result.
        while (!idle()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

// Runs a machine's sync passes that are wanted to their end, or until one waits on a save held
// (the folder's gateway waits on no clock), then its store's writes.
inline void settleSync(async::ManualExecutor& executor, async::ManualClock& clock, UserData& data) {
    for (int step = 0; step < 50; ++step) {
        clock.advance(std::chrono::milliseconds(100));
        runWithWriters(executor, {data.writer()});
        if (!data.cloud()->hasTask()) break;
    }
    data.waitForWrites();
}

// Saves an edit of the user's data without a sync, as a change made between two syncs.
inline void saveUnsynced(UserData& data, const std::function<void(UserSnapshot&)>& edit) {
    UserSnapshot changed = data.snapshot();
    edit(changed);
    data.saveSnapshot(std::move(changed), false);
    data.waitForWrites();
}

// Advances the clock a millisecond at a time and runs as above after each step: the sync's gateway
// waits on the clock, and a wait begun after a merge answered must still fall within `duration`.
inline void advanceWithWriters(async::ManualClock& clock, async::ManualExecutor& executor,
                               std::initializer_list<StoreWriter*> writers, std::chrono::milliseconds duration) {
    for (auto step = std::chrono::milliseconds(0); step < duration; ++step) {
        clock.advance(std::chrono::milliseconds(1));
        runWithWriters(executor, writers);
    }
}

// One of several machines sharing `cloud`: a user data over a loaded store in memory whose
// journal's device is numbered after the machine, with its sync attached. The store's journal
// takes the times of its changes from the environment's `now`, as a store the model opens does.
inline std::unique_ptr<UserData> machineData(int number, MemoryCloud& cloud, async::ManualExecutor& executor,
                                             async::ManualClock& clock, UserData::Environment environment) {
    std::function<Date()> now = environment.now;
    auto data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), std::move(environment));
    int next = 0;
    auto store = std::make_shared<LocalStore>(
        LocalStore::Location::inMemory(), [number, next]() mutable { return uuid(number * 10000 + ++next); },
        Log("Storage", nullptr), std::move(now));
    store->load();
    data->setStore(store);
    data->attachCloud(std::make_shared<MemoryGateway>(cloud, &clock, unsigned(number)), executor, clock);
    return data;
}

inline UserData::Environment environmentIn(const std::filesystem::path& folder, ErrorSink* errors = nullptr) {
    UserData::Environment environment;
    environment.applicationSupport = folder / "Application Support";
    environment.errors = errors;
    return environment;
}

}  // namespace lorvane::test
