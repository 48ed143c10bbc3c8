// A store whose cloud journal no longer reads as one: its bytes are set aside beside the database
// with one log line, and saves go on over a journal rebuilt from the rows. Two machines over one
// cloud folder, as the program composes them: after a like, an import and a sync, nothing either
// machine had is lost, and the other machine's newer changes are not undone by the rebuilt records;
// what the user changes after the rebuild holds at the first sync, and the playlists and pins only
// this machine has keep their places. A journal written by a newer program is no damage: it is
// left as it is and every write that would go over it is refused with the store's fixed text.
#include <gtest/gtest.h>

#include <algorithm>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Platform/cloud/CloudDatabase.h"
#include "Platform/sqlite/Database.h"
#include "Platform/sqlite/Statement.h"
#include "support/CallbackErrorSink.h"
#include "DamagedJournals.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace damaged_journal_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string damage = "{\"replica\": [this is no journal";

struct Peer {
    Peer(const fs::path& root, const fs::path& cloud, std::shared_ptr<RecordingLogSink> lines = nullptr,
         ErrorSink* errors = nullptr)
        : root(root), cloud(cloud), clock(executor) {
        fs::create_directories(root / "tmp");
        UserData::Environment environment = environmentIn(root, errors);
        environment.logSink = std::move(lines);
        data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), std::move(environment));
        data->openStore(root / "store");
    }

    void attach() {
        data->attachCloud(std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp"), executor, clock);
        settle();
    }
    void settle() {
        advanceWithWriters(clock, executor, {data->writer()}, 2s);
        data->waitForWrites();
    }
    void sync() {
        data->cloud()->schedule();
        settle();
    }
    // Saves the change the way the program does and answers whether the store kept it.
    template <class Change>
    bool change(Change make, bool syncToCloud = true) {
        UserSnapshot changed = data->snapshot();
        make(changed);
        const SaveResult result = data->saveSnapshot(std::move(changed), syncToCloud);
        settle();
        return result.isSettled() && result.isDurable();
    }
    UserSnapshot rows() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.load(); });
    }

    fs::path root;
    fs::path cloud;
    async::ManualExecutor executor;
    async::ManualClock clock;
    std::unique_ptr<UserData> data;
};

const TrackPreference* preferenceOf(const UserSnapshot& snapshot, int n) {
    for (const TrackPreference& preference : snapshot.preferences) {
        if (preference.track.id == songID(n)) return &preference;
    }
    return nullptr;
}

bool likes(const UserSnapshot& snapshot, int n) {
    const TrackPreference* found = preferenceOf(snapshot, n);
    return found && found->affinity == TrackAffinity::liked;
}

bool pinned(const UserSnapshot& snapshot, int n) {
    return std::any_of(snapshot.pins.begin(), snapshot.pins.end(),
                       [n](const PinnedResource& pin) { return pin.resource.id == resource(n).id; });
}

void writeJournalText(const fs::path& storeFolder, const std::string& text) {
    platform::sqlite::Database database = platform::sqlite::Database::openFile(storeFolder / LocalStore::fileName);
    database.prepare("UPDATE StorageMetadataRecord SET cloudJournal = ?;").bindBlob(1, text).run();
}

void damageJournal(const fs::path& storeFolder) { writeJournalText(storeFolder, damage); }


// The files set aside beside the store.
std::vector<std::string> asideFiles(const fs::path& storeFolder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(storeFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(LocalStore::journalAsideName)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

const LocalPlaylist* playlistOf(const UserSnapshot& snapshot, int n) {
    for (const LocalPlaylist& playlist : snapshot.playlists) {
        if (playlist.id == test::playlist(n).id) return &playlist;
    }
    return nullptr;
}

void unpin(UserSnapshot& s, int n) {
    std::vector<PinnedResource> pins = s.pins.items();
    std::erase_if(pins, [&](const PinnedResource& p) { return p.resource.id == pin(n).resource.id; });
    s.pins = pins;
}

std::vector<int> playlistNumbers(const UserSnapshot& s) {
    std::vector<int> numbers;
    for (const LocalPlaylist& p : s.playlists) {
        for (int n = 1; n <= 9; ++n) {
            if (p.id == playlist(n).id) numbers.push_back(n);
        }
    }
    return numbers;
}

std::vector<int> pinNumbers(const UserSnapshot& s) {
    std::vector<int> numbers;
    for (const PinnedResource& p : s.pins) numbers.push_back(std::stoi(p.resource.id.rawValue));
    return numbers;
}

// Machine A, whose journal a case damages, and machine B, in scratch folders over one cloud folder.
struct TwoMachines {
    TwoMachines() { fs::create_directories(cloud); }

    // A as the program starts it over its folder.
    Peer a(std::shared_ptr<RecordingLogSink> lines = nullptr, ErrorSink* errors = nullptr) const {
        return Peer(rootA, cloud, std::move(lines), errors);
    }
    Peer b() const { return Peer(scratch.path() / "b", cloud); }
    // A's life before the damage, attached to the cloud (what `life` saves is synced unless it says
    // otherwise); A stops when `life` returns.
    void beforeTheDamage(const std::function<void(Peer&)>& life) const {
        Peer first = a();
        first.attach();
        life(first);
    }
    // A started again over its journal made unreadable.
    Peer damagedA(std::shared_ptr<RecordingLogSink> lines = nullptr) const {
        damageJournal(storeA);
        return a(std::move(lines));
    }

    ScratchFolder scratch;
    const fs::path cloud = scratch.path() / "cloud";
    const fs::path rootA = scratch.path() / "a";
    const fs::path storeA = rootA / "store";
};

TEST(DamagedJournalTest, AnUnreadableJournalIsSetAsideAndNothingOfEitherMachineIsLost) {
    TwoMachines machines;
    ASSERT_NO_FATAL_FAILURE(machines.beforeTheDamage([](Peer& a) {
        // Known to both: song 1 liked, song 2 liked.
        ASSERT_TRUE(a.change([](UserSnapshot& s) { s.preferences = {preference(1), preference(2)}; }));
        a.sync();
        // Made on A and never synced before the damage: a pin.
        ASSERT_TRUE(a.change([](UserSnapshot& s) { s.pins.push_back(pin(6)); }, false));
    }));
    Peer b = machines.b();
    b.attach();
    ASSERT_TRUE(likes(b.data->snapshot(), 1));
    // B's newer changes, synced while A is away: song 1 unliked, album 4 pinned.
    ASSERT_TRUE(b.change([](UserSnapshot& s) {
        changePreference(s, 1, [](TrackPreference& p) { p.setNeutral(Date(6000)); });
        s.pins.push_back(pin(4));
    }));
    b.sync();

    const auto lines = std::make_shared<RecordingLogSink>();
    Peer a = machines.damagedA(lines);
    // A like and an import's end, saved before any sync.
    EXPECT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 9, [](TrackPreference& p) { p.setLiked(Date(7000)); }); }))
        << "the like is refused";
    EXPECT_TRUE(a.change([](UserSnapshot& s) {
        s.library = {song(1), song(2), song(9), song(10)};
        s.librarySyncedAt = Date(7100);
    })) << "the import is refused";

    const fs::path aside = machines.storeA / "cloud-journal.unreadable";
    EXPECT_EQ(ScratchFolder::read(aside), damage) << "the damaged bytes are kept";
    std::size_t setAsideLines = 0;
    for (const std::string& line : lines->messages()) setAsideLines += line.find("Cloud journal unreadable") != std::string::npos;
    EXPECT_EQ(setAsideLines, 1u);

    a.attach();
    b.sync();
    a.sync();
    for (const Peer* peer : {&a, &b}) {
        SCOPED_TRACE(peer == &a ? "on A" : "on B");
        for (const UserSnapshot& snapshot : {peer->data->snapshot(), peer->rows()}) {
            EXPECT_TRUE(likes(snapshot, 9)) << "A's like after the damage is lost";
            EXPECT_TRUE(pinned(snapshot, 6)) << "A's pin from before the damage is lost";
            EXPECT_TRUE(likes(snapshot, 2)) << "what both had is lost";
            EXPECT_TRUE(pinned(snapshot, 4)) << "B's pin is lost";
            ASSERT_TRUE(preferenceOf(snapshot, 1));
            EXPECT_EQ(preferenceOf(snapshot, 1)->affinity, TrackAffinity::neutral) << "B's newer unlike is undone";
        }
    }
    EXPECT_EQ(a.data->snapshot().library.size(), 4u) << "the import is lost";
    EXPECT_EQ(synchronisedPart(a.data->snapshot()), synchronisedPart(b.data->snapshot()));
    EXPECT_EQ(a.data->cloudState(), UserCloudSyncState::synchronized);

    // The next start reads the rebuilt journal: nothing more is set aside.
    a.data.reset();
    Peer again = machines.a(lines);
    EXPECT_TRUE(again.change([](UserSnapshot& s) { s.pins.push_back(pin(7)); }));
    EXPECT_FALSE(fs::exists(machines.storeA / "cloud-journal.unreadable-2"));
}

// The user's changes made after the rebuild, before the first sync: each holds there and on a
// machine that syncs later, although the cloud holds newer-counted records of the same items from
// this machine before the damage.
TEST(DamagedJournalTest, WhatTheUserChangesAfterTheRebuildHoldsAtTheFirstSync) {
    struct Case {
        const char* name;
        std::function<void(UserSnapshot&)> change;
        std::function<bool(const UserSnapshot&)> holds;
    };
    const std::vector<Case> cases{
        {"a like removed", [](UserSnapshot& s) { changePreference(s, 1, [](TrackPreference& p) { p.setNeutral(Date(9000)); }); },
         [](const UserSnapshot& s) { return !likes(s, 1); }},
        {"an album unpinned", [](UserSnapshot& s) { unpin(s, 1); }, [](const UserSnapshot& s) { return !pinned(s, 1); }},
        {"a playlist renamed", [](UserSnapshot& s) { s.playlists.edit()[1].name = "Renamed"; },
         [](const UserSnapshot& s) { return playlistOf(s, 2) && playlistOf(s, 2)->name == "Renamed"; }},
        {"a playlist deleted", [](UserSnapshot& s) { s.playlists.edit().erase(s.playlists.edit().begin() + 1); },
         [](const UserSnapshot& s) { return !playlistOf(s, 2) && playlistOf(s, 1) && playlistOf(s, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwoMachines machines;
        ASSERT_NO_FATAL_FAILURE(machines.beforeTheDamage([](Peer& a) {
            // Synced in three saves, so the cloud's records of these items stand above the
            // counters a fresh journal starts from.
            ASSERT_TRUE(a.change([](UserSnapshot& s) { s.preferences = {preference(9)}; }));
            ASSERT_TRUE(a.change([](UserSnapshot& s) {
                s.preferences = {preference(1), preference(9)};
                s.pins = {pin(1), pin(2)};
                s.playlists = {playlist(1), playlist(2), playlist(3)};
            }));
            ASSERT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 8, [](TrackPreference& p) { p.setLiked(Date(8000)); }); }));
        }));
        Peer a = machines.damagedA();
        ASSERT_TRUE(a.change(c.change)) << "the change is refused";
        a.attach();
        a.sync();
        EXPECT_TRUE(c.holds(a.data->snapshot())) << "undone on A by the first sync";
        EXPECT_TRUE(c.holds(a.rows())) << "undone in A's rows by the first sync";
        EXPECT_TRUE(likes(a.data->snapshot(), 9)) << "what was synced before is lost";
        Peer b = machines.b();
        b.attach();
        EXPECT_TRUE(c.holds(b.data->snapshot())) << "not on the other machine";
        EXPECT_EQ(synchronisedPart(a.data->snapshot()), synchronisedPart(b.data->snapshot()));
    }
}

// A drag after each kind of damage, with an unlike or not, while the other machine renamed or
// deleted the dragged playlist or left it alone: at the first sync the drag holds with the other
// machine's name, a deletion stays, and the unlike holds, on both machines.
TEST(DamagedJournalTest, ADragAfterEachKindOfDamageHoldsAtTheFirstSync) {
    enum class OnB { nothing, rename, deletion };
    for (const JournalDamage& kind : journalDamages()) {
        for (const OnB onB : {OnB::nothing, OnB::rename, OnB::deletion}) {
            for (const bool unlike : {false, true}) {
                SCOPED_TRACE(std::string("a journal ") + kind.name +
                             (onB == OnB::rename ? ", playlist 5 renamed on B" : onB == OnB::deletion ? ", playlist 5 deleted on B" : "") +
                             (unlike ? ", song 1 unliked after the drag" : ""));
                TwoMachines machines;
                ASSERT_NO_FATAL_FAILURE(machines.beforeTheDamage([](Peer& a) {
                    ASSERT_TRUE(a.change([](UserSnapshot& s) {
                        s.preferences = {preference(1)};
                        s.playlists = {playlist(1), playlist(2), playlist(3), playlist(4), playlist(5)};
                    }));
                    a.sync();
                    // Song 1 changed twice more, so the cloud's record of it stands blocks above
                    // what a journal made afresh would start from.
                    ASSERT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 1, [](TrackPreference& p) { p.setDisliked(Date(7000)); }); }));
                    ASSERT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 1, [](TrackPreference& p) { p.setLiked(Date(7500)); }); }));
                    ASSERT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 8, [](TrackPreference& p) { p.setLiked(Date(8000)); }); }));
                    a.sync();
                }));
                Peer b = machines.b();
                b.attach();
                if (onB != OnB::nothing) {
                    ASSERT_TRUE(b.change([onB](UserSnapshot& s) {
                        const auto at = s.playlists.begin() + 4;
                        if (onB == OnB::rename) {
                            s.playlists.edit()[4].name = "Renamed";
                        } else {
                            s.playlists.erase(at);
                        }
                    }));
                    b.sync();
                }

                test::damageJournal(machines.storeA, kind);
                Peer a = machines.a();
                std::optional<HandMove> move = HandMove::ofPlaylist(a.data->snapshot(), playlist(5).id, playlist(1).id);
                ASSERT_TRUE(move);
                const SaveResult moved = a.data->saveMove(std::move(*move));
                a.settle();
                ASSERT_TRUE(moved.isSettled() && moved.isDurable()) << "the drag is refused";
                if (unlike) {
                    ASSERT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 1, [](TrackPreference& p) { p.setNeutral(Date(9000)); }); }));
                }
                a.attach();
                a.sync();
                b.sync();
                a.sync();

                const std::vector<int> expected =
                    onB == OnB::deletion ? std::vector<int>{1, 2, 3, 4} : std::vector<int>{5, 1, 2, 3, 4};
                for (const Peer* peer : {&a, &b}) {
                    SCOPED_TRACE(peer == &a ? "on A" : "on B");
                    for (const UserSnapshot& snapshot : {peer->data->snapshot(), peer->rows()}) {
                        EXPECT_EQ(playlistNumbers(snapshot), expected);
                        if (onB == OnB::rename && playlistOf(snapshot, 5)) {
                            EXPECT_EQ(playlistOf(snapshot, 5)->name, "Renamed") << "B's rename is undone";
                        }
                        EXPECT_EQ(likes(snapshot, 1), !unlike) << "the unlike";
                        EXPECT_TRUE(likes(snapshot, 8)) << "what was synced before is lost";
                    }
                }
                EXPECT_EQ(synchronisedPart(a.data->snapshot()), synchronisedPart(b.data->snapshot()));
            }
        }
    }
}

// Playlists and pins made on this machine and not synced, before the damage and after the rebuild,
// keep their places among the synced ones at the first sync, on both machines.
TEST(DamagedJournalTest, PlaylistsAndPinsOnlyThisMachineHasKeepTheirPlaces) {
    TwoMachines machines;
    ASSERT_NO_FATAL_FAILURE(machines.beforeTheDamage([](Peer& a) {
        ASSERT_TRUE(a.change([](UserSnapshot& s) {
            s.pins = {pin(1), pin(2), pin(3)};
            s.playlists = {playlist(1), playlist(2), playlist(3)};
        }));
        // Made before the damage and never synced.
        ASSERT_TRUE(a.change([](UserSnapshot& s) {
            s.pins.push_back(pin(4));
            s.playlists.push_back(playlist(4));
        }, false));
    }));
    Peer a = machines.damagedA();
    // Made after the rebuild.
    ASSERT_TRUE(a.change([](UserSnapshot& s) {
        s.pins.push_back(pin(5));
        s.playlists.push_back(playlist(5));
    }));
    a.attach();
    Peer b = machines.b();
    b.attach();
    for (const Peer* peer : {&a, &b}) {
        SCOPED_TRACE(peer == &a ? "on A" : "on B");
        EXPECT_EQ(playlistNumbers(peer->data->snapshot()), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(pinNumbers(peer->data->snapshot()), (std::vector<int>{1, 2, 3, 4, 5}));
    }
}

// A journal whose replica has a later version than this program writes, as a newer Lorvane leaves
// it before a downgrade: whatever its records hold, it is not taken for damage. Nothing is set
// aside or rebuilt, the text stays byte for byte, a change and a sync are refused with the store's
// text for another version, and the cloud gets nothing from this store.
TEST(DamagedJournalTest, AJournalOfANewerVersionIsLeftAsItIsAndSaid) {
    TwoMachines machines;
    {
        Peer a = machines.a();
        ASSERT_TRUE(a.change([](UserSnapshot& s) { s.preferences = {preference(1)}; }));
    }
    const std::string newer =
        R"({"replica":{"schemaVersion":3,"records":[{"identity":{"mood":{"id":"calm"}},"revision":{"counter":7,)"
        R"("deviceID":"00000000-0000-4000-8000-000000000007"},"position":0,"value":{"mood":{"id":"calm"}}}]},)"
        R"("deviceID":"00000000-0000-4000-8000-000000000007","accountID":"someone","keptForLater":true})";
    writeJournalText(machines.storeA, newer);

    std::vector<std::exception_ptr> reported;
    CallbackErrorSink errors;
    errors.handler = [&](std::exception_ptr error) { reported.push_back(error); };
    Peer a = machines.a(nullptr, &errors);
    EXPECT_TRUE(likes(a.data->snapshot(), 1)) << "the rows are still read";
    EXPECT_FALSE(a.change([](UserSnapshot& s) { s.preferences = {preference(1), preference(2)}; })) << "the change is kept";
    EXPECT_FALSE(likes(a.data->snapshot(), 2)) << "the refused change is still shown";
    a.attach();
    EXPECT_EQ(a.data->cloudState(), UserCloudSyncState::failed);

    ASSERT_EQ(reported.size(), 1u);
    try {
        std::rethrow_exception(reported.front());
    } catch (const LocalStore::StoreError& error) {
        EXPECT_EQ(error, LocalStore::StoreError(LocalStore::StoreError::Case::unsupportedVersion, 3));
        EXPECT_EQ(error.description(), "This database requires a different version of Lorvane.");
    } catch (...) {
        ADD_FAILURE() << "another error is reported";
    }
    a.data.reset();
    EXPECT_EQ(storedJournalText(machines.storeA), newer) << "the newer journal is written over";
    EXPECT_EQ(asideFiles(machines.storeA), std::vector<std::string>{}) << "the newer journal is taken for damage";
    for (const auto& entry : fs::recursive_directory_iterator(machines.cloud)) {
        EXPECT_NE(entry.path().filename(), platform::CloudDatabase::recordFileName) << "the cloud got a record from this store";
    }
}

// Starts that set the damaged journal aside and stop before the rebuilt one is committed, as a
// kill right between the two leaves them (here the commit is refused, a writer of another
// connection holding the database): each start finds the same damage, and the copy set aside
// first stays the only one.
TEST(DamagedJournalTest, StartsStoppedBeforeTheRebuiltJournalIsCommittedSetTheDamageAsideOnce) {
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "store";
    {
        LocalStore store(LocalStore::Location::folder(folder));
        UserSnapshot snapshot = store.load();
        snapshot.pins = {pin(1)};
        store.save(snapshot);
    }
    damageJournal(folder);
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        LocalStore store(LocalStore::Location::folder(folder));
        UserSnapshot snapshot = store.load();
        snapshot.pins.push_back(pin(2));
        platform::sqlite::Database holder = platform::sqlite::Database::openFile(folder / LocalStore::fileName);
        holder.execute("BEGIN IMMEDIATE;");
        EXPECT_ANY_THROW(store.save(snapshot));
        holder.execute("ROLLBACK;");
        EXPECT_EQ(storedJournalText(folder), damage);
        EXPECT_EQ(asideFiles(folder), std::vector<std::string>{"cloud-journal.unreadable"});
    }
    LocalStore store(LocalStore::Location::folder(folder));
    UserSnapshot snapshot = store.load();
    snapshot.pins.push_back(pin(2));
    store.save(snapshot);
    EXPECT_EQ(asideFiles(folder), std::vector<std::string>{"cloud-journal.unreadable"});
    EXPECT_EQ(ScratchFolder::read(folder / "cloud-journal.unreadable"), damage);
    EXPECT_NE(storedJournalText(folder), damage) << "the journal is not rebuilt";
}

}  // namespace
}  // namespace damaged_journal_test
}  // namespace lorvane::test
