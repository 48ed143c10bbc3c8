// A data folder copied to a second computer, or put back from a backup, over one cloud folder: each
// a user data with its store on disk and the folder's gateway as the program composes them. Both
// copies start with one journal under one device identifier; changes of one playlist on each, and
// of different items, must leave every machine syncing, all agreeing and nothing lost. Where sync
// cannot go on, the user reads the cause.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/storage/UserCloudRecord.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Lorvane/preferences/DataPaneState.h"
#include "Lorvane/storage/Collections.h"
#include "Platform/cloud/CloudDatabase.h"
#include "support/CallbackErrorSink.h"
#include "StoreTestSupport.h"
#include "TestSeeds.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace copied_folder_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Playlists 1 to 5, which every machine shows; 3 is the one both copies change.
LocalPlaylist numbered(int n) {
    LocalPlaylist made = playlist(n);
    made.id = uuid(800 + n);
    made.name = "Mix " + std::to_string(n);
    return made;
}
constexpr int rival = 3;

// What one machine alone changed: each item is changed by its owner only, so every machine must
// end with it as the owner's last change left it.
struct Owned {
    std::map<ResourceID, TrackPreference> preferences;
    std::map<UUID, LocalPlaylist> playlists;
};

// The wall clock of the machines of one case: each time it is read, a millisecond later than the
// last, so that every change is recorded at a time of its own, in the order the case makes them.
using WallTicks = std::shared_ptr<std::atomic<std::int64_t>>;

struct Machine {
    // `number` names the machine in messages and picks its items; `ids` seeds the device
    // identifiers its journals take, so that a seed replays the same identifiers.
    Machine(int number, fs::path root, fs::path cloud, unsigned ids, WallTicks ticks = std::make_shared<std::atomic<std::int64_t>>(0))
        : number(number), root(std::move(root)), cloud(std::move(cloud)), clock(executor),
          ids(std::make_shared<std::mt19937>(ids)), ticks(std::move(ticks)) {
        open();
    }
    // Quits as the program does; the store's folder then holds everything saved.
    void close() {
        data->waitForWrites();
        data.reset();
    }
    // Without `settled` the start's sync is still waiting for its first pass.
    void open(bool settled = true) {
        fs::create_directories(root / "tmp");
        UserData::Environment environment = environmentIn(root);
        environment.makeDeviceID = [ids = ids] { return UUID::random(*ids); };
        environment.now = [ticks = ticks] { return Date(1'000'000 + 0.001 * static_cast<double>(++*ticks)); };
        data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), std::move(environment));
        data->openStore(root / "store");
        data->attachCloud(std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp"), executor, clock);
        if (settled) settle();
    }
    void settle() { settleSync(executor, clock, *data); }
    void sync() {
        data->cloud()->schedule();
        settle();
    }
    // Saved without a sync, as a change made between two syncs.
    void change(const std::function<void(UserSnapshot&)>& edit) { saveUnsynced(*data, edit); }
    // Playlist `n` dragged before playlist `before` (0: to the end) through the sidebar's command.
    void drag(int n, int before) {
        ManualWallClock wall{Date(100)};
        RecordingNavigation navigation;
        CallbackErrorSink errors;
        errors.handler = [](std::exception_ptr) { ADD_FAILURE() << "a drag was refused"; };
        Collections collections(*data, navigation, nullptr, wall, errors);
        EXPECT_TRUE(collections.movePlaylist(uuid(800 + n), before ? std::optional(uuid(800 + before)) : std::nullopt));
        data->waitForWrites();
    }
    void rename(int n, const std::string& name) {
        change([&](UserSnapshot& s) {
            for (std::size_t index = 0; index < s.playlists.size(); ++index) {
                if (s.playlists[index].id == uuid(800 + n)) s.playlists.edit()[index].name = name;
            }
        });
    }
    // A change of an item of this machine's own: a song's preference, or a playlist of its own.
    void changeOwn(int item, Date now) {
        if (item < 5) {
            const int n = number * 100 + item;
            change([&](UserSnapshot& s) {
                changePreference(s, n, [&](TrackPreference& p) {
                    p.setAffinity(now, p.affinity == TrackAffinity::liked ? TrackAffinity::disliked : TrackAffinity::liked);
                    owned.preferences.insert_or_assign(p.track.id, p);
                });
            });
            return;
        }
        const UUID id = uuid(900 + number * 10 + item);
        change([&](UserSnapshot& s) {
            LocalPlaylist made{id, "Own " + std::to_string(number), {}, now, now};
            for (std::size_t index = 0; index < s.playlists.size(); ++index) {
                if (s.playlists[index].id != id) continue;
                made = s.playlists[index];
                made.name += "+";
                made.updatedAt = now;
                s.playlists.edit()[index] = made;
                owned.playlists.insert_or_assign(id, made);
                return;
            }
            s.playlists.push_back(made);
            owned.playlists.insert_or_assign(id, made);
        });
    }
    UserCloudJournal journal() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.loadJournal(); });
    }
    UserSnapshot rows() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.load(); });
    }

    int number;
    fs::path root;
    fs::path cloud;
    async::ManualExecutor executor;
    async::ManualClock clock;
    std::shared_ptr<std::mt19937> ids;
    WallTicks ticks;
    std::unique_ptr<UserData> data;
    Owned owned;
};

// Replaces the store folder `to` by a copy of `from`, as a user copies a data folder.
void copyStore(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to.parent_path());
    fs::copy(from, to, fs::copy_options::recursive);
}

// What is wrong with the machines at the end: one not synchronized, two that disagree, an owner's
// change lost. Empty when all is well.
std::vector<std::string> faultsOf(const std::vector<Machine*>& machines, const std::vector<const Owned*>& owners,
                                  bool rivalKept = true) {
    std::vector<std::string> faults;
    const auto fault = [&](const Machine& machine, const std::string& text) {
        faults.push_back("machine " + std::to_string(machine.number) + ": " + text);
    };
    for (const Machine* machine : machines) {
        const UserSnapshot& shown = machine->data->snapshot();
        if (machine->data->cloudState() != UserCloudSyncState::synchronized) {
            fault(*machine, "not synchronized: " + machine->data->cloud()->failureText().value_or("no failure"));
        }
        if (synchronisedPart(machine->rows()) != synchronisedPart(shown)) fault(*machine, "the rows differ from the view");
        if (synchronisedPart(shown) != synchronisedPart(machines.front()->data->snapshot())) {
            fault(*machine, "differs from machine " + std::to_string(machines.front()->number));
        }
        if (rivalKept && std::none_of(shown.playlists.begin(), shown.playlists.end(),
                         [](const LocalPlaylist& p) { return p.id == uuid(800 + rival); })) {
            fault(*machine, "the playlist both copies changed is gone");
        }
        for (const Owned* owner : owners) {
            for (const auto& [id, preference] : owner->preferences) {
                const bool held = std::any_of(shown.preferences.begin(), shown.preferences.end(),
                                              [&](const TrackPreference& p) { return p == preference; });
                if (!held) fault(*machine, "lost the change of song " + id.rawValue);
            }
            for (const auto& [id, playlist] : owner->playlists) {
                const bool held = std::any_of(shown.playlists.begin(), shown.playlists.end(),
                                              [&](const LocalPlaylist& p) { return p == playlist; });
                if (!held) fault(*machine, "lost the change of playlist " + id.uuidString());
            }
        }
    }
    return faults;
}

// The machines of one case over one cloud folder: A, which made playlists 1 to 5, and B, another
// computer that synced them.
struct Setting {
    explicit Setting(unsigned seed)
        : a(1, scratch.path() / "a", cloudFolder(), seed * 8 + 1, ticks), b(4, scratch.path() / "b", cloudFolder(), seed * 8 + 4, ticks) {
        a.change([](UserSnapshot& s) {
            for (int n = 1; n <= 5; ++n) s.playlists.push_back(numbered(n));
        });
        a.sync();
        b.sync();
        a.sync();
    }
    fs::path cloudFolder() {
        fs::create_directories(scratch.path() / "cloud");
        return scratch.path() / "cloud";
    }
    // A quits, its folder is copied to a second computer, and both start.
    std::unique_ptr<Machine> copyA(unsigned ids) {
        a.close();
        copyStore(a.root / "store", scratch.path() / "copy" / "store");
        a.open();
        return std::make_unique<Machine>(2, scratch.path() / "copy", cloudFolder(), ids, ticks);
    }
    void backUpA() {
        a.close();
        copyStore(a.root / "store", scratch.path() / "backup");
        a.open();
    }
    // A quits and its folder is put back from the backup; its changes since are the ones of a
    // machine that never made them. A starts, and what the user changes first comes before the
    // start's sync.
    void restoreA() {
        a.close();
        copyStore(scratch.path() / "backup", a.root / "store");
        a.number = 3;
        a.owned = {};
        a.open(false);
    }

    ScratchFolder scratch;
    WallTicks ticks = std::make_shared<std::atomic<std::int64_t>>(0);
    Machine a;
    Machine b;
};

enum class Rival { rename, drag };

// A change of shared playlist `n` (3 unless told), which other machines may change too.
void changeRival(Machine& machine, Rival kind, int step, int n = rival) {
    if (kind == Rival::rename) {
        machine.rename(n, "Named on " + std::to_string(machine.number) + " at " + std::to_string(step));
    } else {
        // To the front, or to the end: from 1 2 3 4 5 each is a new place for 3.
        machine.drag(n, step % 2 == 1 ? 0 : n == 1 ? 2 : 1);
    }
}

// Both copies of one data folder change playlist 3 and an item of their own before either syncs,
// in the ways of `kinds`; or A, put back from a backup, changes playlist 3 again after its change
// of it since the backup was synced. Then they sync in the order given: every machine syncs, all
// agree, and what each changed of its own items is kept.
TEST(CopiedFolderTest, BothCopiesChangingOnePlaylistAndItemsOfTheirOwnKeepSyncingAndAgree) {
    struct Case {
        const char* name;
        bool restored;
        Rival first, second;
    };
    const Case cases[] = {
        {"copied: renamed on both", false, Rival::rename, Rival::rename},
        {"copied: dragged on both", false, Rival::drag, Rival::drag},
        {"copied: dragged on one, renamed on the other", false, Rival::drag, Rival::rename},
        {"put back: renamed again", true, Rival::rename, Rival::rename},
        {"put back: dragged again", true, Rival::drag, Rival::drag},
        {"put back: dragged, then renamed", true, Rival::drag, Rival::rename},
    };
    for (const Case& c : cases) {
        for (const bool otherFirst : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (otherFirst ? ", the other machine syncs first" : ", A syncs first"));
            Setting setting(7);
            Machine& a = setting.a;
            Machine& b = setting.b;
            std::unique_ptr<Machine> copy;
            Machine* second = nullptr;
            Owned before;
            const UUID firstDevice = a.journal().deviceID;
            if (c.restored) {
                setting.backUpA();
                changeRival(a, c.first, 1);
                a.changeOwn(0, Date(200));
                a.changeOwn(5, Date(200));
                a.sync();
                before = a.owned;
                setting.restoreA();
                second = &a;
            } else {
                copy = setting.copyA(99);
                second = copy.get();
                changeRival(a, c.first, 1);
                a.changeOwn(0, Date(200));
                a.changeOwn(5, Date(200));
            }
            changeRival(*second, c.second, 2);
            second->changeOwn(0, Date(300));
            second->changeOwn(6, Date(300));
            b.changeOwn(1, Date(300));

            std::vector<Machine*> order = otherFirst ? std::vector<Machine*>{&b, &a} : std::vector<Machine*>{&a, &b};
            if (copy) order = otherFirst ? std::vector<Machine*>{copy.get(), &a, &b} : std::vector<Machine*>{&a, copy.get(), &b};
            for (int round = 0; round < 2; ++round) {
                for (Machine* machine : order) machine->sync();
            }
            // And they go on syncing: one more change on each reaches all.
            for (Machine* machine : order) machine->changeOwn(2, Date(400));
            for (int round = 0; round < 2; ++round) {
                for (Machine* machine : order) machine->sync();
            }
            std::vector<const Owned*> owners{&before, &b.owned, &a.owned};
            if (copy) owners.push_back(&copy->owned);
            for (const std::string& fault : faultsOf(order, owners)) ADD_FAILURE() << fault;
            if (copy) {
                EXPECT_NE(a.journal().deviceID, copy->journal().deviceID) << "the copies still write as one device";
            } else {
                EXPECT_NE(a.journal().deviceID, firstDevice) << "A put back still writes as the device it was";
            }
        }
    }
}

// One seed's machines and steps: a copied folder (A and its copy, and B) or a backup put back on A
// (A and B); rival renames and drags of playlist 3 and changes of each machine's own items, with
// syncs between, in an order the seed picks. Answers what went wrong.
std::vector<std::string> raceOneSeed(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    Setting setting(seed);
    Machine& a = setting.a;
    std::unique_ptr<Machine> copy;
    std::vector<Machine*> machines{&a, &setting.b};
    Owned before;
    Date now(1000);
    int step = 0;
    // Once the copies wrote playlist 3 apart, the rival changes go to the other shared playlists:
    // a later change of 3 would hide a merge that stopped over it.
    const int others[] = {1, 2, 4, 5};
    const auto act = [&](Machine& machine) {
        ++step;
        now = now.addingTimeInterval(1);
        switch (pick(8)) {
        case 0:
        case 1: changeRival(machine, Rival::rename, step, others[pick(4)]); break;
        case 2:
        case 3: changeRival(machine, Rival::drag, step, others[pick(4)]); break;
        case 4:
        case 5: machine.changeOwn(pick(8), now); break;
        default: machine.sync();
        }
    };
    const auto rivalKind = [&] { return pick(2) == 0 ? Rival::rename : Rival::drag; };
    // Some use before the copy or the backup.
    const int earlier = pick(6);
    for (int i = 0; i < earlier; ++i) act(pick(2) == 0 ? a : setting.b);
    a.sync();
    if (pick(2) == 0) {
        copy = setting.copyA(seed * 8 + 2);
        machines.insert(machines.begin() + 1, copy.get());
        // Each copy changes playlist 3, and an item of its own, before it meets the other's records.
        changeRival(a, rivalKind(), 0);
        a.changeOwn(pick(8), now);
        changeRival(*copy, rivalKind(), 1);
        copy->changeOwn(pick(8), now);
        if (pick(2) == 0) std::swap(machines[0], machines[1]);
    } else {
        // A's change of playlist 3 since the backup is synced; put back, A changes it again.
        setting.backUpA();
        changeRival(a, rivalKind(), 0);
        a.changeOwn(pick(8), now);
        a.sync();
        before = a.owned;
        setting.restoreA();
        changeRival(a, rivalKind(), 1);
        a.changeOwn(pick(8), now);
        if (pick(2) == 0) std::swap(machines[0], machines[1]);
    }
    // The first syncs after, in the order picked, then anything.
    for (Machine* machine : machines) machine->sync();
    const int steps = 6 + pick(12);
    for (int i = 0; i < steps; ++i) act(*machines[static_cast<std::size_t>(pick(static_cast<int>(machines.size())))]);
    for (int round = 0; round < 2; ++round) {
        for (Machine* machine : machines) machine->sync();
    }
    for (Machine* machine : machines) machine->changeOwn(pick(8), now.addingTimeInterval(1));
    for (int round = 0; round < 2; ++round) {
        for (Machine* machine : machines) machine->sync();
    }
    std::vector<const Owned*> owners{&before};
    for (const Machine* machine : machines) owners.push_back(&machine->owned);
    return faultsOf(machines, owners);
}

// A few seeds from a fresh start unless told: LORVANE_TEST_SEED replays one (or, with
// LORVANE_TEST_SEEDS, is the first of that many); LORVANE_TEST_SEEDS alone runs that many.
TEST(CopiedFolderTest, CopiesAndBackupsRacingChangesOfOnePlaylistAndOfTheirOwnItemsEndAgreedWithNothingLost) {
    const std::vector<unsigned> seeds = seedsToRun(8);
    int wrongSeeds = 0;
    for (const unsigned seed : seeds) {
        const std::vector<std::string> faults = raceOneSeed(seed);
        if (faults.empty()) continue;
        ++wrongSeeds;
        if (wrongSeeds <= 5) {
            for (const std::string& fault : faults) ADD_FAILURE() << "LORVANE_TEST_SEED=" << seed << ": " << fault;
        }
    }
    std::printf("%zu seeds from %u: %d seeds wrong\n", seeds.size(), seeds.front(), wrongSeeds);
    EXPECT_EQ(wrongSeeds, 0);
}

// The song every machine shows liked at the start; the restored machine changes its like.
constexpr int sharedSong = 50;

// What the user does to one item on A before its folder is copied or put back (step 0), and again
// on the copy, or on A once put back (steps 1 and 2, the newest last).
enum class Newer { rename, drag, deletion, unlike, like, renameOfDeleted };

const char* nameOf(Newer kind) {
    switch (kind) {
        case Newer::rename: return "a rename over a rename";
        case Newer::drag: return "a drag over a drag";
        case Newer::deletion: return "a delete over a rename";
        case Newer::unlike: return "an unlike over a dislike";
        case Newer::like: return "a like over an unlike";
        case Newer::renameOfDeleted: return "a rename over a delete";
    }
    return "";
}

void setSharedSong(Machine& machine, TrackAffinity affinity, int step) {
    machine.change([&](UserSnapshot& s) {
        changePreference(s, sharedSong, [&](TrackPreference& p) { p.setAffinity(Date(2000 + step), affinity); });
    });
}

void deleteRival(Machine& machine) {
    machine.change([](UserSnapshot& s) {
        for (std::size_t index = 0; index < s.playlists.size(); ++index) {
            if (s.playlists[index].id == uuid(800 + rival)) {
                s.playlists.erase(s.playlists.begin() + static_cast<std::ptrdiff_t>(index));
                return;
            }
        }
    });
}

std::string stepName(int step) { return "Named at step " + std::to_string(step); }

void changeAt(Machine& machine, Newer kind, int step) {
    switch (kind) {
        case Newer::rename: machine.rename(rival, stepName(step)); return;
        // From 1 2 3 4 5: to the front, to the end, before 2.
        case Newer::drag: machine.drag(rival, step == 0 ? 1 : step == 1 ? 0 : 2); return;
        case Newer::deletion:
            if (step == 0) {
                machine.rename(rival, stepName(step));
            } else {
                deleteRival(machine);
            }
            return;
        case Newer::unlike: setSharedSong(machine, step == 0 ? TrackAffinity::disliked : TrackAffinity::neutral, step); return;
        case Newer::like: setSharedSong(machine, step == 0 ? TrackAffinity::neutral : TrackAffinity::liked, step); return;
        case Newer::renameOfDeleted:
            if (step == 0) {
                deleteRival(machine);
            } else {
                machine.rename(rival, stepName(step));
            }
            return;
    }
}

std::vector<int> numberedOrder(const UserSnapshot& s) {
    std::vector<int> order;
    for (const LocalPlaylist& p : s.playlists) {
        for (int n = 1; n <= 5; ++n) {
            if (p.id == uuid(800 + n)) order.push_back(n);
        }
    }
    return order;
}

// What is wrong with `shown` if the change of `step` is to be the one that holds; empty when it does.
std::string newestMissing(const UserSnapshot& shown, Newer kind, int step) {
    const auto rivalPlaylist = std::find_if(shown.playlists.begin(), shown.playlists.end(),
                                            [](const LocalPlaylist& p) { return p.id == uuid(800 + rival); });
    const bool present = rivalPlaylist != shown.playlists.end();
    const auto affinity = [&]() -> std::optional<TrackAffinity> {
        for (const TrackPreference& p : shown.preferences) {
            if (p.track.id == songID(sharedSong)) return p.affinity;
        }
        return std::nullopt;
    };
    switch (kind) {
        case Newer::rename:
        case Newer::renameOfDeleted:
            if (!present) return "playlist 3 is gone";
            return rivalPlaylist->name == stepName(step) ? "" : "playlist 3 is named \"" + rivalPlaylist->name + "\"";
        case Newer::drag: {
            const std::vector<int> expected = step == 1 ? std::vector<int>{1, 2, 4, 5, 3} : std::vector<int>{1, 3, 2, 4, 5};
            const std::vector<int> order = numberedOrder(shown);
            if (order == expected) return "";
            std::string text = "the order is";
            for (const int n : order) text += " " + std::to_string(n);
            return text;
        }
        case Newer::deletion: return present ? "playlist 3 is back" : "";
        case Newer::unlike: return affinity() == TrackAffinity::neutral ? "" : "the song is not neutral";
        case Newer::like: return affinity() == TrackAffinity::liked ? "" : "the song is not liked";
    }
    return "";
}

// One data folder put back from a backup (once, or twice) or copied, drawn as told: A makes its
// older change after the backup or the copy, with saves of other items before or after it, and
// syncs; then the user's newer change, on A put back (before its start's sync) or on the copy.
// B changes its own items and syncs between when `random` is given. Answers what went wrong.
struct NewestCase {
    Newer kind;
    bool copied;
    bool savesBefore;
    bool savesAfter;
    bool twice;
};

std::string describe(const NewestCase& c) {
    return std::string(c.copied ? "copied" : c.twice ? "put back twice" : "put back") + ", " + nameOf(c.kind) +
           (c.savesBefore ? ", saves before the older change" : "") + (c.savesAfter ? ", saves after it" : "");
}

std::vector<std::string> newestChangeFaults(const NewestCase& c, unsigned seed, std::mt19937* random) {
    const auto pick = [&](int count) { return random ? static_cast<int>((*random)() % static_cast<unsigned>(count)) : 0; };
    Setting setting(seed);
    Machine& a = setting.a;
    Machine& b = setting.b;
    setSharedSong(a, TrackAffinity::liked, 0);
    a.sync();
    b.sync();
    Date now(3000);
    const auto otherSaves = [&](Machine& machine) {
        now = now.addingTimeInterval(1);
        machine.changeOwn(pick(5), now);
        machine.changeOwn(5 + pick(3), now);
    };
    // B's use meanwhile, when a seed draws it.
    const auto maybeB = [&] {
        if (pick(3) == 0) otherSaves(b);
        if (pick(3) == 0) b.sync();
    };
    std::unique_ptr<Machine> copy;
    if (c.copied) {
        copy = setting.copyA(seed * 8 + 3);
    } else {
        setting.backUpA();
    }
    maybeB();
    if (c.savesBefore) otherSaves(a);
    changeAt(a, c.kind, 0);
    if (c.savesAfter) otherSaves(a);
    a.sync();
    maybeB();
    // What A's earlier lives changed of their own items and synced, before it was put back.
    std::vector<Owned> lives;
    Machine* newer = copy.get();
    if (!c.copied) {
        lives.push_back(a.owned);
        setting.restoreA();
        newer = &a;
    }
    // Sometimes the start's sync comes first (a deleted playlist is then gone before it can be renamed).
    const bool syncedFirst = pick(4) == 0;
    if (syncedFirst && c.kind != Newer::renameOfDeleted) newer->sync();
    changeAt(*newer, c.kind, 1);
    int newest = 1;
    if (c.twice) {
        if (pick(2) == 0) otherSaves(a);
        a.sync();
        maybeB();
        lives.push_back(a.owned);
        setting.restoreA();
        // Its own items apart from those of its life before.
        a.number = 5;
        changeAt(a, c.kind, 2);
        newest = 2;
    }
    std::vector<Machine*> machines{&a, &b};
    if (copy) machines.push_back(copy.get());
    if (random) std::shuffle(machines.begin(), machines.end(), *random);
    // The machine that made the newest change syncs first, or after the others.
    for (int round = 0; round < 2; ++round) {
        for (Machine* machine : machines) machine->sync();
    }
    std::vector<const Owned*> owners{&a.owned, &b.owned};
    if (copy) owners.push_back(&copy->owned);
    for (const Owned& life : lives) owners.push_back(&life);
    std::vector<std::string> faults = faultsOf(machines, owners, false);
    for (const Machine* machine : machines) {
        const std::string missing = newestMissing(machine->data->snapshot(), c.kind, newest);
        if (!missing.empty()) faults.push_back("machine " + std::to_string(machine->number) + ": the newest change is undone: " + missing);
    }
    return faults;
}

const Newer allKinds[] = {Newer::rename, Newer::drag, Newer::deletion, Newer::unlike, Newer::like, Newer::renameOfDeleted};

// On a folder put back from a backup, once or twice, or copied, the user's newest change of an item
// holds on every machine over what the same journal made of that item before: whatever the kind of
// change, and whether other saves came before or after the older change.
TEST(CopiedFolderTest, TheNewestChangeOnAFolderPutBackOrCopiedHoldsOverTheOlderOneOfTheSameJournal) {
    // Each kind put back and copied or put back twice, other saves before, after, both or none.
    const NewestCase cases[] = {
        {Newer::rename, false, true, false, false},         {Newer::rename, false, false, false, true},
        {Newer::drag, false, false, true, false},           {Newer::drag, true, false, false, false},
        {Newer::deletion, false, false, false, false},      {Newer::deletion, false, true, true, true},
        {Newer::unlike, false, true, true, false},          {Newer::unlike, true, false, false, false},
        {Newer::like, false, false, false, true},           {Newer::like, false, true, false, false},
        {Newer::renameOfDeleted, true, true, true, false},  {Newer::renameOfDeleted, false, false, true, false},
    };
    for (const NewestCase& c : cases) {
        SCOPED_TRACE(describe(c));
        for (const std::string& fault : newestChangeFaults(c, 11, nullptr)) ADD_FAILURE() << fault;
    }
}

// The same over seeds: the kind, the shape, B's use between and the order of the last syncs drawn.
// A few seeds from a fresh start unless told, as the racing test above.
TEST(CopiedFolderTest, TheNewestChangeOnAFolderPutBackOrCopiedHoldsForAnySeed) {
    const std::vector<unsigned> seeds = seedsToRun(4);
    int wrongSeeds = 0;
    for (const unsigned seed : seeds) {
        std::mt19937 random(seed);
        const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        NewestCase c{allKinds[pick(6)], pick(3) == 0, pick(2) == 0, pick(2) == 0, false};
        c.twice = !c.copied && pick(3) == 0;
        const std::vector<std::string> faults = newestChangeFaults(c, seed, &random);
        if (faults.empty()) continue;
        ++wrongSeeds;
        if (wrongSeeds <= 5) {
            for (const std::string& fault : faults) ADD_FAILURE() << "LORVANE_TEST_SEED=" << seed << " (" << describe(c) << "): " << fault;
        }
    }
    std::printf("%zu seeds from %u: %d seeds wrong\n", seeds.size(), seeds.front(), wrongSeeds);
    EXPECT_EQ(wrongSeeds, 0);
}

// Sync that cannot go on says why, in the Data pane under its warning: the cloud folder holds what
// a newer version wrote, or anything that is no readable replica (a record that breaks the
// replica's rules, text that is no JSON, JSON of another shape, values of the wrong type, a record
// file that cannot be read), which is told as damage in the sync folder, never as the decoder's
// own words.
TEST(CopiedFolderTest, WhereSyncCannotGoOnTheDataPaneSaysTheCause) {
    const std::string record =
        R"({"recordType":"LorvaneUserSnapshot","recordName":"user-data-v1","recordChangeTag":"TAG","assets":{"payload":"TAG.payload"}})";
    const std::string liked =
        json::encodeText(UserCloudRecord{UserCloudIdentity::preference(songID(1)), {1, uuid(77)}, 0, std::nullopt});
    const std::string damaged = "The data in the sync folder is damaged and cannot be read. Your data remains on this computer.";
    struct Case {
        const char* name;
        std::string payload;
        std::string text;
        std::string recordText;
    };
    const Case cases[] = {
        {"a newer version's data", R"({"schemaVersion":3,"records":[]})",
         "The sync folder holds data from a newer version of Lorvane. Update Lorvane on this computer to sync.", ""},
        {"one item recorded twice", R"({"schemaVersion":2,"records":[)" + liked + "," + liked + "]}", damaged, ""},
        {"text that is no JSON", "garbage \x01\x02 not a replica", damaged, ""},
        {"an empty file", "", damaged, ""},
        {"an array", "[]", damaged, ""},
        {"an empty object", "{}", damaged, ""},
        {"records of the wrong type", R"({"schemaVersion":2,"records":[1,"two"]})", damaged, ""},
        {"records that are an object", R"({"schemaVersion":2,"records":{}})", damaged, ""},
        {"a version that is text", R"({"schemaVersion":"2","records":[]})", damaged, ""},
        {"a record without its revision", R"({"schemaVersion":2,"records":[{"identity":{"kind":"preference"},"position":0}]})", damaged, ""},
        {"a replica cut short", R"({"schemaVersion":2,"records":[)" + liked.substr(0, liked.size() / 2), damaged, ""},
        {"a record file that is no JSON", R"({"schemaVersion":2,"records":[]})", damaged, "not a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        Machine machine(1, scratch.path() / "a", scratch.path() / "cloud", 1);
        const fs::path folder =
            platform::CloudDatabase::containerFolder(scratch.path() / "cloud", "iCloud.org.lorvane.Lorvane") / "user-data-v1";
        ScratchFolder::write(folder / "record.json", c.recordText.empty() ? record : c.recordText);
        ScratchFolder::write(folder / "TAG.payload", c.payload);
        machine.sync();
        EXPECT_EQ(machine.data->cloudState(), UserCloudSyncState::failed);
        EXPECT_EQ(machine.data->cloud()->failureText(), c.text);
        EXPECT_EQ(dataPaneFailureDetail(machine.data->cloudState(), machine.data->cloud()->failureText()),
                  std::optional(QString::fromStdString(c.text)));
    }
}

// What the user changed last, of one item, on a folder put back or copied: the kinds of change
// a user makes, each of one item every machine shows.
enum class Kind { rename, addSong, songsOrder, drag, deletion, like, unlike, dislike, rest, pin, unpin };

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::rename: return "a rename";
        case Kind::addSong: return "a song added";
        case Kind::songsOrder: return "the songs' order";
        case Kind::drag: return "a drag";
        case Kind::deletion: return "a delete";
        case Kind::like: return "a like";
        case Kind::unlike: return "an unlike";
        case Kind::dislike: return "a dislike";
        case Kind::rest: return "a rest";
        case Kind::pin: return "a pin";
        case Kind::unpin: return "an unpin";
    }
    return "";
}

// The resource every machine shows pinned at the start.
constexpr int pinnedCard = 61;

// What a machine shows of the item a kind of change touches: playlist 3, the playlists' order,
// the shared song's preference or the card's pin.
enum class Item { playlist, order, song, pin };

Item itemOf(Kind kind) {
    switch (kind) {
        case Kind::rename:
        case Kind::addSong:
        case Kind::songsOrder:
        case Kind::deletion: return Item::playlist;
        case Kind::drag: return Item::order;
        case Kind::like:
        case Kind::unlike:
        case Kind::dislike:
        case Kind::rest: return Item::song;
        case Kind::pin:
        case Kind::unpin: return Item::pin;
    }
    return Item::playlist;
}

std::string shownItem(const UserSnapshot& s, Item item) {
    switch (item) {
        case Item::playlist:
            for (const LocalPlaylist& p : s.playlists) {
                if (p.id != uuid(800 + rival)) continue;
                std::string text = "playlist 3 \"" + p.name + "\" with songs";
                for (const QueueEntry& entry : p.entries) text += " " + entry.track.id.rawValue;
                return text;
            }
            return "playlist 3 deleted";
        case Item::order: {
            std::string text = "order";
            for (const int n : numberedOrder(s)) text += " " + std::to_string(n);
            return text;
        }
        case Item::song:
            for (const TrackPreference& p : s.preferences) {
                if (p.track.id != songID(sharedSong)) continue;
                return "the song " + json::encodeText(p.affinity) + " at " +
                       std::to_string(p.affinityUpdatedAt.value_or(Date()).timeIntervalSinceReferenceDate()) +
                       (p.restedAt ? ", resting" : "");
            }
            return "no preference of the song";
        case Item::pin:
            for (const PinnedResource& p : s.pins) {
                if (p.resource.id == resource(pinnedCard).id) return "the card pinned at " + std::to_string(p.pinnedAt.timeIntervalSinceReferenceDate());
            }
            return "the card is not pinned";
    }
    return "";
}

// Makes a change of `kind` on `machine`, told apart from every other by `step`.
void changeOf(Machine& machine, Kind kind, int step) {
    const Date date(5000 + step);
    const auto editRival = [&](const std::function<void(LocalPlaylist&)>& edit) {
        machine.change([&](UserSnapshot& s) {
            for (std::size_t index = 0; index < s.playlists.size(); ++index) {
                if (s.playlists[index].id == uuid(800 + rival)) edit(s.playlists.edit()[index]);
            }
        });
    };
    switch (kind) {
        case Kind::rename: machine.rename(rival, stepName(step)); return;
        case Kind::addSong:
            editRival([&](LocalPlaylist& p) { p.entries.push_back(QueueEntry{uuid(7000 + step), song(700 + step)}); });
            return;
        case Kind::songsOrder:
            editRival([](LocalPlaylist& p) { std::rotate(p.entries.begin(), p.entries.begin() + 1, p.entries.end()); });
            return;
        // To the front at an even step, to the end at an odd one: from where it stands, else the other.
        case Kind::drag: {
            const std::vector<int> order = numberedOrder(machine.data->snapshot());
            const bool toFront = step % 2 == 0 ? order.front() != rival : order.back() == rival;
            machine.drag(rival, toFront ? order.front() : 0);
            return;
        }
        case Kind::deletion: deleteRival(machine); return;
        case Kind::like: setSharedSong(machine, TrackAffinity::liked, 3000 + step); return;
        case Kind::unlike: setSharedSong(machine, TrackAffinity::neutral, 3000 + step); return;
        case Kind::dislike: setSharedSong(machine, TrackAffinity::disliked, 3000 + step); return;
        case Kind::rest:
            machine.change([&](UserSnapshot& s) { changePreference(s, sharedSong, [&](TrackPreference& p) { p.rest(date); }); });
            return;
        case Kind::pin:
        case Kind::unpin:
            machine.change([&](UserSnapshot& s) {
                for (std::size_t index = 0; index < s.pins.size(); ++index) {
                    if (s.pins[index].resource.id != resource(pinnedCard).id) continue;
                    s.pins.erase(s.pins.begin() + static_cast<std::ptrdiff_t>(index));
                    break;
                }
                if (kind == Kind::pin) s.pins.push_back(PinnedResource{resource(pinnedCard), date});
            });
            return;
    }
}

// Every machine shows playlists 1 to 5, playlist 3 with three songs, the shared song liked and the
// card pinned.
void prepare(Setting& setting) {
    setting.a.change([](UserSnapshot& s) {
        for (std::size_t index = 0; index < s.playlists.size(); ++index) {
            if (s.playlists[index].id != uuid(800 + rival)) continue;
            for (int n = 1; n <= 2; ++n) s.playlists.edit()[index].entries.push_back(QueueEntry{uuid(6000 + n), song(600 + n)});
        }
        s.pins.push_back(PinnedResource{resource(pinnedCard), Date(60)});
    });
    setSharedSong(setting.a, TrackAffinity::liked, 0);
    setting.a.sync();
    setting.b.sync();
}

// What a machine must end with of each item: the view of it its last change left.
using Expected = std::vector<std::pair<Item, std::string>>;

void expectItem(Expected& expected, const Machine& machine, Item item) {
    expected.emplace_back(item, shownItem(machine.data->snapshot(), item));
}

// Two rounds of syncs in `order`, then what is wrong: a machine not synchronized or disagreeing, a
// change of a machine's own items lost, an item not as its last change left it.
std::vector<std::string> lastChangeFaults(const std::vector<Machine*>& order, const std::vector<const Owned*>& owners,
                                          const Expected& expected) {
    for (int round = 0; round < 2; ++round) {
        for (Machine* machine : order) machine->sync();
    }
    std::vector<std::string> faults = faultsOf(order, owners, false);
    for (const Machine* machine : order) {
        for (const auto& [item, shown] : expected) {
            const std::string now = shownItem(machine->data->snapshot(), item);
            if (now != shown) faults.push_back("machine " + std::to_string(machine->number) + ": the last change is undone: " + now + " where " + shown);
        }
    }
    return faults;
}

// A change and then a drag on a folder put back or copied. A changes
// the item (and renames playlist 3) after the backup or the copy and syncs; then, on A put back
// (before its start's sync) or on the copy, the user makes the change of `kind` and drags playlist 3:
// both hold everywhere.
struct ThenDragCase {
    Kind kind;
    bool copied;
};

std::string describe(const ThenDragCase& c) {
    return std::string(c.copied ? "copied: " : "put back: ") + nameOf(c.kind) + ", then a drag";
}

std::vector<std::string> changeThenDragFaults(const ThenDragCase& c, unsigned seed, std::mt19937* random) {
    const auto pick = [&](int count) { return random ? static_cast<int>((*random)() % static_cast<unsigned>(count)) : 0; };
    Setting setting(seed);
    prepare(setting);
    Machine& a = setting.a;
    std::unique_ptr<Machine> copy;
    if (c.copied) {
        copy = setting.copyA(seed * 8 + 5);
    } else {
        setting.backUpA();
    }
    // The older change: of the same kind, and a rename, on A after the backup or the copy.
    const Kind older = c.kind == Kind::like ? Kind::dislike : c.kind == Kind::unpin ? Kind::pin : c.kind == Kind::pin ? Kind::unpin : Kind::like;
    changeOf(a, c.kind == Kind::rename ? Kind::like : older, 1);
    changeOf(a, Kind::rename, 2);
    if (pick(2) == 0) a.changeOwn(pick(5), Date(3100));
    a.sync();
    if (pick(2) == 0) setting.b.sync();
    std::vector<Owned> lives;
    Machine* newer = copy.get();
    if (!c.copied) {
        lives.push_back(a.owned);
        setting.restoreA();
        newer = &a;
    }
    changeOf(*newer, c.kind, 3);
    changeOf(*newer, Kind::drag, 5);
    Expected expected;
    expectItem(expected, *newer, Item::order);
    if (itemOf(c.kind) != Item::order) expectItem(expected, *newer, itemOf(c.kind));
    if (pick(2) == 0) newer->changeOwn(pick(8), Date(3200));
    std::vector<Machine*> order{&a, &setting.b};
    if (copy) order.push_back(copy.get());
    if (random) {
        std::shuffle(order.begin(), order.end(), *random);
    } else if (copy) {
        std::swap(order.front(), order.back());
    }
    std::vector<const Owned*> owners{&a.owned, &setting.b.owned};
    if (copy) owners.push_back(&copy->owned);
    for (const Owned& life : lives) owners.push_back(&life);
    return lastChangeFaults(order, owners, expected);
}

const Kind thenDragKinds[] = {Kind::rename, Kind::addSong, Kind::songsOrder, Kind::drag, Kind::like,
                              Kind::unlike, Kind::dislike, Kind::rest, Kind::pin, Kind::unpin};

// On a folder put back or copied, a change of any kind followed by a drag of playlist 3 both hold
// on every machine over what the folder's journal changed of them before.
TEST(CopiedFolderTest, AChangeOfAnyKindAndThenADragOnAFolderPutBackOrCopiedBothHold) {
    for (const bool copied : {false, true}) {
        for (const Kind kind : thenDragKinds) {
            const ThenDragCase c{kind, copied};
            SCOPED_TRACE(describe(c));
            for (const std::string& fault : changeThenDragFaults(c, 21, nullptr)) ADD_FAILURE() << fault;
        }
    }
}

// A change the backup caught before it was synced (made, and the program quit or the
// folder missing), which the computer synced afterwards; later the same computer, or the other,
// changes that item again and syncs; then the backup is put back. The later change holds.
struct UnsyncedAtBackupCase {
    Kind caught;
    Kind later;
    bool laterOnOther;
};

std::string describe(const UnsyncedAtBackupCase& c) {
    return std::string(nameOf(c.caught)) + " unsynced at the backup, then " + nameOf(c.later) + " on " +
           (c.laterOnOther ? "the other computer" : "the same computer");
}

std::vector<std::string> unsyncedAtBackupFaults(const UnsyncedAtBackupCase& c, unsigned seed, std::mt19937* random) {
    const auto pick = [&](int count) { return random ? static_cast<int>((*random)() % static_cast<unsigned>(count)) : 0; };
    Setting setting(seed);
    prepare(setting);
    Machine& a = setting.a;
    Machine& b = setting.b;
    if (c.caught == Kind::like) changeOf(a, Kind::unlike, 1);
    if (c.caught == Kind::pin) changeOf(a, Kind::unpin, 1);
    if (c.caught == Kind::like || c.caught == Kind::pin) {
        a.sync();
        b.sync();
    }
    // Made and not synced: the program quit at once.
    changeOf(a, c.caught, 2);
    if (pick(2) == 0) a.changeOwn(pick(5), Date(3100));
    setting.backUpA();
    // A's life goes on: its start synced the change, and it changes an item of its own.
    a.changeOwn(5 + pick(3), Date(3150));
    a.sync();
    if (pick(2) == 0) b.sync();
    Machine& laterOn = c.laterOnOther ? b : a;
    if (c.laterOnOther) b.sync();
    changeOf(laterOn, c.later, 3);
    Expected expected;
    expectItem(expected, laterOn, itemOf(c.later));
    if (pick(2) == 0) laterOn.changeOwn(pick(8), Date(3200));
    laterOn.sync();
    (c.laterOnOther ? a : b).sync();
    std::vector<Owned> lives{a.owned};
    setting.restoreA();
    std::vector<Machine*> order{&a, &b};
    if (random ? pick(2) == 0 : c.laterOnOther) std::swap(order.front(), order.back());
    std::vector<const Owned*> owners{&a.owned, &b.owned, &lives.front()};
    return lastChangeFaults(order, owners, expected);
}

const UnsyncedAtBackupCase unsyncedAtBackupCases[] = {
    {Kind::rename, Kind::rename, false},      {Kind::rename, Kind::rename, true},
    {Kind::rename, Kind::deletion, false},    {Kind::rename, Kind::deletion, true},
    {Kind::rename, Kind::drag, true},         {Kind::drag, Kind::drag, false},
    {Kind::drag, Kind::drag, true},           {Kind::drag, Kind::rename, true},
    {Kind::songsOrder, Kind::songsOrder, false}, {Kind::songsOrder, Kind::addSong, true},
    {Kind::like, Kind::unlike, false},        {Kind::like, Kind::like, true},
    {Kind::unlike, Kind::like, false},        {Kind::unlike, Kind::like, true},
    {Kind::dislike, Kind::like, false},       {Kind::dislike, Kind::unlike, true},
    {Kind::rest, Kind::like, false},          {Kind::rest, Kind::dislike, true},
    {Kind::pin, Kind::unpin, false},          {Kind::pin, Kind::unpin, true},
    {Kind::unpin, Kind::pin, false},          {Kind::unpin, Kind::pin, true},
};

TEST(CopiedFolderTest, AChangeTheBackupCaughtUnsyncedGivesWayToEveryLaterChangeOfEitherComputer) {
    for (const UnsyncedAtBackupCase& c : unsyncedAtBackupCases) {
        SCOPED_TRACE(describe(c));
        for (const std::string& fault : unsyncedAtBackupFaults(c, 23, nullptr)) ADD_FAILURE() << fault;
    }
}

// A made nothing after the backup; the other computer changed an item since, and A synced
// it; A put back changes the item before its start's sync. A's change, the last, holds; no copy is
// there to notice.
struct NothingAfterBackupCase {
    Kind other;
    Kind restored;
};

std::string describe(const NothingAfterBackupCase& c) {
    return std::string("nothing made after the backup: ") + nameOf(c.other) + " on the other computer, then " +
           nameOf(c.restored) + " put back";
}

std::vector<std::string> nothingAfterBackupFaults(const NothingAfterBackupCase& c, unsigned seed, std::mt19937* random) {
    const auto pick = [&](int count) { return random ? static_cast<int>((*random)() % static_cast<unsigned>(count)) : 0; };
    Setting setting(seed);
    prepare(setting);
    Machine& a = setting.a;
    Machine& b = setting.b;
    setting.backUpA();
    changeOf(b, c.other, 1);
    if (pick(2) == 0) b.changeOwn(pick(5), Date(3100));
    b.sync();
    if (pick(2) == 0) a.sync();
    setting.restoreA();
    changeOf(a, c.restored, 2);
    Expected expected;
    expectItem(expected, a, itemOf(c.restored));
    std::vector<Machine*> order{&a, &b};
    if (random && pick(2) == 0) std::swap(order.front(), order.back());
    return lastChangeFaults(order, {&a.owned, &b.owned}, expected);
}

const NothingAfterBackupCase nothingAfterBackupCases[] = {
    {Kind::rename, Kind::rename},   {Kind::drag, Kind::drag},   {Kind::rename, Kind::deletion},
    {Kind::like, Kind::dislike},    {Kind::unpin, Kind::pin},   {Kind::songsOrder, Kind::addSong},
};

TEST(CopiedFolderTest, TheLastChangeOfAComputerPutBackThatMadeNothingSinceTheBackupHolds) {
    for (const NothingAfterBackupCase& c : nothingAfterBackupCases) {
        SCOPED_TRACE(describe(c));
        // The seeds draw the identifiers, and so which of the two would rank higher by revision.
        for (const unsigned seed : {31u, 32u, 33u, 34u, 35u, 36u}) {
            for (const std::string& fault : nothingAfterBackupFaults(c, seed, nullptr)) ADD_FAILURE() << "seed " << seed << ": " << fault;
        }
    }
}

// Another program's save of the sync folder's replica, each record as `rewrite` makes it of the
// one the folder held.
void rewriteFolder(const fs::path& cloud, const std::string& tag, const std::function<UserCloudRecord(const UserCloudRecord&)>& rewrite) {
    const fs::path folder = platform::CloudDatabase::containerFolder(cloud, "iCloud.org.lorvane.Lorvane") / "user-data-v1";
    const std::string record = ScratchFolder::read(folder / "record.json");
    const std::string key = "\"payload\":\"";
    const std::size_t start = record.find(key) + key.size();
    const std::string asset = record.substr(start, record.find('"', start) - start);
    const UserCloudReplica held = json::decodeText<UserCloudReplica>(ScratchFolder::read(folder / asset));
    std::vector<UserCloudRecord> rewritten;
    for (const UserCloudRecord& r : held.records()) rewritten.push_back(rewrite(r));
    ScratchFolder::write(folder / (tag + ".payload"), json::encodeText(UserCloudReplica(held.schemaVersion(), std::move(rewritten))));
    ScratchFolder::write(folder / "record.json", R"({"recordType":"LorvaneUserSnapshot","recordName":"user-data-v1","recordChangeTag":")" +
                                                     tag + R"(","assets":{"payload":")" + tag + R"(.payload"}})");
}

// The sync folder's replica as an older Lorvane writes it back after its merge: each record with
// only what that version reads (identity, counter and writer, position, value), every field added
// since dropped.
void writeBackAsAnOlderVersion(const fs::path& cloud, int round) {
    rewriteFolder(cloud, "OLDER" + std::to_string(round), [](const UserCloudRecord& r) {
        return UserCloudRecord{r.identity, UserCloudRevision{r.revision.counter, r.revision.deviceID}, r.position, r.value};
    });
}

// Copies that took identifiers of their own, whose records (with the former identifier,
// and new keys for room) an older Lorvane wrote back without the fields it does not know. No
// machine takes another identifier; and the copy's change unsynced gives way to the other
// computer's later change (`laterAfter`: made after the write back, so that it carries its time),
// or, with the copy syncing first over what was written back, nothing is lost.
struct WrittenBackCase {
    Kind kind;
    bool roomKeys;
    bool laterAfter;
};

std::string describe(const WrittenBackCase& c) {
    return std::string("written back by an older version") + (c.roomKeys ? ", with new keys for room, " : ", ") + nameOf(c.kind) +
           " unsynced, then one on the other computer" + (c.laterAfter ? "" : " before the write back");
}

std::vector<std::string> writtenBackFaults(const WrittenBackCase& c, unsigned seed, std::mt19937* random) {
    const auto pick = [&](int count) { return random ? static_cast<int>((*random)() % static_cast<unsigned>(count)) : 0; };
    Setting setting(seed);
    prepare(setting);
    Machine& b = setting.b;
    std::unique_ptr<Machine> copy = setting.copyA(seed * 8 + 6);
    std::vector<Machine*> order{copy.get(), &setting.a, &b};
    const auto rounds = [&] {
        for (int round = 0; round < 2; ++round) {
            for (Machine* machine : order) machine->sync();
        }
    };
    // The copies meet each other's records and each takes an identifier of its own.
    copy->changeOwn(pick(5), Date(3100));
    rounds();
    if (c.roomKeys) {
        // Playlists 1 and 2 in turn just before playlist 5, until their neighbours take new keys.
        for (int drag = 0; drag < 40; ++drag) copy->drag(drag % 2 == 0 ? 1 : 2, 5);
        rounds();
    }
    std::vector<UUID> devices;
    for (const Machine* machine : order) devices.push_back(machine->journal().deviceID);
    if (!c.laterAfter) writeBackAsAnOlderVersion(setting.cloudFolder(), 1);
    changeOf(*copy, c.kind, 2);
    changeOf(b, c.kind, 3);
    Expected expected;
    if (c.laterAfter) expectItem(expected, b, itemOf(c.kind));
    if (c.laterAfter) {
        writeBackAsAnOlderVersion(setting.cloudFolder(), 1);
        b.sync();
    }
    std::vector<std::string> faults = lastChangeFaults(order, {&setting.a.owned, &b.owned, &copy->owned}, expected);
    for (std::size_t index = 0; index < order.size(); ++index) {
        if (order[index]->journal().deviceID != devices[index]) {
            faults.push_back("machine " + std::to_string(order[index]->number) + " took another identifier over records an older version wrote back");
        }
    }
    return faults;
}

const WrittenBackCase writtenBackCases[] = {
    {Kind::rename, false, false}, {Kind::like, false, false}, {Kind::rename, true, false},
    {Kind::rename, true, true},   {Kind::drag, true, true},   {Kind::like, true, true},  {Kind::pin, true, true},
};

// B deletes playlist 3 and syncs; A, not yet synced, renames it a while later; C, put back from a
// backup taken before a change it synced since, drags the playlist before its start's sync, and
// so brings it back. A's rename, made after the deletion and the last change of the playlist's
// name, holds on every computer, and so does the playlist.
TEST(CopiedFolderTest, APlaylistADragBringsBackAfterItsDeletionTakesTheRenameMadeElsewhereSince) {
    Setting setting(5);
    Machine& a = setting.a;
    Machine& b = setting.b;
    const fs::path cRoot = setting.scratch.path() / "c";
    Machine c(3, cRoot, setting.cloudFolder(), 5 * 8 + 3, setting.ticks);
    c.close();
    copyStore(cRoot / "store", setting.scratch.path() / "backup of c");
    c.open();
    c.changeOwn(0, Date(3000));
    c.sync();
    c.close();
    b.change([](UserSnapshot& s) {
        for (std::size_t index = 0; index < s.playlists.size(); ++index) {
            if (s.playlists[index].id == uuid(800 + rival)) s.playlists.erase(s.playlists.begin() + static_cast<std::ptrdiff_t>(index));
        }
    });
    b.sync();
    a.changeOwn(1, Date(3001));
    a.rename(rival, "Renamed on A");
    copyStore(setting.scratch.path() / "backup of c", cRoot / "store");
    c.open(false);
    c.drag(rival, 1);
    c.sync();
    a.sync();
    b.sync();
    c.sync();
    a.sync();
    for (Machine* machine : {&a, &b, &c}) {
        SCOPED_TRACE("machine " + std::to_string(machine->number));
        EXPECT_EQ(machine->data->cloudState(), UserCloudSyncState::synchronized);
        const UserSnapshot& shown = machine->data->snapshot();
        const auto found = std::find_if(shown.playlists.begin(), shown.playlists.end(),
                                        [](const LocalPlaylist& p) { return p.id == uuid(800 + rival); });
        ASSERT_NE(found, shown.playlists.end());
        EXPECT_EQ(found->name, "Renamed on A");
        EXPECT_EQ(synchronisedPart(shown), synchronisedPart(a.data->snapshot()));
    }
}

TEST(CopiedFolderTest, RecordsAnOlderVersionWroteBackAreTheSameWritesAndTheLaterChangeHolds) {
    for (const WrittenBackCase& c : writtenBackCases) {
        SCOPED_TRACE(describe(c));
        for (const std::string& fault : writtenBackFaults(c, 41, nullptr)) ADD_FAILURE() << fault;
    }
}

// Records in the sync folder that name a live machine as the identifier a copy left, one
// machine's naming the other, or each the other's. The named machine, which never was a copy,
// may take an identifier of its own, and loses no change: its change unsynced gives way to the
// other's later one, and each keeps what it changed of its own items.
struct FalseFormerCase {
    Kind kind;
    bool eachOther;
};

std::string describe(const FalseFormerCase& c) {
    return std::string(c.eachOther ? "two machines named each other's former identifier, " : "a live machine named a former identifier, ") +
           nameOf(c.kind) + " unsynced on it, then one on the other";
}

std::vector<std::string> falseFormerFaults(const FalseFormerCase& c, unsigned seed, std::mt19937* random) {
    const auto pick = [&](int count) { return random ? static_cast<int>((*random)() % static_cast<unsigned>(count)) : 0; };
    Setting setting(seed);
    prepare(setting);
    Machine& a = setting.a;
    Machine& b = setting.b;
    b.changeOwn(pick(5), Date(3100));
    b.sync();
    a.sync();
    const UUID aDevice = a.journal().deviceID;
    const UUID bDevice = b.journal().deviceID;
    rewriteFolder(setting.cloudFolder(), "NAMING", [&](const UserCloudRecord& r) {
        UserCloudRecord named = r;
        if (r.revision.deviceID == aDevice) named.formerDeviceID = bDevice;
        if (c.eachOther && r.revision.deviceID == bDevice) named.formerDeviceID = aDevice;
        return named;
    });
    changeOf(b, c.kind, 2);
    if (pick(2) == 0) b.changeOwn(5 + pick(3), Date(3200));
    changeOf(a, c.kind, 3);
    Expected expected;
    expectItem(expected, a, itemOf(c.kind));
    a.changeOwn(5 + pick(3), Date(3300));
    a.sync();
    std::vector<Machine*> order{&b, &a};
    if (random && pick(2) == 0) std::swap(order.front(), order.back());
    return lastChangeFaults(order, {&a.owned, &b.owned}, expected);
}

const FalseFormerCase falseFormerCases[] = {
    {Kind::rename, false}, {Kind::like, false}, {Kind::deletion, false}, {Kind::rename, true}, {Kind::unpin, true},
};

TEST(CopiedFolderTest, AFormerIdentifierNamingALiveMachineLosesNoChange) {
    for (const FalseFormerCase& c : falseFormerCases) {
        SCOPED_TRACE(describe(c));
        for (const std::string& fault : falseFormerFaults(c, 43, nullptr)) ADD_FAILURE() << fault;
    }
}

// A renames playlist 3 and syncs, but its journal still claims the rename as a change no upload
// brought to the folder (as when an upload fails, which then lands at the next pass); the data
// folder is copied to another computer meanwhile. A syncs, drags the playlist and syncs, its
// records in the folder with their place times or without them, as an older Lorvane writes them
// back. The copy's first pass takes no claim of A's for its own: the drag holds on both.
TEST(CopiedFolderTest, ACopyTakesNoClaimOfTheComputerItWasCopiedFromForItsOwn) {
    for (const bool placeTimes : {true, false}) {
        SCOPED_TRACE(placeTimes ? "the records with their place times" : "the records without place times");
        Setting setting(47);
        Machine& a = setting.a;
        a.rename(rival, "Renamed on A");
        a.sync();
        a.data->writer()->lendStore([](LocalStore& store) {
            UserCloudJournal journal = store.loadJournal();
            journal.notUploaded.insert(UserCloudIdentity::playlist(uuid(800 + rival)));
            store.save(store.currentShared(), journal);
        });
        a.close();
        copyStore(a.root / "store", setting.scratch.path() / "copy" / "store");
        a.open();
        a.drag(rival, 1);
        a.sync();
        if (!placeTimes) {
            rewriteFolder(setting.cloudFolder(), "NOPLACES", [](const UserCloudRecord& r) {
                UserCloudRecord written = r;
                written.placedAt.reset();
                return written;
            });
        }
        const std::vector<int> dragged = numberedOrder(a.data->snapshot());
        ASSERT_EQ(dragged.front(), rival);
        Machine copy(2, setting.scratch.path() / "copy", setting.cloudFolder(), 47 * 8 + 2, setting.ticks);
        a.sync();
        copy.sync();
        setting.b.sync();
        for (const Machine* machine : {&a, &copy, &setting.b}) {
            SCOPED_TRACE("machine " + std::to_string(machine->number));
            EXPECT_EQ(machine->data->cloudState(), UserCloudSyncState::synchronized);
            EXPECT_EQ(numberedOrder(machine->data->snapshot()), dragged);
            const auto& lists = machine->data->snapshot().playlists;
            const auto shared = std::find_if(lists.begin(), lists.end(), [](const LocalPlaylist& p) { return p.id == uuid(800 + rival); });
            ASSERT_NE(shared, lists.end());
            EXPECT_EQ(shared->name, "Renamed on A");
        }
    }
}

// All of these over seeds: the case drawn, with the identifiers, the other saves and the order of
// the syncs. A few seeds from a fresh start unless told, as the racing tests above; each case's
// tally is printed, for runs over many seeds.
TEST(CopiedFolderTest, TheLastChangeHoldsOnFoldersPutBackOrCopiedForAnySeed) {
    const std::vector<unsigned> seeds = seedsToRun(4);
    std::map<std::string, std::pair<int, int>> tally;
    int wrongSeeds = 0;
    for (const unsigned seed : seeds) {
        std::mt19937 random(seed);
        const auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        std::string name;
        std::vector<std::string> faults;
        switch (pick(5)) {
            case 0: {
                const ThenDragCase c{thenDragKinds[pick(10)], pick(2) == 0};
                name = describe(c);
                faults = changeThenDragFaults(c, seed, &random);
                break;
            }
            case 1: {
                const UnsyncedAtBackupCase& c = unsyncedAtBackupCases[pick(static_cast<int>(std::size(unsyncedAtBackupCases)))];
                name = describe(c);
                faults = unsyncedAtBackupFaults(c, seed, &random);
                break;
            }
            case 2: {
                const NothingAfterBackupCase& c = nothingAfterBackupCases[pick(static_cast<int>(std::size(nothingAfterBackupCases)))];
                name = describe(c);
                faults = nothingAfterBackupFaults(c, seed, &random);
                break;
            }
            case 3: {
                const WrittenBackCase& c = writtenBackCases[pick(static_cast<int>(std::size(writtenBackCases)))];
                name = describe(c);
                faults = writtenBackFaults(c, seed, &random);
                break;
            }
            default: {
                const FalseFormerCase& c = falseFormerCases[pick(static_cast<int>(std::size(falseFormerCases)))];
                name = describe(c);
                faults = falseFormerFaults(c, seed, &random);
            }
        }
        ++tally[name].second;
        if (faults.empty()) continue;
        ++tally[name].first;
        ++wrongSeeds;
        if (wrongSeeds <= 5) {
            for (const std::string& fault : faults) ADD_FAILURE() << "LORVANE_TEST_SEED=" << seed << " (" << name << "): " << fault;
        }
    }
    for (const auto& [name, counts] : tally) std::printf("%s: %d of %d wrong\n", name.c_str(), counts.first, counts.second);
    std::printf("%zu seeds from %u: %d seeds wrong\n", seeds.size(), seeds.front(), wrongSeeds);
    EXPECT_EQ(wrongSeeds, 0);
}

}  // namespace
}  // namespace copied_folder_test
}  // namespace lorvane::test
