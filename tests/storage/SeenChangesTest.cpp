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
// Playlists 1 to 5, "Mix 1" to "Mix 5", as every test's first machine makes them.
void makeFivePlaylists(UserSnapshot& s) {
    for (int n = 1; n <= 5; ++n) {
        LocalPlaylist made = playlist(n);
        made.id = playlistID(n);
        made.name = "Mix " + std::to_string(n);
        s.playlists.push_back(made);
    }
}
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

// The folder as a Lorvane of the previous version reads and writes it: without the clock readings
// beside the times, which it does not read.
class PreviousVersionGateway final : public UserCloudGateway {
public:
    explicit PreviousVersionGateway(std::shared_ptr<UserCloudGateway> inner) : inner_(std::move(inner)) {}

    async::Task<std::string> accountIdentity() override { co_return co_await inner_->accountIdentity(); }
    async::Task<Fetched> fetchReplica(std::string account) override {
        Fetched fetched = co_await inner_->fetchReplica(std::move(account));
        fetched.replica = asPreviousVersionReadsIt(fetched.replica);
        co_return fetched;
    }
    async::Task<void> saveReplica(UserCloudReplica replica, std::optional<std::string> tag, std::string account) override {
        co_await inner_->saveReplica(asPreviousVersionReadsIt(replica), std::move(tag), std::move(account));
    }

private:
    static UserCloudReplica asPreviousVersionReadsIt(const UserCloudReplica& replica) {
        std::vector<UserCloudRecord> records = replica.records();
        for (UserCloudRecord& record : records) {
            json::Json text = json::parse(json::encodeText(record));
            for (const char* key : {"changedClock", "changedOver", "placedClock", "placedOver"}) text.erase(key);
            record = json::decode<UserCloudRecord>(text);
        }
        return UserCloudReplica(replica.schemaVersion(), std::move(records));
    }

    std::shared_ptr<UserCloudGateway> inner_;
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
    // `previous`: a Lorvane of the previous version as far as the folder shows.
    Machine(std::string name, int room, fs::path root, fs::path cloud, double offset, bool byHand = false, bool previous = false)
        : name(std::move(name)), room(room), root(std::move(root)), cloud(std::move(cloud)), wall(Date(start + offset)),
          clock(executor), byHand(byHand), previous(previous) {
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
        std::shared_ptr<UserCloudGateway> folder = std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp");
        if (previous) folder = std::make_shared<PreviousVersionGateway>(std::move(folder));
        auto watched = std::make_shared<WatchedGateway>(std::move(folder), clock);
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
    bool previous = false;
};

// A, whose clock is right, made playlists 1 to 5 (and whatever `setup` adds); B, whose clock is
// `offset` seconds off, synced them. B's identifier ranks above A's.
struct Pair {
    // `bByHand`: B's store's writer runs only when stepped.
    Pair(double offset, const std::function<void(Machine&)>& setup = {}, bool bByHand = false)
        : a("A", 0x10, scratch.path() / "a", cloudFolder(), 0), b("B", 0xF0, scratch.path() / "b", cloudFolder(), offset, bByHand) {
        a.change(makeFivePlaylists);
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

// After A's clock, an hour ahead, stamped a change of an item, B and C, whose clocks are right,
// both change it over A's, neither seeing the other's, `gap` seconds apart: both are taken as made
// just after A's, and of the two the one their clocks read later holds, whichever of B and C ranks
// above. With `previous`, A is a Lorvane of the previous version: what it writes carries no clock
// reading beside its times.
struct TieKind {
    const char* name;
    std::function<void(Machine&)> fast;
    std::function<void(Machine&)> earlier;
    std::function<void(Machine&)> later;
    // Made by the earlier computer a second after its first change, before the later's.
    std::function<void(Machine&)> earlierAgain = {};
};

const std::vector<TieKind>& tieKinds() {
    const auto affinity = [](TrackAffinity to) { return [to](Machine& m) { m.setAffinity(1, to); }; };
    const auto rest = [](Machine& m) {
        m.change([&](UserSnapshot& s) { changePreference(s, 1, [&](TrackPreference& p) { p.rest(m.wall.now()); }); });
    };
    static const std::vector<TieKind> all = {
        {"rename", [](Machine& m) { m.rename("fast"); }, [](Machine& m) { m.rename("earlier"); }, [](Machine& m) { m.rename("later"); }},
        {"rename twice on the earlier", [](Machine& m) { m.rename("fast"); }, [](Machine& m) { m.rename("earlier, first"); },
         [](Machine& m) { m.rename("later"); }, [](Machine& m) { m.rename("earlier"); }},
        {"like, dislike", affinity(TrackAffinity::neutral), affinity(TrackAffinity::liked), affinity(TrackAffinity::disliked)},
        {"rest, like", affinity(TrackAffinity::disliked), rest, affinity(TrackAffinity::liked)},
        {"like, rest", affinity(TrackAffinity::disliked), affinity(TrackAffinity::liked), rest},
        {"drag, drag", [](Machine& m) { m.drag(1); }, [](Machine& m) { m.drag(0); }, [](Machine& m) { m.drag(2); }},
        {"delete, rename", [](Machine& m) { m.rename("fast"); }, [](Machine& m) { m.deleteShared(); }, [](Machine& m) { m.rename("later"); }},
        {"rename, delete", [](Machine& m) { m.rename("fast"); }, [](Machine& m) { m.rename("earlier"); }, [](Machine& m) { m.deleteShared(); }},
    };
    return all;
}

// Whether the later change holds on all four computers, for trial `trial` of the kind: the
// computers' rooms, which of B and C changes first and the gap between them vary by trial.
bool laterHoldsAfterAFastClock(const TieKind& kind, int trial, bool previous) {
    ScratchFolder scratch;
    const fs::path cloud = scratch.path() / "cloud";
    fs::create_directories(cloud);
    Machine a("A", 0x10, scratch.path() / "a", cloud, hour, false, previous);
    const int roomB = (37 * trial + 11) % 256;
    const int roomC = (roomB + 1 + (91 * trial + 40) % 255) % 256;
    Machine b("B", roomB, scratch.path() / "b", cloud, 0);
    Machine c("C", roomC, scratch.path() / "c", cloud, 0);
    a.change(makeFivePlaylists);
    std::vector<Machine*> all = {&a, &b, &c};
    const auto pass = [&](double seconds) {
        for (Machine* machine : all) machine->wall.advance(seconds);
    };
    for (Machine* machine : all) machine->sync();
    pass(10);
    kind.fast(a);
    a.sync();
    b.sync();
    c.sync();
    pass(10);
    Machine& earlier = trial % 2 ? b : c;
    Machine& later = trial % 2 ? c : b;
    kind.earlier(earlier);
    if (kind.earlierAgain) {
        pass(1);
        kind.earlierAgain(earlier);
    }
    pass(1 + trial % 7);
    kind.later(later);
    const UserSnapshot expected = later.data->snapshot();
    earlier.sync();
    later.sync();
    earlier.sync();
    a.sync();
    if (previous) {
        // Each reads back its change as A wrote it back, without the clock reading.
        earlier.sync();
        later.sync();
        a.sync();
    }
    bool holds = true;
    for (const Machine* machine : all) {
        holds = holds && machine->data->cloudState() == UserCloudSyncState::synchronized &&
                synchronisedPart(machine->data->snapshot()) == synchronisedPart(expected);
    }
    return holds;
}

void expectTheLaterHoldsAfterAFastClock(bool previous) {
    constexpr int trials = 20;
    for (const TieKind& kind : tieKinds()) {
        int held = 0;
        for (int trial = 0; trial < trials; ++trial) {
            const bool holds = laterHoldsAfterAFastClock(kind, trial, previous);
            EXPECT_TRUE(holds) << kind.name << ", trial " << trial << (previous ? ", A of the previous version" : "");
            held += holds;
        }
        std::printf("%s%s: the later holds %d of %d\n", kind.name, previous ? " (A of the previous version)" : "", held, trials);
    }
}

// Apart from the other cases, so that each runs as a test of its own beside them.
TEST(FastClockTieTest, OfTwoChangesNeitherSawMadeOverAFastClocksTheOneTheirRightClocksReadLaterHolds) {
    expectTheLaterHoldsAfterAFastClock(false);
}

TEST(PreviousVersionFastClockTieTest, OfTwoChangesNeitherSawMadeOverAFastClockOfThePreviousVersionTheLaterHolds) {
    expectTheLaterHoldsAfterAFastClock(true);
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

// One write of an item: what it holds and who wrote it.
std::string writeOf(const UserCloudRecord& record) { return changeOf(record) + " by " + record.revision.deviceID.uuidString(); }

// A change a computer made in a random round, by its write.
struct MadeChange {
    // The write it was made over, empty for one the round did not make.
    std::string base;
    std::size_t machine = 0;
    // By the right clocks.
    double realTime = 0;
    // What the user did to the item the step chose (not a new key for room of another): a change
    // of its value or existence, or a drag.
    bool chosen = false;
    bool drag = false;
};

// Three computers over one folder, the third's clock `offset` seconds off, make random changes of
// a few shared items seconds apart and sync in random order. Every change is made over what its
// computer showed of the item: that record is then one the change saw. At the end all agree, and
// no item ends as a change some computer had seen when it changed the item again. With the third's
// clock ahead, of two changes of one item made on the right clocks over the same change of the
// third, neither seen by any other change, the later by the clocks holds (of two drags, when both
// were made over the same value). Answers the number of items that ended otherwise, and counts in
// `contests` the pairs of such changes the round made.
int undoneInRandomRounds(unsigned seed, double offset, int& contests) {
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
    first.change(makeFivePlaylists);
    for (int round = 0; round < 2; ++round) {
        for (auto& machine : machines) machine->sync();
    }

    // Of each item, the changes a later change was made over.
    std::unordered_map<UserCloudIdentity, std::set<std::string>> seen;
    std::unordered_map<std::string, MadeChange> changes;
    std::unordered_map<std::string, UserCloudIdentity> identities;
    for (int step = 0; step < 30; ++step) {
        const std::size_t index = static_cast<std::size_t>(pick(3));
        Machine& machine = *machines[index];
        std::unordered_map<UserCloudIdentity, std::string> before;
        std::unordered_map<UserCloudIdentity, std::string> writtenBefore;
        for (const auto& record : machine.records()) {
            before.emplace(record.identity, changeOf(record));
            writtenBefore.emplace(record.identity, writeOf(record));
        }
        const auto present = [&](int n) {
            const auto& lists = machine.data->snapshot().playlists;
            return std::any_of(lists.begin(), lists.end(), [&](const LocalPlaylist& p) { return p.id == playlistID(n); });
        };
        const int n = 1 + pick(3);
        const int what = pick(6);
        std::optional<UserCloudIdentity> chosen;
        switch (what) {
        case 0:
            if (present(n)) {
                EXPECT_TRUE(machine.collections->renamePlaylist(playlistID(n), machine.name + std::to_string(step)));
            }
            chosen = UserCloudIdentity::playlist(playlistID(n));
            break;
        case 1:
            if (present(n)) {
                const int to = pick(6);
                if (to != n && (to == 0 || present(to))) {
                    machine.collections->movePlaylist(playlistID(n), to ? std::optional(playlistID(to)) : std::nullopt);
                }
            }
            chosen = UserCloudIdentity::playlist(playlistID(n));
            break;
        case 2: {
            static constexpr TrackAffinity affinities[] = {TrackAffinity::liked, TrackAffinity::disliked, TrackAffinity::neutral};
            machine.setAffinity(n, affinities[pick(3)]);
            chosen = UserCloudIdentity::preference(songID(n));
            break;
        }
        case 3: {
            const MusicResource pinned = resource(6 + pick(2));
            machine.collections->togglePin(pinned);
            chosen = UserCloudIdentity::pin(pinned.id);
            break;
        }
        case 4:
            if (present(n)) machine.collections->addTracks({song(9 + pick(2))}, playlistID(n));
            chosen = UserCloudIdentity::playlist(playlistID(n));
            break;
        default:
            if (present(n) && pick(3) == 0) machine.collections->deletePlaylist(playlistID(n));
            chosen = UserCloudIdentity::playlist(playlistID(n));
        }
        machine.data->waitForWrites();
        for (const auto& record : machine.records()) {
            if (!record.unsynced) continue;
            const auto was = before.find(record.identity);
            if (was != before.end() && was->second != changeOf(record)) seen[record.identity].insert(was->second);
            if (was != before.end() && was->second == changeOf(record)) continue;
            MadeChange& made = changes[writeOf(record)];
            made.base = was == before.end() ? std::string() : writtenBefore.at(record.identity);
            made.machine = index;
            made.realTime = first.wall.now().timeIntervalSinceReferenceDate();
            made.chosen = chosen == record.identity;
            made.drag = what == 1;
            identities.insert_or_assign(writeOf(record), record.identity);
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
    if (offset <= 0) return undone;
    // The latest change of the third computer a change was made over, and the nearest change of
    // the value a drag was made over: empty where none.
    const auto walk = [&](std::string write, const std::function<bool(const MadeChange&)>& stop) {
        for (auto found = changes.find(write); found != changes.end(); found = changes.find(write)) {
            if (stop(found->second)) return write;
            write = found->second.base;
        }
        return write;
    };
    const auto fastChangeUnder = [&](const std::string& write) {
        const auto found = changes.find(write);
        if (found == changes.end()) return std::string();
        const std::string fast = walk(found->second.base, [](const MadeChange& made) { return made.chosen && made.machine == 2; });
        return changes.contains(fast) ? fast : std::string();
    };
    const auto valueUnder = [&](const std::string& write) {
        return walk(changes.at(write).base, [](const MadeChange& made) { return made.chosen && !made.drag; });
    };
    for (const auto& record : final) {
        const std::string kept = writeOf(record);
        const auto held = changes.find(kept);
        if (held == changes.end() || !held->second.chosen || held->second.machine == 2) continue;
        const std::string fast = fastChangeUnder(kept);
        if (fast.empty()) continue;
        const std::set<std::string>& madeOver = seen[record.identity];
        for (const auto& [write, made] : changes) {
            if (write == kept || identities.at(write) != record.identity || !made.chosen || made.machine == 2) continue;
            if (made.drag != held->second.drag || madeOver.contains(write.substr(0, write.rfind(" by ")))) continue;
            if (fastChangeUnder(write) != fast || (made.drag && valueUnder(write) != valueUnder(kept))) continue;
            ++contests;
            if (made.realTime <= held->second.realTime) continue;
            ++undone;
            ADD_FAILURE() << "of two changes made over " << fast.substr(0, 200) << ", the earlier by the clocks, "
                          << kept.substr(0, 200) << ", holds over " << write.substr(0, 200);
        }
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
        int contests = 0;
        for (const unsigned seed : seeds) {
            SCOPED_TRACE("LORVANE_TEST_SEED=" + std::to_string(seed) + ", C's clock " + offsetText(offset));
            const int found = undoneInRandomRounds(seed, offset, contests);
            undone += found;
            wrongSeeds += found > 0;
        }
        std::printf("C's clock %s: %zu seeds from %u, %d with a change undone, %d items undone or held by the earlier of two "
                    "changes made over C's (of %d such pairs)\n",
                    offsetText(offset).c_str(), seeds.size(), seeds.front(), wrongSeeds, undone, contests);
    }
}

}  // namespace
}  // namespace seen_changes_test
}  // namespace lorvane::test
