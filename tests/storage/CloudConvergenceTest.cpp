// Three machines, each with its own user data and store, sharing one cloud record: random edits of
// every synchronised kind on each, syncs in random order with calls that interleave and saves
// that race for the record. After the last syncs all hold the same data, and every item holds
// the newest change any machine ever made of it: the one made last, where both rivals carry the
// time they were made, else the one of the newest revision, and no change a machine had seen when
// it changed the item again, whatever the other machines' clocks are off by. Ten thousand rounds,
// all in memory and on manual clocks, the times the journals record included; under the
// sanitizers on a busy machine that is minutes, not seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "LorvaneAsync/ManualExecutor.h"
#include "Lorvane/storage/Collections.h"
#include "support/CallbackErrorSink.h"
#include "StoreTestSupport.h"
#include "TestSeeds.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace cloud_convergence_test {
namespace {

using namespace std::chrono_literals;

constexpr int rounds = 10'000;

// The clocks of the machines' journals: the test's clock, a millisecond more at every edit, and
// each machine's own offset from the right time, so that of two edits the one made later reads
// later on one clock, and on two clocks as far as their offsets allow. Read on the writers' threads
// while the test waits for them.
class ChangeTime {
public:
    explicit ChangeTime(const async::ManualClock& clock) : clock_(clock), start_(clock.now()) {}

    Date now(double offset) const {
        const std::chrono::duration<double> elapsed = clock_.now() - start_;
        return Date(1'000'000 + offset + elapsed.count() + 0.001 * static_cast<double>(edits_.load()));
    }
    void edited() { ++edits_; }

private:
    const async::ManualClock& clock_;
    async::Instant start_;
    std::atomic<int> edits_{0};
};

struct Machine {
    Machine(int number, MemoryCloud& cloud, async::ManualExecutor& executor, async::ManualClock& clock,
            const std::filesystem::path& folder, const ChangeTime& time, double offset)
        : wall(Date(1000)) {
        UserData::Environment environment = environmentIn(folder);
        environment.now = [&time, offset] { return time.now(offset); };
        data = machineData(number, cloud, executor, clock, std::move(environment));
        collections = std::make_unique<Collections>(*data, navigation, nullptr, wall, errors);
    }

    ManualWallClock wall;
    RecordingNavigation navigation;
    CallbackErrorSink errors;
    std::unique_ptr<UserData> data;
    std::unique_ptr<Collections> collections;
};

std::vector<UserCloudRecord> records(const Machine& machine) {
    return machine.data->writer()->lendStore([](LocalStore& store) { return store.loadJournal().replica.records(); });
}

class Editor {
public:
    explicit Editor(unsigned seed) : random_(seed) {}

    void edit(Machine& machine) {
        UserSnapshot snapshot = machine.data->snapshot();
        const Date now = machine.wall.now();
        const int song = pick(20);
        switch (pick(10)) {
        case 0:
        case 1: {
            static constexpr TrackAffinity affinities[] = {TrackAffinity::liked, TrackAffinity::disliked,
                                                           TrackAffinity::neutral};
            changePreference(snapshot, song, [&](TrackPreference& p) { p.setAffinity(now, affinities[pick(3)]); });
            machine.data->saveSnapshot(snapshot, true);
            break;
        }
        case 2:
            changePreference(snapshot, song, [&](TrackPreference& p) { p.rest(now); });
            machine.data->saveSnapshot(snapshot, true);
            break;
        case 3:
            if (snapshot.playlists.size() < 4) {
                machine.collections->createPlaylist("Mix " + std::to_string(pick(100)));
                break;
            }
            [[fallthrough]];
        case 4:
            if (const auto* playlist = anyPlaylist(snapshot)) {
                switch (pick(6)) {
                case 0:
                    if (playlist->entries.size() < 8) machine.collections->addTracks({test::song(song)}, playlist->id);
                    break;
                case 1: machine.collections->renamePlaylist(playlist->id, "Renamed " + std::to_string(pick(100))); break;
                case 2:
                    if (pick(4) == 0) machine.collections->deletePlaylist(playlist->id);
                    break;
                case 3: machine.collections->movePlaylist(playlist->id, std::nullopt); break;
                default:
                    if (!playlist->entries.empty()) {
                        machine.collections->removeEntry(playlist->entries.front().id, playlist->id);
                    }
                }
            }
            break;
        case 5:
        case 6:
            machine.collections->togglePin(resource(song % 8, song % 2 == 0 ? ResourceKind::album : ResourceKind::artist));
            break;
        case 7:
        case 8: {
            // Sessions come from a small pool, so the records stay few however long the run.
            const UUID id = uuid(30000 + pick(40));
            const bool known = std::any_of(snapshot.history.begin(), snapshot.history.end(),
                                           [&](const ListeningSession& session) { return session.id == id; });
            if (!known) {
                snapshot.history.insert(snapshot.history.begin(),
                                        ListeningSession{id, test::song(song), now, now.addingTimeInterval(30), 30});
            }
            if (snapshot.history.size() > 25) snapshot.history.pop_back();
            machine.data->saveSnapshot(snapshot, pick(4) != 0);
            break;
        }
        default:
            snapshot.discoveryChoices = DiscoveryChoice::appending(
                pick(2) == 0 ? DiscoveryChoice::learning(pick(2) == 0) : DiscoveryChoice::reset(now),
                snapshot.discoveryChoices);
            machine.data->saveSnapshot(snapshot, true);
        }
        machine.wall.advance(1);
    }

    int pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

private:
    const LocalPlaylist* anyPlaylist(const UserSnapshot& snapshot) {
        if (snapshot.playlists.empty()) return nullptr;
        return &snapshot.playlists[static_cast<std::size_t>(pick(static_cast<int>(snapshot.playlists.size())))];
    }

    std::mt19937 random_;
};

// Whether `b` is a newer change than `a`: made later, where both carry the times of their changes
// (of the value, then of the place) and these differ by the order of rival times (which
// UserCloudTimeOrderTest checks); else of the newer revision.
bool newerChange(const UserCloudRecord& a, const UserCloudRecord& b) {
    if (a.changedAt && b.changedAt) {
        if (const auto byChange = UserCloudTime::compare(*a.changeTime(), *b.changeTime()); byChange != 0) return byChange < 0;
        if (a.placedAt && b.placedAt) {
            if (const auto byPlace = UserCloudTime::compare(*a.placeTime(), *b.placeTime()); byPlace != 0) return byPlace < 0;
        }
    }
    return UserCloudRevision::precedes(a.revision, b.revision);
}

// What a record holds of its item, whatever revision the merge that kept it gave it.
bool sameChange(const UserCloudRecord& a, const UserCloudRecord& b) {
    return a.identity == b.identity && a.position == b.position && a.value == b.value && a.changeTime() == b.changeTime() &&
           a.placeTime() == b.placeTime();
}

// The newest change of each identity any machine ever recorded.
class NewestRecords {
public:
    void note(const Machine& machine) {
        for (UserCloudRecord record : records(machine)) {
            // As the sync folder holds it once merged.
            record.unsynced = false;
            auto found = newest_.find(record.identity);
            if (found == newest_.end()) {
                newest_.emplace(record.identity, std::move(record));
            } else if (newerChange(found->second, record)) {
                found->second = record;
            }
        }
    }
    const std::unordered_map<UserCloudIdentity, UserCloudRecord>& all() const { return newest_; }

private:
    std::unordered_map<UserCloudIdentity, UserCloudRecord> newest_;
};

// What a record holds of its item, whatever revision the merge that kept it gave it.
std::string changeOf(UserCloudRecord record) {
    record.revision = {};
    record.unsynced = false;
    record.formerDeviceID.reset();
    return json::encodeText(record);
}

// Of each item, the changes a machine showed when it changed the item again: a change made after
// seeing them, which must hold over them whatever the clocks say.
class SeenChanges {
public:
    void before(const Machine& machine) {
        shown_.clear();
        for (const auto& record : records(machine)) shown_.emplace(record.identity, changeOf(record));
    }
    void after(const Machine& machine) {
        for (const auto& record : records(machine)) {
            if (!record.unsynced) continue;
            const auto was = shown_.find(record.identity);
            if (was != shown_.end() && was->second != changeOf(record)) seen_[record.identity].insert(was->second);
        }
    }
    bool wasSeen(const UserCloudRecord& record) const {
        const auto found = seen_.find(record.identity);
        return found != seen_.end() && found->second.contains(changeOf(record));
    }

private:
    std::unordered_map<UserCloudIdentity, std::string> shown_;
    std::unordered_map<UserCloudIdentity, std::set<std::string>> seen_;
};

// The other machines' clocks, off from the first's by these, picked by the seed.
constexpr double offsets[] = {0, -30, 30, -300, 300, -3600, 3600, -86400, 86400};

// One run of the editor from `seed`; its faults are the test's.
void runOneSeed(unsigned seed) {
    ScratchFolder scratch;
    async::ManualExecutor executor;
    async::ManualClock clock(executor);
    MemoryCloud cloud;
    ChangeTime time(clock);
    Machine first(1, cloud, executor, clock, scratch.path() / "first", time, 0);
    Machine second(2, cloud, executor, clock, scratch.path() / "second", time, offsets[seed % std::size(offsets)]);
    Machine third(3, cloud, executor, clock, scratch.path() / "third", time, offsets[seed / std::size(offsets) % std::size(offsets)]);
    Editor editor(seed);
    NewestRecords newest;
    SeenChanges seen;

    for (int round = 0; round < rounds; ++round) {
        Machine* const machines[] = {&first, &second, &third};
        Machine& machine = *machines[editor.pick(3)];
        time.edited();
        seen.before(machine);
        editor.edit(machine);
        seen.after(machine);
        newest.note(machine);
        runWithWriters(executor, {first.data->writer(), second.data->writer(), third.data->writer()});
        if (editor.pick(3) == 0) {
            advanceWithWriters(clock, executor, {first.data->writer(), second.data->writer(), third.data->writer()},
                               std::chrono::milliseconds(editor.pick(700)));
        }
    }
    newest.note(first);
    newest.note(second);
    newest.note(third);

    for (int pass = 0; pass < 3; ++pass) {
        for (Machine* machine : {&first, &second, &third}) {
            machine->data->cloud()->schedule();
            advanceWithWriters(clock, executor, {first.data->writer(), second.data->writer(), third.data->writer()}, 1s);
        }
    }

    EXPECT_GT(cloud.conflicts, 0) << "no save raced another";
    EXPECT_EQ(first.data->cloudState(), UserCloudSyncState::synchronized);
    EXPECT_EQ(second.data->cloudState(), UserCloudSyncState::synchronized);
    EXPECT_EQ(third.data->cloudState(), UserCloudSyncState::synchronized);
    EXPECT_EQ(synchronisedPart(first.data->snapshot()), synchronisedPart(second.data->snapshot()));
    EXPECT_EQ(synchronisedPart(first.data->snapshot()), synchronisedPart(third.data->snapshot()));
    ASSERT_TRUE(cloud.replica);
    const UserCloudReplica& remote = *cloud.replica;
    EXPECT_EQ(records(first), remote.records());
    EXPECT_EQ(records(second), remote.records());
    EXPECT_EQ(records(third), remote.records());
    std::unordered_map<UserCloudIdentity, UserCloudRecord> final;
    for (const auto& record : remote.records()) final.emplace(record.identity, record);
    for (const auto& [identity, record] : newest.all()) {
        const auto found = final.find(identity);
        ASSERT_NE(found, final.end()) << json::encodeText(identity);
        EXPECT_TRUE(sameChange(found->second, record)) << json::encodeText(found->second) << " where " << json::encodeText(record);
        EXPECT_FALSE(seen.wasSeen(found->second)) << "a change made after seeing it is undone: " << json::encodeText(found->second);
    }
}

// The editor's seed is fixed unless told: LORVANE_TEST_SEED replays one (or, with
// LORVANE_TEST_SEEDS, is the first of that many); LORVANE_TEST_SEEDS alone runs that many from it.
TEST(CloudConvergenceTest, ThreeMachinesSharingOneRecordEndEqualWithTheNewestOfEveryItem) {
    const std::vector<unsigned> seeds = seedsToRun(1, 20261212);
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int wrongSeeds = 0;
    for (const unsigned seed : seeds) {
        const int faultsBefore = result.total_part_count();
        {
            SCOPED_TRACE("LORVANE_TEST_SEED=" + std::to_string(seed));
            runOneSeed(seed);
        }
        if (result.total_part_count() != faultsBefore) {
            ++wrongSeeds;
            std::printf("LORVANE_TEST_SEED=%u wrong\n", seed);
        }
    }
    std::printf("%zu seeds from %u: %d seeds wrong\n", seeds.size(), seeds.front(), wrongSeeds);
    EXPECT_EQ(wrongSeeds, 0);
}

}  // namespace
}  // namespace cloud_convergence_test
}  // namespace lorvane::test
