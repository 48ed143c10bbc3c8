// A data folder copied to a second computer, or put back from a backup, over one cloud folder: each
// a user data with its store on disk and the folder's gateway as the program composes them. Both
// copies start with one journal under one device identifier; changes of one playlist on each, and
// of different items, must leave every machine syncing, all agreeing and nothing lost. Where sync
// cannot go on, the user reads the cause.
#include <gtest/gtest.h>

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

struct Machine {
    // `number` names the machine in messages and picks its items; `ids` seeds the device
    // identifiers its journals take, so that a seed replays the same identifiers.
    Machine(int number, fs::path root, fs::path cloud, unsigned ids)
        : number(number), root(std::move(root)), cloud(std::move(cloud)), clock(executor),
          ids(std::make_shared<std::mt19937>(ids)) {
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
        data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), std::move(environment));
        data->openStore(root / "store");
        data->attachCloud(std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp"), executor, clock);
        if (settled) settle();
    }
    // Runs the passes that are wanted to their end (the folder's gateway waits on no clock).
    void settle() {
        for (int step = 0; step < 50; ++step) {
            clock.advance(100ms);
            runWithWriters(executor, {data->writer()});
            if (!data->cloud()->hasTask()) break;
        }
        data->waitForWrites();
    }
    void sync() {
        data->cloud()->schedule();
        settle();
    }
    // Saved without a sync, as a change made between two syncs.
    void change(const std::function<void(UserSnapshot&)>& edit) {
        UserSnapshot changed = data->snapshot();
        edit(changed);
        data->saveSnapshot(std::move(changed), false);
        data->waitForWrites();
    }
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
        : a(1, scratch.path() / "a", cloudFolder(), seed * 8 + 1), b(4, scratch.path() / "b", cloudFolder(), seed * 8 + 4) {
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
        return std::make_unique<Machine>(2, scratch.path() / "copy", cloudFolder(), ids);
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
    const char* one = std::getenv("LORVANE_TEST_SEED");
    const char* many = std::getenv("LORVANE_TEST_SEEDS");
    const unsigned first = one ? static_cast<unsigned>(std::stoul(one)) : std::random_device()();
    const unsigned count = many ? static_cast<unsigned>(std::stoul(many)) : one ? 1 : 8;
    int wrongSeeds = 0;
    for (unsigned seed = first; seed != first + count; ++seed) {
        const std::vector<std::string> faults = raceOneSeed(seed);
        if (faults.empty()) continue;
        ++wrongSeeds;
        if (wrongSeeds <= 5) {
            for (const std::string& fault : faults) ADD_FAILURE() << "LORVANE_TEST_SEED=" << seed << ": " << fault;
        }
    }
    std::printf("%u seeds from %u: %d seeds wrong\n", count, first, wrongSeeds);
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
    const char* one = std::getenv("LORVANE_TEST_SEED");
    const char* many = std::getenv("LORVANE_TEST_SEEDS");
    const unsigned first = one ? static_cast<unsigned>(std::stoul(one)) : std::random_device()();
    const unsigned count = many ? static_cast<unsigned>(std::stoul(many)) : one ? 1 : 4;
    int wrongSeeds = 0;
    for (unsigned seed = first; seed != first + count; ++seed) {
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
    std::printf("%u seeds from %u: %d seeds wrong\n", count, first, wrongSeeds);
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

}  // namespace
}  // namespace copied_folder_test
}  // namespace lorvane::test
