// Two computers over one sync folder, each with a clock of its own that may run behind or ahead:
// a change made after seeing the other computer's change of the same item holds whatever the
// clocks say, one computer's own changes keep their order when its clock is set back, and the
// clocks decide only between changes neither saw. A change merged but not yet uploaded keeps its
// claim across a refused upload, a folder gone and a quit.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <unordered_map>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Lorvane/storage/Collections.h"
#include "support/CallbackErrorSink.h"
#include "StoreTestSupport.h"
#include "TestSeeds.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace seen_changes_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr double minute = 60;
constexpr double hour = 3600;
constexpr double day = 86400;
// Where the right clocks stand when a case starts.
constexpr double start = 800'000'000;

UUID playlistID(int n) { return uuid(800 + n); }
// The playlist both computers change.
constexpr int shared = 3;

// The folder's gateway, told before each of its calls: a case makes another computer's save land
// or the folder go away there, or holds a save until the program quits.
class WatchedGateway final : public UserCloudGateway {
public:
    WatchedGateway(std::shared_ptr<UserCloudGateway> inner, async::ManualClock& clock) : inner_(std::move(inner)), clock_(clock) {}

    async::Task<std::string> accountIdentity() override { co_return co_await inner_->accountIdentity(); }
    async::Task<Fetched> fetchReplica(std::string account) override {
        if (beforeFetch) beforeFetch(++fetches);
        co_return co_await inner_->fetchReplica(std::move(account));
    }
    async::Task<void> saveReplica(UserCloudReplica replica, std::optional<std::string> tag, std::string account) override {
        bool hold = false;
        if (beforeSave) hold = beforeSave(++saves);
        // Far beyond any case's end: the save is still out when the program quits.
        if (hold) co_await clock_.sleep(std::chrono::hours(24));
        co_await inner_->saveReplica(std::move(replica), std::move(tag), std::move(account));
    }

    // Given the number of the call, from 1.
    std::function<void(int)> beforeFetch;
    // True holds the save.
    std::function<bool(int)> beforeSave;

private:
    std::shared_ptr<UserCloudGateway> inner_;
    async::ManualClock& clock_;
    int fetches = 0;
    int saves = 0;
};

// A device identifier whose first byte is `room`: of two changes in one block of counters, the one
// of the higher identifier ranks above.
UUID device(int room, int n) {
    char text[37];
    std::snprintf(text, sizeof text, "%02X000000-0000-4000-8000-%012d", room, n);
    return *UUID::parse(text);
}

struct Machine {
    // `byHand`: its store's writer runs only when stepped, so that a change can be made while a
    // pass's merge is queued on it.
    Machine(std::string name, int room, fs::path root, fs::path cloud, double offset, bool byHand = false)
        : name(std::move(name)), room(room), root(std::move(root)), cloud(std::move(cloud)), wall(Date(start + offset)),
          clock(executor), byHand(byHand) {
        open();
    }
    ~Machine() {
        if (data) close();
    }
    // Quits as the program does; the store's folder then holds everything saved.
    void close() {
        collections.reset();
        data->waitForWrites();
        data.reset();
        gateway = nullptr;
        // A pass held at its save ends, cancelled, with the program.
        executor.runUntilIdle();
    }
    void open() {
        fs::create_directories(root / "tmp");
        UserData::Environment environment = environmentIn(root);
        environment.makeDeviceID = [room = room, next = std::make_shared<int>(0)] { return device(room, ++*next); };
        environment.now = [this] { return wall.now(); };
        if (byHand) environment.writerDrive = StoreWriter::Drive::byHand;
        data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), std::move(environment));
        data->openStore(root / "store");
        auto watched = std::make_shared<WatchedGateway>(std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp"), clock);
        gateway = watched.get();
        data->attachCloud(std::move(watched), executor, clock);
        errors.handler = [this](std::exception_ptr) { ADD_FAILURE() << "a change on " << this->name << " was refused"; };
        collections = std::make_unique<Collections>(*data, navigation, nullptr, wall, errors);
        settle();
    }
    void settle() { settleSync(executor, clock, *data); }
    // Runs a pass up to its merge, queued on the writer (driven by hand) and not yet run.
    void passToItsMerge() {
        bool fetched = false;
        gateway->beforeFetch = [&fetched](int) { fetched = true; };
        data->cloud()->schedule();
        for (int step = 0; step < 5000 && !(fetched && data->writer()->worksOut() > 0); ++step) {
            clock.advance(std::chrono::milliseconds(1));
            executor.runUntilIdle();
            if (fetched) continue;
            while (data->writer()->step()) QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            executor.runUntilIdle();
        }
        gateway->beforeFetch = nullptr;
        EXPECT_TRUE(fetched && data->writer()->worksOut() > 0) << "no merge went out on " << name;
    }
    void sync() {
        data->cloud()->schedule();
        settle();
    }
    // Saved without a sync, as a change made between two syncs.
    void change(const std::function<void(UserSnapshot&)>& edit) { saveUnsynced(*data, edit); }
    void setAffinity(int n, TrackAffinity affinity) {
        change([&](UserSnapshot& s) { changePreference(s, n, [&](TrackPreference& p) { p.setAffinity(wall.now(), affinity); }); });
    }
    void rename(const std::string& newName) {
        EXPECT_TRUE(collections->renamePlaylist(playlistID(shared), newName));
        data->waitForWrites();
    }
    // Playlist 3 dragged before playlist `before` (0: to the end), through the sidebar's command.
    void drag(int before) {
        EXPECT_TRUE(collections->movePlaylist(playlistID(shared), before ? std::optional(playlistID(before)) : std::nullopt));
        data->waitForWrites();
    }
    void deleteShared() {
        collections->deletePlaylist(playlistID(shared));
        data->waitForWrites();
    }
    void togglePin() {
        collections->togglePin(resource(7));
        data->waitForWrites();
    }
    void addSong() {
        EXPECT_TRUE(collections->addTracks({song(9)}, playlistID(shared)));
        data->waitForWrites();
    }
    std::vector<UserCloudRecord> records() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.loadJournal().replica.records(); });
    }
    std::string sharedName() const {
        for (const LocalPlaylist& p : data->snapshot().playlists) {
            if (p.id == playlistID(shared)) return p.name;
        }
        return "(none)";
    }

    std::string name;
    int room;
    fs::path root;
    fs::path cloud;
    ManualWallClock wall;
    async::ManualExecutor executor;
    async::ManualClock clock;
    RecordingNavigation navigation;
    CallbackErrorSink errors;
    std::unique_ptr<UserData> data;
    std::unique_ptr<Collections> collections;
    WatchedGateway* gateway = nullptr;
    bool byHand = false;
};

// A, whose clock is right, made playlists 1 to 5 (and whatever `setup` adds); B, whose clock is
// `offset` seconds off, synced them. B's identifier ranks above A's.
struct Pair {
    // `bByHand`: B's store's writer runs only when stepped.
    Pair(double offset, const std::function<void(Machine&)>& setup = {}, bool bByHand = false)
        : a("A", 0x10, scratch.path() / "a", cloudFolder(), 0), b("B", 0xF0, scratch.path() / "b", cloudFolder(), offset, bByHand) {
        a.change([](UserSnapshot& s) {
            for (int n = 1; n <= 5; ++n) {
                LocalPlaylist made = playlist(n);
                made.id = playlistID(n);
                made.name = "Mix " + std::to_string(n);
                s.playlists.push_back(made);
            }
        });
        if (setup) setup(a);
        a.sync();
        b.sync();
        a.sync();
    }
    fs::path cloudFolder() {
        fs::create_directories(scratch.path() / "cloud");
        return scratch.path() / "cloud";
    }
    // Real time passes on both computers.
    void pass(double seconds) {
        a.wall.advance(seconds);
        b.wall.advance(seconds);
    }

    ScratchFolder scratch;
    Machine a;
    Machine b;
};

// The faults of the machines at the end: one not synchronized, or not showing `expected`.
void expectShowing(const std::vector<Machine*>& machines, const UserSnapshot& expected) {
    for (const Machine* machine : machines) {
        EXPECT_EQ(machine->data->cloudState(), UserCloudSyncState::synchronized) << machine->name;
        EXPECT_EQ(synchronisedPart(machine->data->snapshot()), synchronisedPart(expected))
            << machine->name << " shows playlist 3 as \"" << machine->sharedName() << "\"";
    }
}

// One kind of change made on one computer, then another on the computer that saw it.
struct Kind {
    const char* name;
    std::function<void(Machine&)> setup;
    std::function<void(Machine&)> first;
    std::function<void(Machine&)> second;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"rename, rename", {}, [](Machine& m) { m.rename("first"); }, [](Machine& m) { m.rename("second"); }},
        {"rename, delete", {}, [](Machine& m) { m.rename("first"); }, [](Machine& m) { m.deleteShared(); }},
        {"like, unlike", {}, [](Machine& m) { m.setAffinity(1, TrackAffinity::liked); },
         [](Machine& m) { m.setAffinity(1, TrackAffinity::neutral); }},
        {"unlike, like", [](Machine& m) { m.setAffinity(1, TrackAffinity::liked); },
         [](Machine& m) { m.setAffinity(1, TrackAffinity::neutral); }, [](Machine& m) { m.setAffinity(1, TrackAffinity::liked); }},
        {"like, dislike", {}, [](Machine& m) { m.setAffinity(1, TrackAffinity::liked); },
         [](Machine& m) { m.setAffinity(1, TrackAffinity::disliked); }},
        {"pin, unpin", {}, [](Machine& m) { m.togglePin(); }, [](Machine& m) { m.togglePin(); }},
        {"song added twice", {}, [](Machine& m) { m.addSong(); }, [](Machine& m) { m.addSong(); }},
        {"rename, drag", {}, [](Machine& m) { m.rename("first"); }, [](Machine& m) { m.drag(1); }},
        {"drag, drag", {}, [](Machine& m) { m.drag(1); }, [](Machine& m) { m.drag(0); }},
    };
    return all;
}

std::string offsetText(double offset) {
    if (offset == 0) return "right";
    const double size = offset < 0 ? -offset : offset;
    const std::string amount = size >= day ? "1 day" : size >= hour ? "1 hour" : size >= minute ? std::to_string(int(size / minute)) + " min"
                                                                                                 : std::to_string(int(size)) + " s";
    return amount + (offset < 0 ? " behind" : " ahead");
}

TEST(SeenChangesTest, AChangeMadeAfterSeeingTheOtherComputersChangeHoldsWhateverEitherClockSays) {
    const double offsets[] = {0, -30, -hour, -day, 30, hour, day};
    for (const Kind& kind : kinds()) {
        for (const double offset : offsets) {
            // B's clock is off; each computer makes the first change in turn.
            for (const bool bFirst : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", B's clock " + offsetText(offset) + (bFirst ? ", B first" : ", A first"));
                Pair pair(offset, kind.setup);
                Machine& first = bFirst ? pair.b : pair.a;
                Machine& second = bFirst ? pair.a : pair.b;
                pair.pass(10);
                kind.first(first);
                first.sync();
                pair.pass(10);
                second.sync();
                kind.second(second);
                const UserSnapshot expected = second.data->snapshot();
                second.sync();
                pair.pass(10);
                first.sync();
                second.sync();
                expectShowing({&pair.a, &pair.b}, expected);
            }
        }
    }
}

TEST(SeenChangesTest, OneComputersChangesKeepTheirOrderWhenItsClockIsSetBack) {
    const double jumps[] = {2 * minute, hour, day};
    for (const Kind& kind : kinds()) {
        for (const double jump : jumps) {
            // And whether or not the program starts again in between, reading back its journal.
            for (const bool restarted : {false, true}) {
                SCOPED_TRACE(std::string(kind.name) + ", A's clock set back by " + offsetText(jump) +
                             (restarted ? ", restarted in between" : ""));
                Pair pair(0, kind.setup);
                pair.a.wall.advance(jump);
                kind.first(pair.a);
                pair.a.sync();
                if (restarted) pair.a.close();
                pair.a.wall.advance(10 - jump);
                if (restarted) pair.a.open();
                kind.second(pair.a);
                const UserSnapshot expected = pair.a.data->snapshot();
                pair.a.sync();
                pair.b.sync();
                pair.a.sync();
                expectShowing({&pair.a, &pair.b}, expected);
            }
        }
    }
}

// A and B rename playlist 3 between two syncs, A 10 s of real time after B: the one whose clock
// reads later holds, on both.
TEST(SeenChangesTest, ChangesNeitherComputerSawAreSettledByTheirClocks) {
    struct Case {
        double offset;
        const char* holds;
    };
    const Case cases[] = {{0, "on A"}, {-30, "on A"}, {-day, "on A"}, {5, "on A"}, {30, "on B"}, {hour, "on B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("B's clock " + offsetText(c.offset));
        Pair pair(c.offset);
        pair.pass(10);
        pair.b.rename("on B");
        pair.pass(10);
        pair.a.rename("on A");
        pair.a.sync();
        pair.b.sync();
        pair.a.sync();
        EXPECT_EQ(pair.a.sharedName(), c.holds);
        EXPECT_EQ(pair.b.sharedName(), c.holds);
    }
}

// A changes playlist 3 or song 1 and syncs; 10 s later B makes its own change of it while B's pass
// that brings in A's is out on its store's writer: B's window never showed A's change, so the two
// are settled by the clocks, whichever way B's is off.
TEST(SeenChangesTest, AChangeMadeWhileAMergeIsOutIsTimedOverWhatTheWindowShowed) {
    struct InFlight {
        const char* name;
        std::function<void(Machine&)> onA;
        std::function<void(Machine&)> onB;
    };
    const InFlight kinds[] = {
        {"rename", [](Machine& m) { m.rename("on A"); }, [](Machine& m) { m.rename("on B"); }},
        {"like", [](Machine& m) { m.setAffinity(1, TrackAffinity::liked); }, [](Machine& m) { m.setAffinity(1, TrackAffinity::disliked); }},
        {"rename of a playlist deleted", [](Machine& m) { m.deleteShared(); }, [](Machine& m) { m.rename("on B"); }},
    };
    for (const InFlight& kind : kinds) {
        for (const double offset : {-hour, hour}) {
            SCOPED_TRACE(std::string(kind.name) + ", B's clock " + offsetText(offset));
            Pair pair(offset, {}, true);
            pair.pass(10);
            kind.onA(pair.a);
            const UserSnapshot byA = pair.a.data->snapshot();
            pair.a.sync();
            pair.pass(10);
            pair.b.passToItsMerge();
            kind.onB(pair.b);
            const UserSnapshot byB = pair.b.data->snapshot();
            pair.b.settle();
            pair.b.sync();
            pair.a.sync();
            pair.b.sync();
            // B's clock behind: A's change is the later by the clocks.
            const UserSnapshot& expected = offset < 0 ? byA : byB;
            expectShowing({&pair.a, &pair.b}, expected);
        }
    }
}

// Replaces the folder `to` by a copy of `from`.
void copyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// B renamed playlist 3 before A did, by both clocks, and saved it to the sync folder after A's pass
// had fetched it: A's rename, merged but not uploaded, must still hold after A quits and starts
// again, though B's identifier ranks above A's.
TEST(SeenChangesTest, AChangeMergedButNotUploadedHoldsAcrossAQuit) {
    enum class Way { refusedThenGone, goneAtTheUpload, quitDuringThePass };
    const std::pair<Way, const char*> ways[] = {{Way::refusedThenGone, "the upload refused, then the folder gone"},
                                                {Way::goneAtTheUpload, "the folder gone at the upload"},
                                                {Way::quitDuringThePass, "a quit during the pass"}};
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        Pair pair(0);
        const fs::path cloud = pair.a.cloud;
        const fs::path before = pair.scratch.path() / "cloud before";
        const fs::path withB = pair.scratch.path() / "cloud with B";
        const fs::path away = pair.scratch.path() / "cloud away";
        copyFolder(cloud, before);
        pair.pass(10);
        pair.b.rename("on B");
        pair.b.sync();
        copyFolder(cloud, withB);
        copyFolder(before, cloud);
        pair.pass(10);
        pair.a.rename("on A");

        // B's save lands just before A's first one.
        pair.a.gateway->beforeSave = [&, way = way](int save) {
            if (save != 1) return false;
            copyFolder(withB, cloud);
            if (way == Way::goneAtTheUpload) fs::rename(cloud, away);
            return way == Way::quitDuringThePass;
        };
        pair.a.gateway->beforeFetch = [&, way = way](int fetch) {
            if (way == Way::refusedThenGone && fetch == 2) fs::rename(cloud, away);
        };
        pair.a.sync();
        EXPECT_NE(pair.a.data->cloudState(), UserCloudSyncState::synchronized);
        pair.a.close();
        if (fs::exists(away)) fs::rename(away, cloud);
        pair.a.open();
        pair.b.sync();
        pair.a.sync();
        EXPECT_EQ(pair.a.sharedName(), "on A");
        EXPECT_EQ(pair.b.sharedName(), "on A");
        EXPECT_EQ(pair.a.data->cloudState(), UserCloudSyncState::synchronized);
    }
}

// What a record holds of its item, whatever revision a merge gave it.
std::string changeOf(UserCloudRecord record) {
    record.revision = {};
    record.unsynced = false;
    record.formerDeviceID.reset();
    return json::encodeText(record);
}

// Three computers over one folder, the third's clock `offset` seconds off, make random changes of
// a few shared items seconds apart and sync in random order. Every change is made over what its
// computer showed of the item: that record is then one the change saw. At the end all agree, and
// no item ends as a change some computer had seen when it changed the item again. Answers the
// number of items that did.
int undoneInRandomRounds(unsigned seed, double offset) {
    std::mt19937 random(seed);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    ScratchFolder scratch;
    fs::create_directories(scratch.path() / "cloud");
    std::vector<std::unique_ptr<Machine>> machines;
    const char* names[] = {"A", "B", "C"};
    for (int n = 0; n < 3; ++n) {
        machines.push_back(std::make_unique<Machine>(names[n], pick(256), scratch.path() / names[n], scratch.path() / "cloud",
                                                     n == 2 ? offset : 0));
    }
    Machine& first = *machines.front();
    first.change([](UserSnapshot& s) {
        for (int n = 1; n <= 5; ++n) {
            LocalPlaylist made = playlist(n);
            made.id = playlistID(n);
            made.name = "Mix " + std::to_string(n);
            s.playlists.push_back(made);
        }
    });
    for (int round = 0; round < 2; ++round) {
        for (auto& machine : machines) machine->sync();
    }

    // Of each item, the changes a later change was made over.
    std::unordered_map<UserCloudIdentity, std::set<std::string>> seen;
    for (int step = 0; step < 30; ++step) {
        Machine& machine = *machines[static_cast<std::size_t>(pick(3))];
        std::unordered_map<UserCloudIdentity, std::string> before;
        for (const auto& record : machine.records()) before.emplace(record.identity, changeOf(record));
        const auto present = [&](int n) {
            const auto& lists = machine.data->snapshot().playlists;
            return std::any_of(lists.begin(), lists.end(), [&](const LocalPlaylist& p) { return p.id == playlistID(n); });
        };
        const int n = 1 + pick(3);
        switch (pick(6)) {
        case 0:
            if (present(n)) {
                EXPECT_TRUE(machine.collections->renamePlaylist(playlistID(n), machine.name + std::to_string(step)));
            }
            break;
        case 1:
            if (present(n)) {
                const int to = pick(6);
                if (to != n && (to == 0 || present(to))) {
                    machine.collections->movePlaylist(playlistID(n), to ? std::optional(playlistID(to)) : std::nullopt);
                }
            }
            break;
        case 2: {
            static constexpr TrackAffinity affinities[] = {TrackAffinity::liked, TrackAffinity::disliked, TrackAffinity::neutral};
            machine.setAffinity(n, affinities[pick(3)]);
            break;
        }
        case 3: machine.collections->togglePin(resource(6 + pick(2))); break;
        case 4:
            if (present(n)) machine.collections->addTracks({song(9 + pick(2))}, playlistID(n));
            break;
        default:
            if (present(n) && pick(3) == 0) machine.collections->deletePlaylist(playlistID(n));
        }
        machine.data->waitForWrites();
        for (const auto& record : machine.records()) {
            if (!record.unsynced) continue;
            const auto was = before.find(record.identity);
            if (was != before.end() && was->second != changeOf(record)) seen[record.identity].insert(was->second);
        }
        const double seconds = 1 + pick(5);
        for (auto& each : machines) each->wall.advance(seconds);
        if (pick(2) == 0) machines[static_cast<std::size_t>(pick(3))]->sync();
    }
    for (int round = 0; round < 2; ++round) {
        for (auto& machine : machines) machine->sync();
    }

    int undone = 0;
    const std::vector<UserCloudRecord> final = first.records();
    for (auto& machine : machines) {
        EXPECT_EQ(machine->data->cloudState(), UserCloudSyncState::synchronized) << machine->name;
        EXPECT_EQ(machine->records(), final) << machine->name << " differs from A";
    }
    for (const auto& record : final) {
        const auto found = seen.find(record.identity);
        if (found == seen.end() || !found->second.contains(changeOf(record))) continue;
        ++undone;
        ADD_FAILURE() << "a change made over " << changeOf(record).substr(0, 300) << " is undone";
    }
    return undone;
}

// A few fresh seeds unless told: LORVANE_TEST_SEED replays one (or, with LORVANE_TEST_SEEDS, is
// the first of that many); LORVANE_TEST_SEEDS alone runs that many.
TEST(SeenChangesTest, RandomChangesOnThreeComputersOneClockOffUndoNoChangeMadeAfterSeeingAnother) {
    const std::vector<unsigned> seeds = seedsToRun(2);
    for (const double offset : {-30.0, -5 * minute, 30.0, 5 * minute}) {
        int undone = 0;
        int wrongSeeds = 0;
        for (const unsigned seed : seeds) {
            SCOPED_TRACE("LORVANE_TEST_SEED=" + std::to_string(seed) + ", C's clock " + offsetText(offset));
            const int found = undoneInRandomRounds(seed, offset);
            undone += found;
            wrongSeeds += found > 0;
        }
        std::printf("C's clock %s: %zu seeds from %u, %d with a change undone, %d items undone\n", offsetText(offset).c_str(),
                    seeds.size(), seeds.front(), wrongSeeds, undone);
    }
}

}  // namespace
}  // namespace seen_changes_test
}  // namespace lorvane::test
