// Changes the user makes while a sync pass's merge is out on the store's writer thread: two
// machines over one cloud folder, each a user data with its store on disk and the folder's gateway
// as the program composes them. Whatever the point at which the change arrives, it is kept in the
// view, in the rows and on the other machine, and nothing the other machine had is deleted by it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <random>
#include <set>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/storage/UserCloudValue.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Lorvane/storage/Collections.h"
#include "support/CallbackErrorSink.h"
#include "DamagedJournals.h"
#include "StoreTestSupport.h"
#include "TestSeeds.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace cloud_pass_edits_test {
namespace {

using namespace std::chrono_literals;

// The folder's gateway, which can hold a pass on the clock right after its fetch, before the
// merge goes out to the writer.
class HoldingGateway final : public UserCloudGateway {
public:
    HoldingGateway(std::shared_ptr<UserCloudGateway> inner, async::ManualClock& clock)
        : inner_(std::move(inner)), clock_(clock) {}

    async::Task<std::string> accountIdentity() override { return inner_->accountIdentity(); }
    async::Task<Fetched> fetchReplica(std::string expectedAccount) override {
        Fetched fetched = co_await inner_->fetchReplica(std::move(expectedAccount));
        if (holdAfterFetch) {
            holdAfterFetch = false;
            holding = true;
            co_await clock_.sleep(1ms);
            holding = false;
        }
        co_return fetched;
    }
    async::Task<void> saveReplica(UserCloudReplica replica, std::optional<std::string> changeTag,
                                  std::string expectedAccount) override {
        return inner_->saveReplica(std::move(replica), std::move(changeTag), std::move(expectedAccount));
    }

    bool holdAfterFetch = false;
    bool holding = false;

private:
    std::shared_ptr<UserCloudGateway> inner_;
    async::ManualClock& clock_;
};

struct Machine {
    // Without `attached`, the machine has no cloud until attach.
    Machine(const std::filesystem::path& root, const std::filesystem::path& cloud, bool attached = true) : clock(executor) {
        std::filesystem::create_directories(root / "tmp");
        data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), environmentIn(root));
        data->openStore(root / "store");
        gateway = std::make_shared<HoldingGateway>(std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp"), clock);
        if (attached) attach();
    }
    void attach() {
        data->attachCloud(gateway, executor, clock);
        settle();
    }

    StoreWriter& writer() const { return *data->writer(); }
    void run() { runWithWriters(executor, {data->writer()}); }
    // Runs every pass that is wanted to its end, and takes in the outcome of every save: one that
    // no pass waits behind (a history record is not synced) is otherwise still out.
    void settle() {
        advanceWithWriters(clock, executor, {data->writer()}, 2s);
        data->waitForWrites();
    }
    void sync() {
        data->cloud()->schedule();
        settle();
    }
    // Starts a pass and stops it right after its fetch: nothing of it is out on the writer yet.
    void startPassToItsFetch() {
        gateway->holdAfterFetch = true;
        data->cloud()->schedule();
        for (int step = 0; step < 2000 && !gateway->holding; ++step) {
            clock.advance(1ms);
            run();
        }
        ASSERT_TRUE(gateway->holding);
    }
    // Lets the held pass go on until its merge is queued on the writer.
    void releaseFetch() {
        clock.advance(1ms);
        executor.runUntilIdle();
    }
    UserSnapshot rows() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.load(); });
    }
    UserCloudJournal journal() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.loadJournal(); });
    }

    async::ManualExecutor executor;
    async::ManualClock clock;
    std::shared_ptr<HoldingGateway> gateway;
    std::unique_ptr<UserData> data;
};

const UUID mixID = uuid(777);
const Date editedAt(5000);

const TrackPreference* preferenceOf(const UserSnapshot& snapshot, int n) {
    for (const TrackPreference& preference : snapshot.preferences) {
        if (preference.track.id == songID(n)) return &preference;
    }
    return nullptr;
}

bool pinned(const UserSnapshot& snapshot, int n) {
    return std::any_of(snapshot.pins.begin(), snapshot.pins.end(),
                       [n](const PinnedResource& pin) { return pin.resource.id == resource(n).id; });
}

// One change a user can make, and how to see that a snapshot holds it.
struct Edit {
    const char* name;
    std::function<void(UserSnapshot&)> make;
    std::function<bool(const UserSnapshot&)> holds;
    bool syncToCloud = true;
};

const std::vector<Edit>& edits() {
    static const std::vector<Edit> all{
        {"a like", [](UserSnapshot& s) { changePreference(s, 2, [](TrackPreference& p) { p.setLiked(editedAt); }); },
         [](const UserSnapshot& s) {
             const auto* p = preferenceOf(s, 2);
             return p && p->affinity == TrackAffinity::liked;
         }},
        {"an unlike", [](UserSnapshot& s) { changePreference(s, 1, [](TrackPreference& p) { p.setNeutral(editedAt); }); },
         [](const UserSnapshot& s) {
             const auto* p = preferenceOf(s, 1);
             return p && p->affinity == TrackAffinity::neutral;
         }},
        {"a rest", [](UserSnapshot& s) { changePreference(s, 3, [](TrackPreference& p) { p.rest(editedAt); }); },
         [](const UserSnapshot& s) {
             const auto* p = preferenceOf(s, 3);
             return p && p->restedAt.has_value();
         }},
        {"a pin", [](UserSnapshot& s) { s.pins.insert(s.pins.begin(), pin(5)); },
         [](const UserSnapshot& s) { return pinned(s, 5); }},
        {"a playlist edit",
         [](UserSnapshot& s) {
             for (std::size_t index = 0; index < s.playlists.size(); ++index) {
                 if (s.playlists[index].id != mixID) continue;
                 LocalPlaylist renamed = s.playlists[index];
                 renamed.name = "Edited";
                 renamed.entries.push_back(QueueEntry{uuid(778), song(6)});
                 renamed.updatedAt = editedAt;
                 s.playlists.edit()[index] = std::move(renamed);
             }
         },
         [](const UserSnapshot& s) {
             return std::any_of(s.playlists.begin(), s.playlists.end(), [](const LocalPlaylist& playlist) {
                 // Its first song and the one the edit added.
                return playlist.id == mixID && playlist.name == "Edited" && playlist.entries.size() == 2;
             });
         }},
        {"a history record",
         [](UserSnapshot& s) {
             s.history.insert(s.history.begin(), ListeningSession{uuid(779), song(7), editedAt, editedAt.addingTimeInterval(30), 30});
         },
         [](const UserSnapshot& s) {
             return std::any_of(s.history.begin(), s.history.end(),
                                [](const ListeningSession& session) { return session.id == uuid(779); });
         },
         false},
    };
    return all;
}

enum class Point { beforeTheWork, whileItRuns, afterItCommitted, whileItsPublishIsDelivered };

const char* nameOf(Point point) {
    switch (point) {
    case Point::beforeTheWork: return "before the merge starts";
    case Point::whileItRuns: return "while the merge runs";
    case Point::afterItCommitted: return "after the merge committed, before its result is taken in";
    case Point::whileItsPublishIsDelivered: return "while the merge's publish is delivered";
    }
    return "";
}

// Runs `edited`'s pass with the edit arriving at `point`; the other machine pinned an album just before.
SaveResult editDuringPass(Machine& edited, Machine& other, const Edit& edit, Point point) {
    UserSnapshot pinning = other.data->snapshot();
    pinning.pins.push_back(pin(4));
    other.data->saveSnapshot(std::move(pinning), true);
    other.settle();

    SaveResult result;
    const auto make = [&] {
        UserSnapshot changed = edited.data->snapshot();
        edit.make(changed);
        result = edited.data->saveSnapshot(std::move(changed), edit.syncToCloud);
    };
    // Made when the merged snapshot, with the other machine's pin, is published.
    QMetaObject::Connection onPublish;
    edited.startPassToItsFetch();
    switch (point) {
    case Point::beforeTheWork: {
        // The writer is held by a work of the test's own, so the merge waits queued behind it.
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto holder = async::spawn(edited.executor, edited.writer().withStore([released](LocalStore&) { released.wait(); }));
        edited.executor.runUntilIdle();
        edited.releaseFetch();
        EXPECT_EQ(edited.writer().worksOut(), 2);
        make();
        release.set_value();
        edited.run();
        break;
    }
    case Point::whileItRuns:
        edited.releaseFetch();
        EXPECT_EQ(edited.writer().worksOut(), 1);
        make();
        break;
    case Point::afterItCommitted:
        edited.releaseFetch();
        EXPECT_EQ(edited.writer().worksOut(), 1);
        // The merge has committed and posted its result; the main loop has not taken it in.
        edited.writer().waitForQueue();
        make();
        break;
    case Point::whileItsPublishIsDelivered:
        onPublish = QObject::connect(edited.data.get(), &UserData::snapshotChanged, [&] {
            if (!pinned(edited.data->snapshot(), 4) || result.isSettled() || edit.holds(edited.data->snapshot())) return;
            make();
        });
        edited.releaseFetch();
        break;
    }
    edited.settle();
    QObject::disconnect(onPublish);
    return result;
}

TEST(CloudPassEditsTest, AChangeMadeWhileAPassMergesIsKeptOnBothMachinesAndDeletesNothing) {
    for (const Point point :
         {Point::beforeTheWork, Point::whileItRuns, Point::afterItCommitted, Point::whileItsPublishIsDelivered}) {
        for (const Edit& edit : edits()) {
            for (const bool firstEdits : {true, false}) {
                const std::string name = std::string(edit.name) + " " + nameOf(point) + " on machine " +
                                         (firstEdits ? "A" : "B");
                ScratchFolder scratch;
                const std::filesystem::path cloud = scratch.path() / "cloud";
                std::filesystem::create_directories(cloud);
                Machine first(scratch.path() / "a", cloud);
                Machine second(scratch.path() / "b", cloud);
                // What the unlike and the playlist edit change: made on A, known to both.
                UserSnapshot start = first.data->snapshot();
                start.preferences.push_back(preference(1));
                LocalPlaylist mix = playlist(1);
                mix.id = mixID;
                start.playlists.push_back(mix);
                first.data->saveSnapshot(std::move(start), true);
                first.settle();
                second.sync();

                Machine& edited = firstEdits ? first : second;
                Machine& other = firstEdits ? second : first;
                const SaveResult result = editDuringPass(edited, other, edit, point);

                EXPECT_TRUE(result.isSettled() && result.isDurable()) << name;
                EXPECT_TRUE(edit.holds(edited.data->snapshot())) << name << ": gone from the view";
                EXPECT_TRUE(edit.holds(edited.rows())) << name << ": gone from the rows";
                EXPECT_TRUE(pinned(edited.data->snapshot(), 4)) << name << ": the other's pin is not in the view";
                EXPECT_TRUE(pinned(edited.rows(), 4)) << name << ": the other's pin is not in the rows";
                const UserCloudJournal journal = edited.journal();
                const auto record = std::find_if(journal.replica.records().begin(), journal.replica.records().end(),
                                                 [](const UserCloudRecord& r) { return r.identity == cloudIdentity(pin(4)); });
                EXPECT_TRUE(record != journal.replica.records().end() && record->value) << name << ": the pin is journalled as deleted";

                edited.sync();
                other.sync();
                edited.sync();
                for (const Machine* machine : {&first, &second}) {
                    const char* which = machine == &first ? "A" : "B";
                    EXPECT_TRUE(edit.holds(machine->data->snapshot())) << name << ": not on " << which;
                    EXPECT_TRUE(edit.holds(machine->rows())) << name << ": not in the rows of " << which;
                    EXPECT_TRUE(pinned(machine->data->snapshot(), 4)) << name << ": the pin is gone on " << which;
                    EXPECT_TRUE(pinned(machine->rows(), 4)) << name << ": the pin is gone from the rows of " << which;
                    EXPECT_TRUE(preferenceOf(machine->data->snapshot(), 1)) << name << ": song 1 is gone on " << which;
                    EXPECT_EQ(machine->data->cloudState(), UserCloudSyncState::synchronized) << name;
                }
                EXPECT_EQ(synchronisedPart(first.data->snapshot()), synchronisedPart(second.data->snapshot())) << name;
                EXPECT_EQ(synchronisedPart(first.rows()), synchronisedPart(first.data->snapshot())) << name;
                EXPECT_EQ(synchronisedPart(second.rows()), synchronisedPart(second.data->snapshot())) << name;
            }
        }
    }
}

// One user on two machines between two syncs: each changes its own items of one ordered list,
// maybe after a like. Whatever the order of the syncs, both changes hold on both machines.
struct Window {
    const char* name;
    std::function<void(UserSnapshot&)> onA;
    std::function<void(UserSnapshot&)> onB;
    std::vector<int> pins;
    // Each playlist as its number and name, in order.
    std::vector<std::pair<int, std::string>> playlists;
};

LocalPlaylist numbered(int n) {
    LocalPlaylist made = playlist(n);
    made.id = uuid(800 + n);
    made.name = "Mix " + std::to_string(n);
    return made;
}

void unpin(UserSnapshot& s, int n) {
    std::vector<PinnedResource> pins = s.pins.items();
    std::erase_if(pins, [&](const PinnedResource& p) { return p.resource.id == pin(n).resource.id; });
    s.pins = pins;
}

std::size_t indexOfPlaylist(const UserSnapshot& s, int n) {
    for (std::size_t index = 0; index < s.playlists.size(); ++index) {
        if (s.playlists[index].id == uuid(800 + n)) return index;
    }
    return s.playlists.size();
}

const std::vector<Window>& windows() {
    static const std::vector<Window> all{
        {"an unpin against an unpin before it", [](UserSnapshot& s) { unpin(s, 1); }, [](UserSnapshot& s) { unpin(s, 3); },
         {2, 4}, {{1, "Mix 1"}, {2, "Mix 2"}, {3, "Mix 3"}}},
        {"an unpin against an unpin after it", [](UserSnapshot& s) { unpin(s, 4); }, [](UserSnapshot& s) { unpin(s, 2); },
         {1, 3}, {{1, "Mix 1"}, {2, "Mix 2"}, {3, "Mix 3"}}},
        {"a pin at the end against an unpin", [](UserSnapshot& s) { s.pins.push_back(pin(9)); },
         [](UserSnapshot& s) { unpin(s, 2); }, {1, 3, 4, 9}, {{1, "Mix 1"}, {2, "Mix 2"}, {3, "Mix 3"}}},
        {"a pin at the front against an unpin", [](UserSnapshot& s) { s.pins.insert(s.pins.begin(), pin(9)); },
         [](UserSnapshot& s) { unpin(s, 3); }, {9, 1, 2, 4}, {{1, "Mix 1"}, {2, "Mix 2"}, {3, "Mix 3"}}},
        {"a playlist deleted against a rename and an added song of one after it",
         [](UserSnapshot& s) { s.playlists.erase(s.playlists.begin() + static_cast<std::ptrdiff_t>(indexOfPlaylist(s, 1))); },
         [](UserSnapshot& s) {
             LocalPlaylist& edited = s.playlists.edit()[indexOfPlaylist(s, 2)];
             edited.name = "Renamed";
             edited.entries.push_back(QueueEntry{uuid(890), song(12)});
         },
         {1, 2, 3, 4}, {{2, "Renamed"}, {3, "Mix 3"}}},
        {"a playlist dragged to the front against a rename of another",
         [](UserSnapshot& s) {
             std::vector<LocalPlaylist> list = s.playlists.items();
             std::rotate(list.begin(), list.begin() + 2, list.end());
             s.playlists = list;
         },
         [](UserSnapshot& s) { s.playlists.edit()[indexOfPlaylist(s, 1)].name = "Renamed"; }, {1, 2, 3, 4},
         {{3, "Mix 3"}, {1, "Renamed"}, {2, "Mix 2"}}},
    };
    return all;
}

std::vector<std::pair<int, std::string>> playlistsOf(const UserSnapshot& s) {
    std::vector<std::pair<int, std::string>> all;
    for (const LocalPlaylist& p : s.playlists) {
        for (int n = 1; n <= 3; ++n) {
            if (p.id == uuid(800 + n)) all.emplace_back(n, p.name);
        }
    }
    return all;
}

std::vector<int> pinsOf(const UserSnapshot& s) {
    std::vector<int> all;
    for (const PinnedResource& p : s.pins) all.push_back(std::stoi(p.resource.id.rawValue));
    return all;
}

TEST(CloudPassEditsTest, ChangesOfOneOrderedListOnBothMachinesBetweenSyncsAllHold) {
    for (const Window& window : windows()) {
        for (const bool aSyncsFirst : {true, false}) {
            for (const bool likeFirst : {false, true}) {
                const std::string name = std::string(window.name) + (aSyncsFirst ? ", A syncs first" : ", B syncs first") +
                                         (likeFirst ? ", after a like on A" : "");
                SCOPED_TRACE(name);
                ScratchFolder scratch;
                const std::filesystem::path cloud = scratch.path() / "cloud";
                std::filesystem::create_directories(cloud);
                Machine a(scratch.path() / "a", cloud);
                Machine b(scratch.path() / "b", cloud);
                UserSnapshot start = a.data->snapshot();
                start.pins = {pin(1), pin(2), pin(3), pin(4)};
                start.playlists = {numbered(1), numbered(2), numbered(3)};
                a.data->saveSnapshot(std::move(start), true);
                a.settle();
                b.sync();
                a.sync();

                const auto change = [](Machine& machine, const std::function<void(UserSnapshot&)>& edit) {
                    UserSnapshot changed = machine.data->snapshot();
                    edit(changed);
                    machine.data->saveSnapshot(std::move(changed), false);
                    machine.data->waitForWrites();
                };
                if (likeFirst) {
                    change(a, [](UserSnapshot& s) { changePreference(s, 30, [](TrackPreference& p) { p.setLiked(editedAt); }); });
                }
                change(a, window.onA);
                change(b, window.onB);
                Machine& first = aSyncsFirst ? a : b;
                Machine& second = aSyncsFirst ? b : a;
                first.sync();
                second.sync();
                first.sync();

                for (const Machine* machine : {&a, &b}) {
                    const char* which = machine == &a ? "A" : "B";
                    EXPECT_EQ(pinsOf(machine->data->snapshot()), window.pins) << "pins on " << which;
                    EXPECT_EQ(playlistsOf(machine->data->snapshot()), window.playlists) << "playlists on " << which;
                    EXPECT_EQ(synchronisedPart(machine->rows()), synchronisedPart(machine->data->snapshot())) << which;
                }
            }
        }
    }
}

// A drag through the sidebar's command on one machine and a change of the other between two syncs,
// over playlists 1 to `count`: both hold on both machines, whatever the order of the syncs, and a
// delete holds against a drag of the same playlist.
struct DragWindow {
    const char* name;
    int count;
    // Run on A: playlist numbers dragged, each before the second number (0: to the end).
    std::vector<std::pair<int, int>> drags;
    std::function<void(UserSnapshot&)> onB;
    std::vector<std::pair<int, std::string>> playlists;
};

void renamePlaylist(UserSnapshot& s, int n) { s.playlists.edit()[indexOfPlaylist(s, n)].name = "Renamed"; }

std::vector<std::pair<int, std::string>> numberedPlaylistsOf(const UserSnapshot& s) {
    std::vector<std::pair<int, std::string>> all;
    for (const LocalPlaylist& p : s.playlists) {
        for (int n = 1; n <= 40; ++n) {
            if (p.id == uuid(800 + n)) all.emplace_back(n, p.name);
        }
    }
    return all;
}

std::vector<std::pair<int, std::string>> mixes(const std::vector<int>& numbers, int renamed = 0) {
    std::vector<std::pair<int, std::string>> all;
    for (int n : numbers) all.emplace_back(n, n == renamed ? "Renamed" : "Mix " + std::to_string(n));
    return all;
}

// Two machines over one cloud folder that both show playlists 1 to `count`, as `a` made them.
struct SyncedPair {
    explicit SyncedPair(int count) {
        UserSnapshot start = a.data->snapshot();
        for (int n = 1; n <= count; ++n) start.playlists.push_back(numbered(n));
        a.data->saveSnapshot(std::move(start), true);
        a.settle();
        b.sync();
        a.sync();
    }
    // Each machine's change saved without a sync, as a change made between two syncs.
    static void change(Machine& machine, const std::function<void(UserSnapshot&)>& edit) {
        UserSnapshot changed = machine.data->snapshot();
        edit(changed);
        machine.data->saveSnapshot(std::move(changed), false);
        machine.data->waitForWrites();
    }
    // Drags playlist `n` before playlist `before` (0: to the end) on `a`, through the sidebar's command.
    void dragOnA(int n, int before) { drag(a, n, before); }
    // Without `wait`, the drag is left queued on the writer.
    static void drag(Machine& machine, int n, int before, bool wait = true) {
        ManualWallClock clock{Date(100)};
        RecordingNavigation navigation;
        CallbackErrorSink errors;
        errors.handler = [](std::exception_ptr) { ADD_FAILURE() << "a drag was refused"; };
        Collections collections(*machine.data, navigation, nullptr, clock, errors);
        EXPECT_TRUE(collections.movePlaylist(uuid(800 + n), before ? std::optional(uuid(800 + before)) : std::nullopt));
        if (wait) machine.data->waitForWrites();
    }
    void syncBoth(bool aSyncsFirst) {
        Machine& first = aSyncsFirst ? a : b;
        Machine& second = aSyncsFirst ? b : a;
        first.sync();
        second.sync();
        first.sync();
    }

    ScratchFolder scratch;
    std::filesystem::path cloud = [this] {
        std::filesystem::create_directories(scratch.path() / "cloud");
        return scratch.path() / "cloud";
    }();
    Machine a{scratch.path() / "a", cloud};
    Machine b{scratch.path() / "b", cloud};
};

TEST(CloudPassEditsTest, ADragOnOneMachineAndAChangeOnTheOtherBetweenSyncsBothHold) {
    // Each drag takes the middle of what is left of the gap before playlist 2, at most 1.5 x 2^32
    // wide: the 33rd finds no integer there, and playlist 2 is given a new key.
    std::vector<std::pair<int, int>> intoOneGap;
    for (int n = 35; n > 2; --n) intoOneGap.emplace_back(n, 2);
    std::vector<int> afterOneGap{1};
    for (int n = 35; n >= 2; --n) afterOneGap.push_back(n);
    const std::vector<DragWindow> windows{
        {"a drag a place down against a rename of the playlist it passes", 4, {{2, 4}},
         [](UserSnapshot& s) { renamePlaylist(s, 3); }, mixes({1, 3, 2, 4}, 3)},
        {"a drag a place up against a rename of the playlist it passes", 4, {{3, 2}},
         [](UserSnapshot& s) { renamePlaylist(s, 2); }, mixes({1, 3, 2, 4}, 2)},
        {"a drag a place down against a delete of the playlist it passes", 4, {{2, 4}},
         [](UserSnapshot& s) { s.playlists.edit().erase(s.playlists.edit().begin() + 2); }, mixes({1, 2, 4})},
        {"a drag to the end against a rename of the last", 4, {{3, 0}}, [](UserSnapshot& s) { renamePlaylist(s, 4); },
         mixes({1, 2, 4, 3}, 4)},
        {"thirty-three drags into one gap against a rename of its neighbour", 35, intoOneGap,
         [](UserSnapshot& s) { renamePlaylist(s, 2); }, mixes(afterOneGap, 2)},
        {"a delete against a drag of the same playlist", 4, {{2, 0}},
         [](UserSnapshot& s) { s.playlists.edit().erase(s.playlists.edit().begin() + 1); }, mixes({1, 3, 4})},
    };
    for (const DragWindow& window : windows) {
        for (const bool aSyncsFirst : {true, false}) {
            for (const bool likeFirst : {false, true}) {
                SCOPED_TRACE(std::string(window.name) + (aSyncsFirst ? ", A syncs first" : ", B syncs first") +
                             (likeFirst ? ", after a like on A" : ""));
                SyncedPair pair(window.count);
                if (likeFirst) {
                    SyncedPair::change(pair.a, [](UserSnapshot& s) {
                        changePreference(s, 30, [](TrackPreference& p) { p.setLiked(editedAt); });
                    });
                }
                for (const auto& [n, before] : window.drags) pair.dragOnA(n, before);
                SyncedPair::change(pair.b, window.onB);
                pair.syncBoth(aSyncsFirst);
                for (const Machine* machine : {&pair.a, &pair.b}) {
                    const char* which = machine == &pair.a ? "A" : "B";
                    EXPECT_EQ(numberedPlaylistsOf(machine->data->snapshot()), window.playlists) << "playlists on " << which;
                    EXPECT_EQ(synchronisedPart(machine->rows()), synchronisedPart(machine->data->snapshot())) << which;
                }
            }
        }
    }
}

TEST(CloudPassEditsTest, PlaylistsMadeOnBothMachinesInOneWindowLeaveRoomForADragBetweenThem) {
    for (const bool renameTheLater : {true, false}) {
        for (const bool aSyncsFirst : {true, false}) {
            SCOPED_TRACE(std::string(renameTheLater ? "the later renamed" : "the earlier renamed") +
                         (aSyncsFirst ? ", A syncs first" : ", B syncs first"));
            SyncedPair pair(3);
            // Each machine makes one at the end before either syncs.
            SyncedPair::change(pair.a, [](UserSnapshot& s) { s.playlists.push_back(numbered(5)); });
            SyncedPair::change(pair.b, [](UserSnapshot& s) { s.playlists.push_back(numbered(6)); });
            pair.syncBoth(true);
            const auto order = numberedPlaylistsOf(pair.a.data->snapshot());
            ASSERT_EQ(order.size(), 5u);
            const int earlier = order[3].first;
            const int later = order[4].first;

            pair.dragOnA(1, later);
            const int renamed = renameTheLater ? later : earlier;
            SyncedPair::change(pair.b, [renamed](UserSnapshot& s) { renamePlaylist(s, renamed); });
            pair.syncBoth(aSyncsFirst);
            for (const Machine* machine : {&pair.a, &pair.b}) {
                EXPECT_EQ(numberedPlaylistsOf(machine->data->snapshot()), mixes({2, 3, earlier, 1, later}, renamed))
                    << (machine == &pair.a ? "A" : "B");
            }
        }
    }
}

// However many times playlist 3 is dragged, on one machine or in turn on two (each drag made on
// top of the other's), a rename, an edit or a delete of it on a machine that had not seen the drags
// holds everywhere: in a plain sync, in either order of the syncs, and when the last drags
// are carried over the dragging machine's merge of that change; with or without other saves on
// either side first. In a plain sync the drags are lost; carried over the merge, the drag is made
// on top of the change it merged, so it holds with the change's value.
TEST(CloudPassEditsTest, RepeatedDragsNeverOutrankAChangeOfTheDraggedPlaylistOnAMachineThatHadNotSeenThem) {
    // Playlist 3 dragged, from 1 2 3 4 5, before the playlist given (0: to the end), and the order
    // each drag leaves.
    const std::vector<std::pair<int, std::vector<int>>> drags{
        {1, {3, 1, 2, 4, 5}}, {0, {1, 2, 4, 5, 3}}, {2, {1, 3, 2, 4, 5}}, {5, {1, 2, 4, 3, 5}}, {1, {3, 1, 2, 4, 5}}};
    struct Change {
        const char* name;
        std::function<void(UserSnapshot&)> make;
        // Playlist 3 as the change left it: absent when deleted.
        std::function<std::optional<LocalPlaylist>()> left;
    };
    const auto edited = [] {
        LocalPlaylist playlist = numbered(3);
        playlist.entries.push_back(QueueEntry{uuid(891), song(13)});
        playlist.updatedAt = editedAt;
        return playlist;
    };
    const std::vector<Change> changes{
        {"a rename", [](UserSnapshot& s) { renamePlaylist(s, 3); },
         [] {
             LocalPlaylist playlist = numbered(3);
             playlist.name = "Renamed";
             return std::optional(playlist);
         }},
        {"an edit", [&](UserSnapshot& s) { s.playlists.edit()[indexOfPlaylist(s, 3)] = edited(); },
         [&] { return std::optional(edited()); }},
        {"a delete", [](UserSnapshot& s) { s.playlists.edit().erase(s.playlists.edit().begin() + 2); },
         [] { return std::optional<LocalPlaylist>(); }},
    };
    enum class Path { plainSync, overTheMerge };
    const auto like = [](Machine& machine, int n) {
        SyncedPair::change(machine, [n](UserSnapshot& s) {
            changePreference(s, n, [](TrackPreference& p) { p.setLiked(editedAt); });
        });
    };
    for (int k = 1; k <= 5; ++k) {
        for (const bool onTwo : {false, true}) {
            for (const Change& change : changes) {
                for (const Path path : {Path::plainSync, Path::overTheMerge}) {
                    for (const bool likesFirst : {false, true}) {
                        // In a plain sync, B syncs first after an odd number of drags.
                        const bool bSyncsFirst = k % 2 == 1;
                        const char* pathName = path == Path::overTheMerge ? "the last drags carried over A's merge"
                                               : bSyncsFirst              ? "B syncs first"
                                                                          : "the draggers sync first";
                        const char* firstName = likesFirst ? ", after a like on A and one on B" : "";
                        SCOPED_TRACE(std::to_string(k) + (onTwo ? " drags on C and A in turn against " : " drags on A against ") +
                                     change.name + " on B, " + pathName + firstName);
                        SyncedPair pair(5);
                        Machine c(pair.scratch.path() / "c", pair.cloud);
                        c.sync();
                        Machine& a = pair.a;
                        Machine& b = pair.b;
                        if (likesFirst) {
                            like(b, 30);
                            like(a, 31);
                        }
                        SyncedPair::change(b, change.make);

                        // The drags in turn end on A: drag `i` is A's when an even number follow it.
                        const auto draggerOf = [&](int i) -> Machine& { return !onTwo || (k - 1 - i) % 2 == 0 ? a : c; };
                        // Carried over the merge: A's drags after the last one of C.
                        int carriedFrom = k;
                        if (path == Path::overTheMerge) carriedFrom = onTwo ? k - 1 : 0;
                        for (int i = 0; i < carriedFrom; ++i) {
                            Machine& dragger = draggerOf(i);
                            if (onTwo) dragger.sync();
                            SyncedPair::drag(dragger, 3, drags[static_cast<std::size_t>(i)].first);
                            if (onTwo) dragger.sync();
                        }
                        if (path == Path::overTheMerge) {
                            b.sync();
                            a.startPassToItsFetch();
                            a.releaseFetch();
                            // All queued behind the merge before any is taken in.
                            for (int i = carriedFrom; i < k; ++i) {
                                SyncedPair::drag(a, 3, drags[static_cast<std::size_t>(i)].first, false);
                            }
                            a.settle();
                        }
                        const std::vector<Machine*> order = path == Path::plainSync && bSyncsFirst
                                                                ? std::vector<Machine*>{&b, &c, &a}
                                                                : std::vector<Machine*>{&c, &a, &b};
                        for (int round = 0; round < 2; ++round) {
                            for (Machine* machine : order) machine->sync();
                        }

                        // The change holds; in a plain sync the drags are lost, over the merge the
                        // last drag holds.
                        const std::optional<LocalPlaylist> left = change.left();
                        std::vector<int> expected = path == Path::overTheMerge ? drags[static_cast<std::size_t>(k - 1)].second
                                                                               : std::vector<int>{1, 2, 3, 4, 5};
                        if (!left) std::erase(expected, 3);
                        for (const Machine* machine : {&a, &b, &c}) {
                            const char* which = machine == &a ? "A" : machine == &b ? "B" : "C";
                            const UserSnapshot& shown = machine->data->snapshot();
                            const std::size_t index = indexOfPlaylist(shown, 3);
                            EXPECT_EQ(index < shown.playlists.size() ? std::optional(shown.playlists[index]) : std::nullopt, left)
                                << "playlist 3 on " << which;
                            std::vector<int> numbers;
                            for (const auto& [n, name] : numberedPlaylistsOf(shown)) numbers.push_back(n);
                            EXPECT_EQ(numbers, expected) << "the order on " << which;
                            EXPECT_EQ(synchronisedPart(machine->rows()), synchronisedPart(shown)) << which;
                        }
                        EXPECT_EQ(synchronisedPart(a.data->snapshot()), synchronisedPart(b.data->snapshot()));
                        EXPECT_EQ(synchronisedPart(a.data->snapshot()), synchronisedPart(c.data->snapshot()));
                    }
                }
            }
        }
    }
}

std::vector<int> playlistNumbersOf(const UserSnapshot& s) {
    std::vector<int> numbers;
    for (const auto& [n, name] : numberedPlaylistsOf(s)) numbers.push_back(n);
    return numbers;
}

// The playlists other than `n` that a drag of `n` before `before` (0: to the end) would give new
// keys on `machine`: what its journal would record of them.
std::set<int> rekeyedByDrag(const Machine& machine, int n, int before) {
    const std::optional<HandMove> move = HandMove::ofPlaylist(machine.data->snapshot(), uuid(800 + n),
                                                              before ? std::optional(uuid(800 + before)) : std::nullopt);
    if (!move || !move->movesAnything()) return {};
    UserCloudJournal journal = machine.journal();
    const UserCloudJournal held = journal;
    journal.capture(machine.data->snapshot(), move->snapshot(), move->moved());
    std::set<int> numbers;
    for (const UserCloudRecord& record : journal.replica.records()) {
        const auto& records = held.replica.records();
        if (record.identity.kind() != UserCloudKind::playlist || std::find(records.begin(), records.end(), record) != records.end()) continue;
        for (int k = 1; k <= 40; ++k) {
            if (record.identity == UserCloudIdentity::playlist(uuid(800 + k)) && k != n) numbers.insert(k);
        }
    }
    return numbers;
}

// Two or three machines over one cloud folder, as the program composes them, drawn by a seed:
// - a drag into a gap with no integer left (filled by drags, or one key taken by two machines'
//   drags into it) gives a neighbour a new key while another machine drags that neighbour, once or
//   twice: the other machine's drag holds everywhere, whichever identifier is the greater and in
//   whichever order the machines sync;
// - a drag made after the journal was damaged (any kind, NULL included), maybe with an unlike,
//   while another machine renamed or deleted a playlist: the drag holds at the first sync with the
//   other machine's name, a deletion stays, the unlike holds.
TEST(CloudPassEditsTest, DragsAgainstNewKeysForRoomAndDragsAfterADamagedJournalHoldForAnySeed) {
    for (const unsigned seed : seedsToRun(4)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::printf("LORVANE_TEST_SEED=%u\n", seed);
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const bool afterDamage = pick(2) == 0;
        const int machineCount = 2 + pick(2);
        const int count = 6 + pick(3);

        ScratchFolder scratch;
        const std::filesystem::path cloud = scratch.path() / "cloud";
        std::filesystem::create_directories(cloud);
        const auto rootOf = [&](int i) { return scratch.path() / ("m" + std::to_string(i)); };
        std::vector<std::unique_ptr<Machine>> machines;
        for (int i = 0; i < machineCount; ++i) machines.push_back(std::make_unique<Machine>(rootOf(i), cloud));
        const auto syncAll = [&] {
            std::vector<Machine*> order;
            for (const auto& machine : machines) order.push_back(machine.get());
            for (int round = 0; round < 2; ++round) {
                std::shuffle(order.begin(), order.end(), random);
                for (Machine* machine : order) machine->sync();
            }
        };
        {
            UserSnapshot start = machines[0]->data->snapshot();
            start.preferences.push_back(preference(1));
            for (int n = 1; n <= count; ++n) start.playlists.push_back(numbered(n));
            machines[0]->data->saveSnapshot(std::move(start), true);
            machines[0]->settle();
        }
        syncAll();

        std::vector<int> expected;
        // What the seed drew, for the checks at the end.
        std::string scenario;
        if (!afterDamage) {
            int rekeying = pick(machineCount);
            int dragging = (rekeying + 1 + pick(machineCount - 1)) % machineCount;
            const bool rekeyerGreater = pick(2) == 0;
            if ((machines[rekeying]->journal().deviceID.uuidString() > machines[dragging]->journal().deviceID.uuidString()) !=
                rekeyerGreater) {
                std::swap(rekeying, dragging);
            }
            Machine& rekeyer = *machines[rekeying];
            Machine& dragger = *machines[dragging];
            const bool byDrags = pick(2) == 0;
            scenario = std::string(byDrags ? "a gap filled by drags" : "one key from two drags") + ", " +
                       std::to_string(machineCount) + " machines, the re-keying machine's identifier the " +
                       (rekeyerGreater ? "greater" : "smaller");
            SCOPED_TRACE(scenario);
            int n = 3;
            int before = 0;
            if (byDrags) {
                // Two playlists in turn just after playlist 1, up to the last drag that finds room.
                for (int drag = 0;; ++drag) {
                    ASSERT_LT(drag, 45) << "the gap never filled";
                    n = drag % 2 == 0 ? count : count - 1;
                    before = playlistNumbersOf(rekeyer.data->snapshot())[1];
                    if (!rekeyedByDrag(rekeyer, n, before).empty()) break;
                    SyncedPair::drag(rekeyer, n, before);
                }
            } else {
                // Both into the gap before playlist 2 between two syncs: both take its middle.
                SyncedPair::drag(rekeyer, count, 2);
                SyncedPair::drag(dragger, count - 1, 2);
            }
            syncAll();
            if (!byDrags) {
                const std::vector<int> shown = playlistNumbersOf(rekeyer.data->snapshot());
                const auto second = std::find_if(shown.begin(), shown.end(), [&](int k) { return k == count || k == count - 1; }) + 1;
                before = *second;
            }
            if (pick(2) == 0) SyncedPair::change(rekeyer, [](UserSnapshot& s) { changePreference(s, 30, [](TrackPreference& p) { p.setLiked(editedAt); }); });
            if (pick(2) == 0) SyncedPair::change(dragger, [](UserSnapshot& s) { changePreference(s, 31, [](TrackPreference& p) { p.setLiked(editedAt); }); });
            const std::set<int> rekeyed = rekeyedByDrag(rekeyer, n, before);
            ASSERT_FALSE(rekeyed.empty()) << "no neighbour is given a new key";
            SyncedPair::drag(rekeyer, n, before);
            const int neighbour = *std::next(rekeyed.begin(), pick(static_cast<int>(rekeyed.size())));
            scenario += ", the neighbour " + std::to_string(neighbour) + " dragged to the end";
            if (pick(2) == 0) {
                // To the front first, then on top of that to the end.
                scenario += " after the front";
                const int first = playlistNumbersOf(dragger.data->snapshot()).front();
                if (first != neighbour) SyncedPair::drag(dragger, neighbour, first);
            }
            SyncedPair::drag(dragger, neighbour, 0);
            expected = playlistNumbersOf(rekeyer.data->snapshot());
            std::erase(expected, neighbour);
            expected.push_back(neighbour);
            syncAll();
        } else {
            const JournalDamage& damage = journalDamages()[static_cast<std::size_t>(pick(static_cast<int>(journalDamages().size())))];
            const int onOther = pick(3);
            const int changed = 1 + pick(count);
            const bool unlike = pick(2) == 0;
            scenario = std::string("a journal ") + damage.name + ", " + std::to_string(machineCount) + " machines" +
                       (onOther == 1 ? ", a rename of " : onOther == 2 ? ", a delete of " : ", nothing of ") +
                       std::to_string(changed) + " on another" + (unlike ? ", an unlike after the drag" : "");
            SCOPED_TRACE(scenario);
            // Song 1 changed twice more, so the cloud's record of it stands blocks above what a
            // journal made afresh would start from.
            for (const TrackAffinity affinity : {TrackAffinity::disliked, TrackAffinity::liked}) {
                SyncedPair::change(*machines[0], [affinity](UserSnapshot& s) {
                    changePreference(s, 1, [affinity](TrackPreference& p) { p.setAffinity(editedAt, affinity); });
                });
            }
            machines[0]->sync();
            Machine& other = *machines[static_cast<std::size_t>(1 + pick(machineCount - 1))];
            if (onOther != 0) {
                SyncedPair::change(other, [&](UserSnapshot& s) {
                    const std::size_t index = indexOfPlaylist(s, changed);
                    if (onOther == 1) {
                        s.playlists.edit()[index].name = "Renamed";
                    } else {
                        s.playlists.erase(s.playlists.begin() + static_cast<std::ptrdiff_t>(index));
                    }
                });
                other.sync();
            }
            machines[0].reset();
            test::damageJournal(rootOf(0) / "store", damage);
            machines[0] = std::make_unique<Machine>(rootOf(0), cloud, false);
            Machine& damaged = *machines[0];
            const auto moves = [&](int n, int before) {
                if (n == before) return false;
                const std::optional<HandMove> move = HandMove::ofPlaylist(
                    damaged.data->snapshot(), uuid(800 + n), before ? std::optional(uuid(800 + before)) : std::nullopt);
                return move && move->movesAnything();
            };
            int dragged = 0;
            int before = 0;
            do {
                dragged = 1 + pick(count);
                before = pick(count + 1);
            } while (!moves(dragged, before));
            scenario += ", playlist " + std::to_string(dragged) + " dragged before " + std::to_string(before);
            SyncedPair::drag(damaged, dragged, before);
            if (unlike) SyncedPair::change(damaged, [](UserSnapshot& s) { changePreference(s, 1, [](TrackPreference& p) { p.setNeutral(editedAt); }); });
            expected = playlistNumbersOf(damaged.data->snapshot());
            if (onOther == 2) std::erase(expected, changed);
            damaged.attach();
            syncAll();
            for (const auto& machine : machines) {
                const UserSnapshot& shown = machine->data->snapshot();
                if (onOther == 1) {
                    const std::size_t index = indexOfPlaylist(shown, changed);
                    EXPECT_TRUE(index < shown.playlists.size() && shown.playlists[index].name == "Renamed") << "the rename is undone";
                }
                const auto liked = std::find_if(shown.preferences.begin(), shown.preferences.end(),
                                                [](const TrackPreference& p) { return p.track.id == songID(1); });
                ASSERT_NE(liked, shown.preferences.end());
                EXPECT_EQ(liked->affinity, unlike ? TrackAffinity::neutral : TrackAffinity::liked) << "the unlike";
            }
        }
        SCOPED_TRACE(scenario);
        for (std::size_t i = 0; i < machines.size(); ++i) {
            const UserSnapshot& shown = machines[i]->data->snapshot();
            EXPECT_EQ(playlistNumbersOf(shown), expected) << "the order on machine " << i;
            EXPECT_EQ(synchronisedPart(machines[i]->rows()), synchronisedPart(shown)) << "machine " << i;
            EXPECT_EQ(synchronisedPart(shown), synchronisedPart(machines[0]->data->snapshot())) << "machine " << i;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// Gives playlist `neighbour` new keys for room `times` times on `machine`: drags of the other
// playlists, in turn, into the gap just before it, until that many of them had to give it a new
// key. Playlist `anchor`, just after it, is never dragged, so the neighbour's new keys stay below
// the anchor's. Each drag halves the gap, so each new key takes some twenty to thirty drags.
void rekeyNeighbour(Machine& machine, int neighbour, int anchor, int times) {
    int given = 0;
    for (int drag = 0; given < times; ++drag) {
        ASSERT_LT(drag, 60 * times) << "the neighbour is given no new key";
        const std::vector<int> order = playlistNumbersOf(machine.data->snapshot());
        const auto at = std::find(order.begin(), order.end(), neighbour);
        ASSERT_NE(at, order.end());
        const int before = at == order.begin() ? 0 : *std::prev(at);
        // The last playlist that does not already stand just before the neighbour.
        const auto n = std::find_if(order.rbegin(), order.rend(), [&](int k) { return k != neighbour && k != anchor && k != before; });
        ASSERT_NE(n, order.rend());
        if (rekeyedByDrag(machine, *n, neighbour).contains(neighbour)) ++given;
        SyncedPair::drag(machine, *n, neighbour);
    }
}

// Another machine drags a playlist to the end while one or two machines give it new keys for room
// 15 to 24 times between syncs, by dragging others into the gap before it: the drag holds on every
// machine, whether it was made on the record the new keys climb from or on the one they reached by
// a sync between, and whichever identifier is the greater.
TEST(CloudPassEditsTest, ManyNewKeysForRoomNeverUndoADragMadeElsewhereOnTheSameOrAnOlderRecord) {
    for (const unsigned seed : seedsToRun(2)) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::printf("LORVANE_TEST_SEED=%u\n", seed);
        std::mt19937 random(seed);
        const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
        const int machineCount = 2 + pick(2);
        const int times = 15 + pick(10);
        const bool split = pick(2) == 0;
        const int first = split ? 1 + pick(times - 1) : times;
        const bool dragFirst = pick(2) == 0;
        const int neighbour = 2;

        ScratchFolder scratch;
        const std::filesystem::path cloud = scratch.path() / "cloud";
        std::filesystem::create_directories(cloud);
        std::vector<std::unique_ptr<Machine>> machines;
        for (int i = 0; i < machineCount; ++i) {
            machines.push_back(std::make_unique<Machine>(scratch.path() / ("m" + std::to_string(i)), cloud));
        }
        {
            UserSnapshot start = machines[0]->data->snapshot();
            for (int n = 1; n <= 8; ++n) start.playlists.push_back(numbered(n));
            machines[0]->data->saveSnapshot(std::move(start), true);
            machines[0]->settle();
        }
        const auto syncAll = [&](Machine* leftOut) {
            std::vector<Machine*> order;
            for (const auto& machine : machines) {
                if (machine.get() != leftOut) order.push_back(machine.get());
            }
            for (int round = 0; round < 2; ++round) {
                std::shuffle(order.begin(), order.end(), random);
                for (Machine* machine : order) machine->sync();
            }
        };
        syncAll(nullptr);
        Machine& dragger = *machines[static_cast<std::size_t>(pick(machineCount))];
        std::vector<Machine*> others;
        for (const auto& machine : machines) {
            if (machine.get() != &dragger) others.push_back(machine.get());
        }
        Machine& firstRekeyer = *others[static_cast<std::size_t>(pick(static_cast<int>(others.size())))];
        Machine& secondRekeyer = split ? *others[static_cast<std::size_t>(pick(static_cast<int>(others.size())))] : firstRekeyer;
        const std::string scenario = std::to_string(machineCount) + " machines, " + std::to_string(times) +
                                     " new keys" + (split ? ", " + std::to_string(first) + " synced before the rest" : "") +
                                     (&firstRekeyer == &secondRekeyer ? " on one machine" : " on two machines") +
                                     (dragFirst ? ", the drag before them" : ", the drag after the first synced");
        SCOPED_TRACE(scenario);
        if (dragFirst) SyncedPair::drag(dragger, neighbour, 0);
        rekeyNeighbour(firstRekeyer, neighbour, neighbour + 1, first);
        if (split) syncAll(dragFirst ? &dragger : nullptr);
        if (!dragFirst) SyncedPair::drag(dragger, neighbour, 0);
        if (times > first) rekeyNeighbour(secondRekeyer, neighbour, neighbour + 1, times - first);
        std::vector<int> expected = playlistNumbersOf(secondRekeyer.data->snapshot());
        std::erase(expected, neighbour);
        expected.push_back(neighbour);
        syncAll(nullptr);
        for (std::size_t i = 0; i < machines.size(); ++i) {
            const UserSnapshot& shown = machines[i]->data->snapshot();
            EXPECT_EQ(playlistNumbersOf(shown), expected) << "the order on machine " << i;
            EXPECT_EQ(synchronisedPart(machines[i]->rows()), synchronisedPart(shown)) << "machine " << i;
        }
        if (::testing::Test::HasFailure()) break;
    }
}

// The items one machine owns. Each is recorded by its owner alone (a machine that only shifts a
// list around the other's items records nothing of them), so every copy of every item must end as
// its owner's last change left it, and the owner's own view must hold that at every moment.
struct Owned {
    std::map<ResourceID, TrackPreference> preferences;
    std::set<UUID> sessions;
    // Absent: unpinned, or deleted.
    std::map<ResourceID, std::optional<PinnedResource>> pins;
    std::map<UUID, std::optional<LocalPlaylist>> playlists;
};

// Its store's writer runs only when the test steps it, so that a seed replays one interleaving.
UserData::Environment steppedByHand() {
    UserData::Environment environment;
    environment.writerDrive = StoreWriter::Drive::byHand;
    return environment;
}

struct RacingMachine {
    RacingMachine(int number, MemoryCloud& cloud, async::ManualExecutor& executor, async::ManualClock& clock)
        : number(number), data(machineData(number, cloud, executor, clock, steppedByHand())) {}
    UserSnapshot rows() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.load(); });
    }

    int number;
    Owned owned;
    std::vector<SaveResult> results;
    std::unique_ptr<UserData> data;
};

class RacingEditor {
public:
    explicit RacingEditor(unsigned seed) : random_(seed) {}

    int pick(int count) { return static_cast<int>(random_() % static_cast<unsigned>(count)); }

    // One change of an item the machine owns; the item must still be as its last change left it.
    void edit(RacingMachine& machine, Date now) {
        UserSnapshot snapshot = machine.data->snapshot();
        Owned& owned = machine.owned;
        const int n = machine.number * 100 + pick(8);
        bool syncToCloud = true;
        std::optional<HandMove> move;
        switch (pick(5)) {
        case 0:
        case 1: {
            const ResourceID id = songID(n);
            std::optional<TrackPreference> shown;
            std::size_t index = 0;
            for (; index < snapshot.preferences.size(); ++index) {
                if (snapshot.preferences[index].track.id == id) {
                    shown = snapshot.preferences[index];
                    break;
                }
            }
            const auto known = owned.preferences.find(id);
            EXPECT_EQ(shown, known == owned.preferences.end() ? std::nullopt : std::optional(known->second))
                << "the preference of song " << n << " is not as its last change left it";
            TrackPreference changed = shown.value_or(TrackPreference{song(n), TrackAffinity::neutral, {}, {}, {}});
            if (pick(4) == 0) {
                changed.rest(now);
            } else {
                static constexpr TrackAffinity affinities[] = {TrackAffinity::liked, TrackAffinity::disliked,
                                                               TrackAffinity::neutral};
                changed.setAffinity(now, affinities[pick(3)]);
            }
            if (shown) {
                snapshot.preferences.set(index, changed);
            } else {
                snapshot.preferences.push_back(changed);
            }
            owned.preferences.insert_or_assign(id, changed);
            break;
        }
        case 2: {
            const PinnedResource added{resource(n), now};
            const auto found = std::find_if(snapshot.pins.begin(), snapshot.pins.end(),
                                            [&](const PinnedResource& p) { return p.resource.id == added.resource.id; });
            const auto known = owned.pins.find(added.resource.id);
            EXPECT_EQ(found == snapshot.pins.end() ? std::nullopt : std::optional(*found),
                      known == owned.pins.end() ? std::nullopt : known->second)
                << "pin " << n << " is not as its last change left it";
            if (found != snapshot.pins.end()) {
                snapshot.pins.erase(found);
                owned.pins.insert_or_assign(added.resource.id, std::nullopt);
            } else {
                if (pick(2) == 0) {
                    snapshot.pins.insert(snapshot.pins.begin(), added);
                } else {
                    snapshot.pins.push_back(added);
                }
                owned.pins.insert_or_assign(added.resource.id, added);
            }
            break;
        }
        case 3: {
            const UUID id = uuid(machine.number * 1000 + pick(3));
            const auto found = std::find_if(snapshot.playlists.begin(), snapshot.playlists.end(),
                                            [&](const LocalPlaylist& p) { return p.id == id; });
            const std::optional<LocalPlaylist> shown =
                found == snapshot.playlists.end() ? std::nullopt : std::optional(*found);
            const auto known = owned.playlists.find(id);
            EXPECT_EQ(shown, known == owned.playlists.end() ? std::nullopt : known->second)
                << "playlist " << id.uuidString() << " is not as its last change left it";
            std::optional<LocalPlaylist> changed;
            const int choice = pick(9);
            if (!shown) {
                changed = LocalPlaylist{id, "Mix " + std::to_string(pick(100)), {}, now, now};
                snapshot.playlists.push_back(*changed);
            } else if (choice < 3) {
                // A drag, as the sidebar makes one: somewhere among all the playlists shown.
                changed = shown;
                std::vector<LocalPlaylist> others = snapshot.playlists.items();
                others.erase(others.begin() + (found - snapshot.playlists.begin()));
                const auto place = static_cast<std::size_t>(pick(static_cast<int>(others.size()) + 1));
                move = HandMove::ofPlaylist(snapshot, id, place < others.size() ? std::optional(others[place].id) : std::nullopt);
            } else if (choice < 5) {
                snapshot.playlists.erase(found);
            } else {
                changed = *shown;
                changed->name = "Renamed " + std::to_string(pick(100));
                changed->entries.push_back(QueueEntry{uuid(60000 + pick(1000)), song(n)});
                changed->updatedAt = now;
                const auto index = static_cast<std::size_t>(found - snapshot.playlists.begin());
                snapshot.playlists.edit()[index] = *changed;
            }
            owned.playlists.insert_or_assign(id, changed);
            break;
        }
        default: {
            const UUID id = uuid(machine.number * 100000 + static_cast<int>(owned.sessions.size()));
            snapshot.history.insert(snapshot.history.begin(), ListeningSession{id, song(n), now, now.addingTimeInterval(30), 30});
            owned.sessions.insert(id);
            syncToCloud = pick(2) == 0;
        }
        }
        machine.results.push_back(move ? machine.data->saveMove(std::move(*move))
                                       : machine.data->saveSnapshot(std::move(snapshot), syncToCloud));
    }

private:
    std::mt19937 random_;
};

// Whether `snapshot` holds the owner's last change of every item it made.
void expectHolds(const UserSnapshot& snapshot, const Owned& owned, const std::string& where) {
    for (const auto& [id, last] : owned.pins) {
        const auto found = std::find_if(snapshot.pins.begin(), snapshot.pins.end(),
                                        [&](const PinnedResource& p) { return p.resource.id == id; });
        const std::optional<PinnedResource> held = found == snapshot.pins.end() ? std::nullopt : std::optional(*found);
        EXPECT_EQ(held, last) << where << ": pin " << id.rawValue << (last ? " unpinned" : " back");
    }
    for (const auto& [id, last] : owned.playlists) {
        const auto found = std::find_if(snapshot.playlists.begin(), snapshot.playlists.end(),
                                        [&](const LocalPlaylist& p) { return p.id == id; });
        const std::optional<LocalPlaylist> held =
            found == snapshot.playlists.end() ? std::nullopt : std::optional(*found);
        EXPECT_EQ(held, last) << where << ": playlist " << id.uuidString();
    }
    for (const auto& [id, preference] : owned.preferences) {
        const auto found = std::find_if(snapshot.preferences.begin(), snapshot.preferences.end(),
                                        [&](const TrackPreference& p) { return p.track.id == id; });
        EXPECT_TRUE(found != snapshot.preferences.end() && *found == preference) << where << ": song " << id.rawValue;
    }
    for (const UUID& id : owned.sessions) {
        EXPECT_TRUE(std::any_of(snapshot.history.begin(), snapshot.history.end(),
                                [&](const ListeningSession& s) { return s.id == id; }))
            << where << ": session " << id.uuidString();
    }
}

TEST(CloudPassEditsTest, EditsOnBothMachinesRacingTheirPassesInAnyOrderAreKeptAndBothMachinesAgree) {
    // A run's seed is printed on failure; LORVANE_TEST_SEED replays one.
    const char* given = std::getenv("LORVANE_TEST_SEED");
    const unsigned seed = given ? static_cast<unsigned>(std::stoul(given)) : std::random_device()();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::printf("LORVANE_TEST_SEED=%u\n", seed);
    constexpr int rounds = 3000;

    async::ManualExecutor executor;
    async::ManualClock clock(executor);
    MemoryCloud cloud;
    RacingMachine first(1, cloud, executor, clock);
    RacingMachine second(2, cloud, executor, clock);
    RacingEditor editor(seed);
    Date now(10000);

    for (int round = 0; round < rounds && !::testing::Test::HasFailure(); ++round) {
        RacingMachine& machine = editor.pick(2) == 0 ? first : second;
        switch (editor.pick(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            editor.edit(machine, now);
            now = now.addingTimeInterval(1);
            break;
        case 4:
        case 5:
            // The passes go on up to their next work on the store, which stays out.
            clock.advance(std::chrono::milliseconds(1 + editor.pick(120)));
            executor.runUntilIdle();
            break;
        case 6:
            if (editor.pick(2) == 0) {
                // The works out end; their results wait for the main loop.
                machine.data->writer()->waitForQueue();
            } else {
                // The writer takes its next turn: a work, or the saves queued before it.
                machine.data->writer()->step();
            }
            break;
        case 7:
            QCoreApplication::processEvents();
            executor.runUntilIdle();
            break;
        case 8: machine.data->cloud()->schedule(); break;
        default: runWithWriters(executor, {first.data->writer(), second.data->writer()});
        }
        // Whatever a pass is doing, the owner sees its own last changes.
        expectHolds(machine.data->snapshot(), machine.owned, "the view of the machine that acted, round " + std::to_string(round));
    }
    runWithWriters(executor, {first.data->writer(), second.data->writer()});
    for (RacingMachine* machine : {&first, &second, &first, &second, &first}) {
        machine->data->cloud()->schedule();
        advanceWithWriters(clock, executor, {first.data->writer(), second.data->writer()}, 1s);
    }

    for (RacingMachine* machine : {&first, &second}) {
        const std::string name = machine == &first ? "A" : "B";
        EXPECT_TRUE(std::all_of(machine->results.begin(), machine->results.end(),
                                [](const SaveResult& r) { return r.isSettled() && r.isDurable(); }))
            << name << ": a save did not settle durable";
        for (const RacingMachine* owner : {&first, &second}) {
            const std::string whose = owner == &first ? "A's" : "B's";
            expectHolds(machine->data->snapshot(), owner->owned, whose + " items on " + name);
            expectHolds(machine->rows(), owner->owned, whose + " items in the rows of " + name);
        }
        EXPECT_EQ(machine->data->cloudState(), UserCloudSyncState::synchronized) << name;
        EXPECT_EQ(synchronisedPart(machine->rows()), synchronisedPart(machine->data->snapshot())) << name;
    }
    EXPECT_EQ(synchronisedPart(first.data->snapshot()), synchronisedPart(second.data->snapshot()));
}

}  // namespace
}  // namespace cloud_pass_edits_test
}  // namespace lorvane::test
