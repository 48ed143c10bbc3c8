// Devices edit their data at random, capture each edit into their journals and from time to time
// exchange replicas: two that merge each other's hold the same records and rebuild the same
// snapshot, whichever side merged which; three or more, their clocks apart and one perhaps of the
// previous version, that sync through one folder in shuffled orders end with the same records and
// the newest change of every item; and rival changes met in every order settle on one winner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "../../storage/TestSeeds.h"
#include "CloudTestValues.h"
#include "LorvaneCore/storage/RebuildUserSnapshot.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {
namespace cloud_convergence_test {
namespace {

using namespace test;

struct Device {
    UserCloudJournal journal;
    UserSnapshot snapshot;

    void save(const UserSnapshot& next, std::optional<Date> at = std::nullopt) {
        journal.capture(snapshot, next, {}, at);
        snapshot = next;
    }
    // Merges `remote`, and checks that the same merge made again (as after an upload that failed)
    // changes nothing.
    void merge(const UserCloudReplica& remote) {
        journal.apply(remote);
        UserCloudJournal again = journal;
        again.apply(remote);
        EXPECT_EQ(again.replica, journal.replica) << "the same merge made twice gave two answers";
        EXPECT_EQ(again.notUploaded, journal.notUploaded);
    }
};

class RandomEditor {
public:
    explicit RandomEditor(std::uint32_t seed) : random_(seed) {}

    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    // One user action on the synchronised data; small pools make both devices touch the same items.
    double now() const { return clock_; }

    UserSnapshot edit(UserSnapshot snapshot) {
        const double at = ++clock_;
        switch (pick(5)) {
        case 0: {
            std::vector<TrackPreference> preferences = snapshot.preferences.toVector();
            editPreference(preferences, at);
            snapshot.preferences = std::move(preferences);
            break;
        }
        case 1: editPlaylists(snapshot.playlists.edit(), at); break;
        case 2: editPins(snapshot.pins.edit()); break;
        case 3: editHistory(snapshot.history.edit(), at); break;
        default: editChoices(snapshot.discoveryChoices.edit(), at); break;
        }
        return snapshot;
    }

private:
    template <class Item, class Id>
    static auto findBy(std::vector<Item>& items, const Id& id, auto idOf) {
        return std::find_if(items.begin(), items.end(), [&](const Item& item) { return idOf(item) == id; });
    }

    template <class Item>
    void moveSomewhere(std::vector<Item>& items, typename std::vector<Item>::iterator it) {
        Item item = std::move(*it);
        items.erase(it);
        items.insert(items.begin() + pick(static_cast<int>(items.size()) + 1), std::move(item));
    }

    void editPreference(std::vector<TrackPreference>& preferences, double at) {
        const int n = pick(8);
        auto it = findBy(preferences, songID(n), [](const TrackPreference& p) { return p.track.id; });
        if (it == preferences.end()) {
            preferences.push_back(preference(n, TrackAffinity::liked, at));
        } else if (pick(3) == 0) {
            preferences.erase(it);
        } else if (pick(2) == 0) {
            it->rest(Date(at));
        } else {
            it->setAffinity(Date(at), static_cast<TrackAffinity>(pick(3)));
        }
    }

    void editPlaylists(std::vector<LocalPlaylist>& playlists, double at) {
        const int n = pick(5);
        auto it = findBy(playlists, playlist(n).id, [](const LocalPlaylist& p) { return p.id; });
        if (it == playlists.end()) {
            playlists.insert(playlists.begin() + pick(static_cast<int>(playlists.size()) + 1),
                             playlist(n, "List " + std::to_string(n), at));
        } else if (pick(3) == 0) {
            playlists.erase(it);
        } else if (pick(2) == 0) {
            it->name = "Renamed " + std::to_string(pick(100));
            it->updatedAt = Date(at);
        } else {
            moveSomewhere(playlists, it);
        }
    }

    void editPins(std::vector<PinnedResource>& pins) {
        const int n = pick(5);
        auto it = findBy(pins, pin(n).resource.id, [](const PinnedResource& p) { return p.resource.id; });
        if (it == pins.end()) {
            pins.push_back(pin(n));
        } else if (pick(2) == 0) {
            pins.erase(it);
        } else {
            moveSomewhere(pins, it);
        }
    }

    void editHistory(std::vector<ListeningSession>& history, double at) {
        const int n = pick(12);
        auto it = findBy(history, session(n, 0).id, [](const ListeningSession& s) { return s.id; });
        if (it == history.end()) {
            history.insert(history.begin(), session(n, at, pick(200)));
        } else if (pick(3) == 0) {
            history.erase(it);
        } else {
            it->listenedSeconds += 1 + pick(30);
        }
    }

    void editChoices(std::vector<DiscoveryChoice>& choices, double at) {
        const ResourceID artist{std::to_string(1 + pick(4)), ResourceKind::artist, ResourceOrigin::catalog};
        switch (pick(4)) {
        case 0: choices = DiscoveryChoice::appending(DiscoveryChoice::learning(pick(2) == 0), choices); break;
        case 1: choices = DiscoveryChoice::appending(DiscoveryChoice::reset(Date(at)), choices); break;
        case 2: choices = DiscoveryChoice::appending(DiscoveryChoice::artist(artist, pick(2) == 0), choices); break;
        default:
            if (!choices.empty()) choices.erase(choices.begin() + pick(static_cast<int>(choices.size())));
            break;
        }
    }

    std::mt19937 random_;
    double clock_ = 1000;
};

// Three hundred rounds of random edits, each recorded with its time or without (as older versions
// did); in the second way B merges what A's merge made of its replica, as it would find it in the
// sync folder, and A's journal is now and then lost and rebuilt from its data. About a second each in
// sanitizer builds.
TEST(CloudConvergence, ExchangingReplicasBothWaysRebuildsTheSameSnapshot) {
    for (const bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "with times, A's journal rebuilt now and then" : "without times");
        RandomEditor editor(20240611);
        Device a{UserCloudJournal(device('A', 1)), {}};
        Device b{UserCloudJournal(device('B', 2)), {}};
        const auto at = [&]() -> std::optional<Date> { return timed ? std::optional(Date(editor.now())) : std::nullopt; };
        int exchanges = 0;
        int rebuilds = 0;
        for (int round = 0; round < 300; ++round) {
            const bool rebuilt = timed && editor.pick(25) == 0;
            if (rebuilt) a.journal = UserCloudJournal::rebuiltFrom(a.snapshot, device('A', 10 + ++rebuilds));
            for (int edits = editor.pick(4); edits > 0; --edits) a.save(editor.edit(a.snapshot), at());
            for (int edits = editor.pick(4); edits > 0; --edits) b.save(editor.edit(b.snapshot), at());
            if (!rebuilt && editor.pick(3) == 0) continue;  // let the devices drift apart for a while

            const UserCloudReplica fromB = b.journal.replica;
            // With times, as through one sync folder: B meets what A's merge made, a rebuilt journal's
            // lifted changes among it.
            const UserCloudReplica fromA = timed ? (a.merge(fromB), a.journal.replica) : a.journal.replica;
            if (!timed) a.merge(fromB);
            b.merge(fromA);
            a.snapshot = rebuildUserSnapshot(a.snapshot, a.journal.replica);
            b.snapshot = rebuildUserSnapshot(b.snapshot, b.journal.replica);
            ASSERT_EQ(a.journal.replica, b.journal.replica) << "round " << round;
            ASSERT_EQ(a.snapshot, b.snapshot) << "round " << round;
            ++exchanges;
        }
        EXPECT_GT(exchanges, 150);
    }
}

// The records as the previous version reads and writes them: with the times, without the clock
// readings beside them.
UserCloudReplica withoutReadings(const UserCloudReplica& replica) {
    std::vector<UserCloudRecord> records = replica.records();
    for (UserCloudRecord& record : records) {
        record.changedClock.reset();
        record.changedOver.reset();
        record.placedClock.reset();
        record.placedOver.reset();
    }
    return UserCloudReplica(replica.schemaVersion(), std::move(records));
}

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

// What a record holds of its item, whatever revision the merge that kept it gave it and whether or
// not the previous version wrote it back.
std::string changeOf(const UserCloudRecord& record) {
    UserCloudRecord change = withoutReadings(UserCloudReplica(UserCloudReplica::currentSchemaVersion, {record})).records().front();
    change.revision = {};
    change.unsynced = false;
    change.formerDeviceID.reset();
    return json::encodeText(change);
}

struct Machine {
    Device device;
    // Its clock's distance from the right time.
    double offset;
    // It reads and writes no clock readings, and settles rivals by the times alone.
    bool previousVersion;
};

// One run of `machines` from `seed`: every machine now and then edits and syncs through the one
// folder, in a shuffled order; then all sync twice more. Its faults are the test's.
void runMachines(std::uint32_t seed, std::vector<Machine> machines) {
    RandomEditor editor(seed);
    std::mt19937 order(seed);
    std::optional<UserCloudReplica> folder;
    std::unordered_map<UserCloudIdentity, UserCloudRecord> newest;
    std::unordered_map<UserCloudIdentity, std::set<std::string>> seen;
    const auto note = [&](const UserCloudRecord& record) {
        auto found = newest.find(record.identity);
        if (found == newest.end()) {
            newest.emplace(record.identity, record);
        } else if (newerChange(found->second, record)) {
            found->second = record;
        }
    };
    const auto sync = [&](Machine& machine) {
        const UserCloudReplica remote = folder ? *folder : UserCloudReplica();
        machine.device.merge(machine.previousVersion ? withoutReadings(remote) : remote);
        if (machine.previousVersion) machine.device.journal.replica = withoutReadings(machine.device.journal.replica);
        // The upload: nothing else reached the folder meanwhile.
        folder = machine.device.journal.replica;
        machine.device.journal.notUploaded.clear();
        machine.device.snapshot = rebuildUserSnapshot(machine.device.snapshot, machine.device.journal.replica);
    };
    const auto syncAll = [&] {
        std::vector<Machine*> shuffled;
        for (Machine& machine : machines) shuffled.push_back(&machine);
        std::shuffle(shuffled.begin(), shuffled.end(), order);
        for (Machine* machine : shuffled) {
            if (editor.pick(3) != 0) sync(*machine);
        }
    };

    for (int round = 0; round < 150; ++round) {
        for (Machine& machine : machines) {
            for (int edits = editor.pick(3); edits > 0; --edits) {
                std::unordered_map<UserCloudIdentity, std::string> shown;
                for (const auto& record : machine.device.journal.replica.records()) shown.emplace(record.identity, changeOf(record));
                machine.device.save(editor.edit(machine.device.snapshot), Date(editor.now() + machine.offset));
                if (machine.previousVersion) machine.device.journal.replica = withoutReadings(machine.device.journal.replica);
                for (const auto& record : machine.device.journal.replica.records()) {
                    note(record);
                    if (!record.unsynced) continue;
                    const auto was = shown.find(record.identity);
                    if (was != shown.end() && was->second != changeOf(record)) seen[record.identity].insert(was->second);
                }
            }
        }
        syncAll();
    }
    for (const Machine& machine : machines) {
        for (const auto& record : machine.device.journal.replica.records()) note(record);
    }
    for (int pass = 0; pass < 2; ++pass) {
        for (Machine& machine : machines) sync(machine);
    }

    ASSERT_TRUE(folder);
    bool anyPrevious = false;
    for (const Machine& machine : machines) {
        anyPrevious = anyPrevious || machine.previousVersion;
        EXPECT_EQ(withoutReadings(machine.device.journal.replica), withoutReadings(*folder));
        EXPECT_EQ(machine.device.snapshot, machines.front().device.snapshot);
    }
    for (const UserCloudRecord& record : folder->records()) {
        const auto was = seen.find(record.identity);
        EXPECT_FALSE(was != seen.end() && was->second.contains(changeOf(record)))
            << "a change made after seeing it is undone: " << json::encodeText(record);
        const auto found = newest.find(record.identity);
        if (found == newest.end()) continue;
        // Between a change of the previous version and another of the same time, that version
        // settles them by their counters where it meets them: not always the later by the clock
        // readings, but never one of an earlier time.
        EXPECT_EQ(record.changedAt, found->second.changedAt) << "a newer change is lost: " << json::encodeText(found->second);
        if (anyPrevious) continue;
        EXPECT_EQ(changeOf(record), changeOf(found->second)) << "the newest change is lost";
        EXPECT_EQ(record.changeTime(), found->second.changeTime());
        EXPECT_EQ(record.placeTime(), found->second.placeTime());
    }
    for (const auto& [identity, record] : newest) {
        EXPECT_TRUE(std::any_of(folder->records().begin(), folder->records().end(),
                                [&](const UserCloudRecord& held) { return held.identity == identity; }))
            << "an item is lost: " << json::encodeText(record);
    }
}

// Three and four machines, one of them with its clock running a minute ahead, so that the others'
// changes made over its own carry their clock readings; in every third run one of the slow ones
// is of the previous version. Six seeds meet each of these once, a couple of seconds each under
// the sanitizers; more: LORVANE_TEST_SEED, LORVANE_TEST_SEEDS (tests/storage/TestSeeds.h).
TEST(CloudConvergence, MachinesSyncingThroughOneFolderInShuffledOrdersEndEqualWithTheNewestOfEveryItem) {
    const ::testing::TestResult& result = *::testing::UnitTest::GetInstance()->current_test_info()->result();
    int wrongSeeds = 0;
    const std::vector<unsigned> seeds = test::seedsToRun(6, 20261226);
    for (const unsigned seed : seeds) {
        const int faultsBefore = result.total_part_count();
        const bool previous = seed % 3 == 2;
        std::vector<Machine> machines;
        std::mt19937 pickOffset(seed);
        const int count = seed % 2 == 0 ? 3 : 4;
        for (int n = 0; n < count; ++n) {
            // The first runs ahead; a step or two beside it, the others' times fall among the
            // times of what they made over its changes.
            static constexpr double offsets[] = {0, 30, 59.0015, 59.9995, 60.0005, -0.5};
            const double offset = n == 0 ? 60 : offsets[pickOffset() % std::size(offsets)];
            machines.push_back({Device{UserCloudJournal(device(static_cast<char>('A' + n), n + 1)), {}}, offset, previous && n == 2});
        }
        {
            SCOPED_TRACE("LORVANE_TEST_SEED=" + std::to_string(seed));
            runMachines(seed, std::move(machines));
        }
        if (result.total_part_count() != faultsBefore) {
            ++wrongSeeds;
            std::printf("LORVANE_TEST_SEED=%u wrong\n", seed);
        }
    }
    std::printf("%zu seeds from %u: %d seeds wrong\n", seeds.size(), seeds.front(), wrongSeeds);
    EXPECT_EQ(wrongSeeds, 0);
}

// A rival change of one playlist: the clock readings its machine renamed it at, one after the
// other, over the name a machine whose clock ran fifty seconds ahead gave it at 100; with
// `writtenBack`, it synced its first rename, which the previous version then wrote back.
struct Rival {
    char name;
    std::vector<double> clocks;
    bool writtenBack = false;
};

// The name the playlist ends with on every machine, after the rivals synced through one folder in
// `order` (each merging it and leaving its own there) and then all twice more; every machine must
// end with the same.
std::string settledName(const std::vector<Rival>& rivals, const std::vector<std::size_t>& order) {
    const auto named = [](const std::string& name, double at) {
        UserSnapshot snapshot;
        snapshot.playlists = std::vector{playlist(1, name, at)};
        return snapshot;
    };
    Device fast{UserCloudJournal(device('F', 9)), {}};
    fast.save(named("fast", 100), Date(100));
    std::vector<Device> machines;
    for (std::size_t n = 0; n < rivals.size(); ++n) {
        machines.push_back({UserCloudJournal(device(rivals[n].name, static_cast<int>(n) + 1)), {}});
    }
    UserCloudReplica folder = fast.journal.replica;
    const auto sync = [&](Device& machine) {
        machine.merge(folder);
        folder = machine.journal.replica;
        machine.journal.notUploaded.clear();
        machine.snapshot = rebuildUserSnapshot(machine.snapshot, machine.journal.replica);
    };
    for (Device& machine : machines) sync(machine);
    for (std::size_t n = 0; n < rivals.size(); ++n) {
        for (std::size_t edit = 0; edit < rivals[n].clocks.size(); ++edit) {
            const double clock = rivals[n].clocks[edit];
            machines[n].save(named(std::string(1, rivals[n].name) + std::to_string(edit), clock), Date(clock));
            if (edit == 0 && rivals[n].writtenBack) {
                sync(machines[n]);
                folder = withoutReadings(folder);
            }
        }
    }
    for (const std::size_t n : order) sync(machines[n]);
    for (int pass = 0; pass < 2; ++pass) {
        for (Device& machine : machines) sync(machine);
    }
    for (const Device& machine : machines) EXPECT_EQ(machine.snapshot, machines.front().snapshot);
    return machines.front().snapshot.playlists.items().front().name;
}

// Rivals, some with their clock readings and some without, each met by the others in every order:
// one winner whatever the order, of the later clock between those made over one change or over
// one made over it beside it.
TEST(CloudConvergence, RivalChangesMetInEveryOrderSettleOnOneWinner) {
    const double justAfter = Date(100).addingTimeInterval(UserCloudTime::step).timeIntervalSinceReferenceDate();
    struct Row {
        const char* name;
        std::vector<Rival> rivals;
        std::string winner;
    };
    const Row rows[] = {
        {"one read between the times of two made over the fast one, one of them over its own",
         {{'A', {50, 51}}, {'B', {60}}, {'C', {100.0015}}}, "C0"},
        {"two made over the fast one, and one read at their time", {{'A', {50}}, {'B', {60}}, {'C', {justAfter}}}, "B0"},
        {"three made over the fast one", {{'A', {60}}, {'B', {50}}, {'C', {55}}}, "A0"},
        {"a second change over its own beside two made over the fast one", {{'A', {50, 51}}, {'B', {60}}, {'C', {55}}}, "B0"},
        {"a third change over its own", {{'A', {50, 51, 52}}, {'B', {60}}, {'C', {55}}}, "A2"},
        {"a second change over its own the previous version wrote back", {{'A', {50, 51}, true}, {'B', {40}}, {'C', {45}}}, "A1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::size_t> order(row.rivals.size());
        std::iota(order.begin(), order.end(), 0);
        do {
            std::string met;
            for (const std::size_t n : order) met += row.rivals[n].name;
            EXPECT_EQ(settledName(row.rivals, order), row.winner) << "met in the order " << met;
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

}  // namespace
}  // namespace cloud_convergence_test
}  // namespace lorvane
