// Capture of the ordered lists (pins, playlists): only what the user changed gets a record, the
// keys keep the list's order on every machine, a carried-over change leaves the other machine's
// order alone, and journals written before order keys meet new ones in one order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

#include "CloudTestValues.h"
#include "LorvaneCore/storage/RebaseUserSnapshot.h"
#include "LorvaneCore/storage/RebuildUserSnapshot.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {
namespace ordered_list_capture_test {
namespace {

using namespace test;

const UUID deviceA = device('A');
const UUID deviceB = device('B');

UserCloudIdentity pinID(int n) { return UserCloudIdentity::pin(pin(n).resource.id); }

std::vector<PinnedResource> pins(std::initializer_list<int> numbers) {
    std::vector<PinnedResource> all;
    for (int n : numbers) all.push_back(pin(n));
    return all;
}

UserSnapshot withPins(std::initializer_list<int> numbers) {
    UserSnapshot snapshot;
    snapshot.pins = pins(numbers);
    return snapshot;
}

// The pins whose records `after` holds and `before` does not, by number.
std::set<int> recordedSince(const UserCloudJournal& before, const UserCloudJournal& after) {
    const auto& held = before.replica.records();
    std::set<int> numbers;
    for (const auto& record : after.replica.records()) {
        if (record.identity.kind() != UserCloudKind::pin || std::find(held.begin(), held.end(), record) != held.end()) continue;
        numbers.insert(std::stoi(std::get<ResourceID>(record.identity.payload()).rawValue));
    }
    return numbers;
}

// What another machine that took this journal shows.
std::vector<PinnedResource> rebuiltPins(const UserCloudJournal& journal) {
    return rebuildUserSnapshot(UserSnapshot{}, journal.replica).pins.items();
}

struct Step {
    const char* name;
    std::vector<int> before;
    // Applied to `before`; the keys come from capturing `before` first, so they are indexes.
    std::function<void(std::vector<PinnedResource>&)> edit;
    std::set<int> recorded;  // empty: only the order is checked
    // The pins the user dragged.
    std::vector<int> dragged = {};
};

MovedItems movedPins(const std::vector<int>& numbers) {
    MovedItems moved;
    for (int n : numbers) moved.insert(pinID(n));
    return moved;
}

TEST(OrderedListCapture, OnlyWhatTheUserChangedIsRecordedAndTheOrderReadsTheSameElsewhere) {
    const auto erase = [](int n) {
        return [n](std::vector<PinnedResource>& list) {
            std::erase_if(list, [&](const PinnedResource& p) { return p.resource.id == pin(n).resource.id; });
        };
    };
    const auto moveTo = [](int n, std::size_t index) {
        return [n, index](std::vector<PinnedResource>& list) {
            auto found = std::find_if(list.begin(), list.end(), [&](const PinnedResource& p) { return p.resource.id == pin(n).resource.id; });
            const PinnedResource moved = *found;
            list.erase(found);
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), moved);
        };
    };
    const std::vector<Step> steps{
        {"an unpin before others", {1, 2, 3, 4, 5}, erase(2), {2}},
        {"an unpin of the first", {1, 2, 3}, erase(1), {1}},
        {"a pin at the end", {1, 2, 3}, [](auto& l) { l.push_back(pin(9)); }, {9}},
        {"a pin at the front", {1, 2, 3}, [](auto& l) { l.insert(l.begin(), pin(9)); }, {9}},
        {"the last dragged to the front", {1, 2, 3, 4}, moveTo(4, 0), {4}, {4}},
        {"the first dragged to the end", {1, 2, 3, 4}, moveTo(1, 3), {1}, {1}},
        {"one dragged a place down", {1, 2, 3, 4}, moveTo(2, 2), {2}, {2}},
        {"one dragged a place up", {1, 2, 3, 4}, moveTo(3, 1), {3}, {3}},
        {"the one before the last dragged to the end", {1, 2, 3, 4}, moveTo(3, 3), {3}, {3}},
        {"an unpin and a pin at the front at once", {1, 2, 3}, [](auto& l) { l.erase(l.begin() + 1); l.insert(l.begin(), pin(9)); }, {2, 9}},
        {"an unpin and a pin again at the end, not the one after it", {1, 2, 3},
         [](auto& l) {
             l.erase(l.begin() + 1);
             l.push_back(PinnedResource{resource(2), Date(99)});
         },
         {2}},
        {"a drag into the middle of consecutive keys", {1, 2, 3, 4, 5, 6}, moveTo(1, 3), {}, {1}},
        {"a pin into the middle", {1, 2, 3, 4}, [](auto& l) { l.insert(l.begin() + 2, pin(9)); }, {}},
        {"the whole list reversed", {1, 2, 3, 4}, [](auto& l) { std::reverse(l.begin(), l.end()); }, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        UserSnapshot before;
        for (int n : step.before) before.pins.push_back(pin(n));
        UserCloudJournal journal(deviceA);
        journal.capture(UserSnapshot{}, before);
        UserSnapshot after = before;
        std::vector<PinnedResource> edited = after.pins.items();
        step.edit(edited);
        after.pins = edited;
        const UserCloudJournal first = journal;
        journal.capture(before, after, movedPins(step.dragged));
        if (!step.recorded.empty()) {
            EXPECT_EQ(recordedSince(first, journal), step.recorded);
        }
        EXPECT_EQ(rebuiltPins(journal), edited);
        // Fewer records than the old rule's, which recorded every item whose index changed.
        EXPECT_LE(recordedSince(first, journal).size(), step.before.size() + 1);
    }
}

// Pins on one machine, dragged one at a time as a user drags them.
struct DraggedPins {
    UserSnapshot snapshot;
    UserCloudJournal journal{deviceA};

    explicit DraggedPins(std::initializer_list<int> numbers) : snapshot(withPins(numbers)) {
        journal.capture(UserSnapshot{}, snapshot);
    }
    // Drags pin n to the place `index`; the pins the capture recorded.
    std::set<int> drag(int n, std::size_t index) {
        std::vector<PinnedResource> list = snapshot.pins.items();
        list.erase(std::find(list.begin(), list.end(), pin(n)));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), pin(n));
        UserSnapshot next = snapshot;
        next.pins = list;
        const UserCloudJournal held = journal;
        journal.capture(snapshot, next, movedPins({n}));
        snapshot = next;
        return recordedSince(held, journal);
    }
    bool readTheSameElsewhere() const { return rebuiltPins(journal) == snapshot.pins.items(); }
};

TEST(OrderedListCapture, MovesBetweenNeighboursWithoutRoomRenumberFewAndLaterOnesFitBetween) {
    DraggedPins pins({1, 2, 3, 4, 5, 6, 7, 8});
    // Drags that each put one pin somewhere else, as a user would in a row.
    const std::vector<std::pair<int, std::size_t>> drags{{8, 3}, {1, 5}, {5, 1}, {2, 6}, {8, 3}, {6, 0}, {3, 4}};
    for (const auto& [n, index] : drags) {
        EXPECT_EQ(pins.drag(n, index), std::set<int>{n}) << "after dragging " << n;
        EXPECT_TRUE(pins.readTheSameElsewhere()) << "after dragging " << n;
    }
}

// Drags into one gap, always to the same side (two pins taking turns just after the first), halve
// it each time: the room between two items lasts about 32 drags, and only the drag that finds none
// gives a neighbour a new key as well. The order holds throughout.
TEST(OrderedListCapture, DragsIntoOneGapFillItAfterAboutThirtyTwoAndOnlyThenMoveANeighbour) {
    DraggedPins pins({1, 2, 3, 4, 5});
    int firstRenumbering = 0;
    for (int drag = 1; drag <= 40 && firstRenumbering == 0; ++drag) {
        const int n = drag % 2 == 1 ? 4 : 5;
        if (pins.drag(n, 1) != std::set<int>{n}) firstRenumbering = drag;
        ASSERT_TRUE(pins.readTheSameElsewhere()) << "after drag " << drag;
    }
    EXPECT_GE(firstRenumbering, 31);
    EXPECT_LE(firstRenumbering, 34);
}

// Where a key would leave the 64-bit range (one remote record with a key at its edge), the list is
// numbered afresh with the room between keys that new items get, so the next drag finds room
// between its neighbours instead of giving them new keys again.
TEST(OrderedListCapture, KeysAtTheEdgeOfTheRangeAreGivenAfreshWithRoomBetween) {
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t bottom = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::int64_t>> held;  // the previous list, with its keys
        std::vector<int> current;
        std::vector<int> dragged = {};
    };
    const std::vector<Case> cases{
        {"a pin added after one at the top", {{1, 0}, {2, ListOrderKeys::spacing}, {3, top}}, {1, 2, 3, 4}},
        {"a pin added before one at the bottom", {{1, bottom}, {2, 0}, {3, ListOrderKeys::spacing}}, {4, 1, 2, 3}},
        {"a drag between two keys one apart at the top", {{1, 0}, {2, top - 1}, {3, top}}, {2, 1, 3}, {1}},
    };
    const auto identities = [](const std::vector<int>& numbers) {
        std::vector<UserCloudIdentity> all;
        for (int n : numbers) all.push_back(pinID(n));
        return all;
    };
    const auto same = [](std::size_t, std::size_t) { return true; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> previous;
        for (const auto& [n, key] : c.held) previous.push_back(n);
        const auto heldKey = [&](const UserCloudIdentity& identity) -> std::optional<std::int64_t> {
            for (const auto& [n, key] : c.held) {
                if (pinID(n) == identity) return key;
            }
            return std::nullopt;
        };
        const ListOrderKeys keys = ListOrderKeys::between(identities(previous), identities(c.current), heldKey, same,
                                                          movedPins(c.dragged));
        ASSERT_EQ(keys.current.size(), c.current.size());
        for (std::size_t index = 1; index < keys.current.size(); ++index) {
            EXPECT_GE(static_cast<__int128>(keys.current[index]) - keys.current[index - 1], ListOrderKeys::spacing)
                << "too little room before item " << index;
        }
        // The last item dragged to the front afterwards takes a key of its own and moves no other.
        std::vector<int> dragged = c.current;
        std::rotate(dragged.begin(), dragged.end() - 1, dragged.end());
        const auto renumbered = [&](const UserCloudIdentity& identity) -> std::optional<std::int64_t> {
            for (std::size_t index = 0; index < c.current.size(); ++index) {
                if (pinID(c.current[index]) == identity) return keys.current[index];
            }
            return std::nullopt;
        };
        const ListOrderKeys next = ListOrderKeys::between(identities(c.current), identities(dragged), renumbered, same,
                                                          movedPins({dragged.front()}));
        for (std::size_t index = 1; index < dragged.size(); ++index) {
            EXPECT_EQ(next.current[index], keys.current[index - 1]) << "item " << index << " is given a new key";
        }
        EXPECT_LT(next.current.front(), next.current[1]);
    }
}

TEST(OrderedListCapture, ARenamedPlaylistKeepsItsKeyAndNothingElseIsRecorded) {
    UserSnapshot before;
    before.playlists = {playlist(0), playlist(1), playlist(2)};
    UserCloudJournal journal(deviceA);
    journal.capture(UserSnapshot{}, before);
    const UserCloudJournal first = journal;
    UserSnapshot after = before;
    after.playlists.edit()[1].name = "Renamed";
    after.playlists.edit().erase(after.playlists.edit().begin());
    journal.capture(before, after);
    std::vector<const UserCloudRecord*> second;
    for (const auto& record : journal.replica.records()) {
        const auto& held = first.replica.records();
        if (std::find(held.begin(), held.end(), record) == held.end()) second.push_back(&record);
    }
    ASSERT_EQ(second.size(), 2u);
    for (const auto* record : second) {
        EXPECT_EQ(record->identity, UserCloudIdentity::playlist(playlist(record->value ? 1 : 0).id));
        const auto held = std::find_if(first.replica.records().begin(), first.replica.records().end(),
                                       [&](const UserCloudRecord& r) { return r.identity == record->identity; });
        EXPECT_EQ(record->position, held->position);
    }
}

TEST(OrderedListCapture, ItemsNeverRecordedStayUnrecordedUnlessTheUserTouchedThem) {
    // A journal that holds none of these pins (made before they were ever captured).
    const UserSnapshot before = withPins({1, 2, 3, 4});
    UserCloudJournal journal(deviceA);
    UserSnapshot after = withPins({1, 3, 4, 9});
    journal.capture(before, after);
    EXPECT_EQ(recordedSince(UserCloudJournal(deviceA), journal), (std::set<int>{2, 9}));
}

// Two machines over one replica, each with its snapshot and journal, as the sync pass uses them.
struct Machine {
    explicit Machine(UUID device) : journal(device) {}

    void change(const std::function<void(UserSnapshot&)>& edit) {
        UserSnapshot next = snapshot;
        edit(next);
        journal.capture(snapshot, next);
        snapshot = next;
    }
    void sync(std::optional<UserCloudReplica>& cloud) {
        if (cloud) journal.apply(*cloud);
        snapshot = rebuildUserSnapshot(snapshot, journal.replica);
        cloud = journal.replica;
    }
    // Drags pin n to the place `index` (past the end: to the end), as a user does; the other pins
    // the capture gave new keys.
    std::set<int> drag(int n, std::size_t index) {
        std::vector<PinnedResource> list = snapshot.pins.items();
        list.erase(std::find(list.begin(), list.end(), pin(n)));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), pin(n));
        UserSnapshot next = snapshot;
        next.pins = list;
        const UserCloudJournal held = journal;
        journal.capture(snapshot, next, movedPins({n}));
        snapshot = next;
        std::set<int> rekeyed = recordedSince(held, journal);
        rekeyed.erase(n);
        return rekeyed;
    }
    std::vector<int> pinNumbers() const {
        std::vector<int> numbers;
        for (const PinnedResource& p : snapshot.pins) numbers.push_back(std::stoi(p.resource.id.rawValue));
        return numbers;
    }

    UserSnapshot snapshot;
    UserCloudJournal journal;
};

TEST(OrderedListCapture, AJournalWrittenByIndexesMeetsOneWrittenByKeysInOneOrder) {
    // Both machines took the same four pins; then A, still recording every item's index, unpins 2
    // and so records 3 and 4 anew at indexes 1 and 2, while B unpins 1 and pins 9 at the end.
    std::optional<UserCloudReplica> cloud;
    Machine a(deviceA);
    Machine b(deviceB);
    a.change([](UserSnapshot& s) { s.pins = pins({1, 2, 3, 4}); });
    a.sync(cloud);
    b.sync(cloud);
    a.snapshot.pins = pins({1, 3, 4});
    // Its old capture took the counter one above the highest held.
    std::uint64_t next = 0;
    for (const auto& held : a.journal.replica.records()) next = std::max(next, held.revision.counter + 1);
    a.journal.replica = UserCloudReplica::merge(
        {record(pinID(2), next, deviceA, 1, std::nullopt), record(pinID(3), next, deviceA, 1, UserCloudValue{pin(3)}),
         record(pinID(4), next, deviceA, 2, UserCloudValue{pin(4)})},
        a.journal.replica.records());
    b.change([](UserSnapshot& s) { s.pins = pins({2, 3, 4, 9}); });

    for (const bool aFirst : {true, false}) {
        SCOPED_TRACE(aFirst ? "A syncs first" : "B syncs first");
        std::optional<UserCloudReplica> shared = cloud;
        Machine first = aFirst ? a : b;
        Machine second = aFirst ? b : a;
        first.sync(shared);
        second.sync(shared);
        first.sync(shared);
        EXPECT_EQ(first.snapshot.pins, second.snapshot.pins);
        EXPECT_EQ(first.snapshot.pins.items(), pins({3, 4, 9}));
    }
}

// A drag on one machine into a gap with no integer left gives a neighbour a new key as well, while
// another machine drags that neighbour: the other machine's drag holds everywhere, whichever
// identifier is the greater, in whichever order the machines sync, dragged once or twice, with a
// third machine syncing between. The gap is full either because drags filled it or because two
// machines' drags into one gap took one key.
TEST(OrderedListCapture, ANeighbourGivenANewKeyForRoomNeverUndoesAnotherMachinesDragOfIt) {
    enum class Full { byDrags, byEqualKeys };
    for (const Full full : {Full::byDrags, Full::byEqualKeys}) {
        for (const bool rekeyerGreater : {false, true}) {
            for (const bool withThird : {false, true}) {
                for (const bool rekeyerSyncsFirst : {false, true}) {
                    for (const int dragsOfIt : {1, 2}) {
                        SCOPED_TRACE(std::string(full == Full::byDrags ? "a gap filled by drags" : "one key from two drags") +
                                     (rekeyerGreater ? ", the re-keying machine's identifier the greater" : ", the dragging machine's identifier the greater") +
                                     (withThird ? ", a third machine syncing between" : "") +
                                     (rekeyerSyncsFirst ? ", the re-keying machine syncs first" : ", the dragging machine syncs first") +
                                     ", dragged " + std::to_string(dragsOfIt) + " times");
                        std::optional<UserCloudReplica> cloud;
                        Machine rekeyer(device(rekeyerGreater ? 'C' : 'B'));
                        Machine dragger(device(rekeyerGreater ? 'B' : 'C'));
                        Machine third(device('D'));
                        rekeyer.change([](UserSnapshot& s) { s.pins = pins({1, 2, 3, 4, 5, 6}); });
                        const auto syncAll = [&] {
                            for (int round = 0; round < 2; ++round) {
                                rekeyer.sync(cloud);
                                if (withThird) third.sync(cloud);
                                dragger.sync(cloud);
                            }
                        };
                        syncAll();
                        // Where the re-keying drag goes: a place with no integer left around it.
                        std::size_t place = 1;
                        int dragged = 3;
                        if (full == Full::byDrags) {
                            // Just after pin 1, two pins in turn, up to the last drag that finds room.
                            for (int drag = 0;; ++drag) {
                                ASSERT_LT(drag, 40) << "the gap never filled";
                                const int n = drag % 2 == 0 ? 4 : 5;
                                Machine trial = rekeyer;
                                if (!trial.drag(n, 1).empty()) {
                                    dragged = n;
                                    break;
                                }
                                rekeyer = trial;
                            }
                        } else {
                            // Both into the gap after pin 1 between two syncs: both take its middle.
                            rekeyer.drag(4, 1);
                            dragger.drag(5, 1);
                            place = 2;
                        }
                        syncAll();

                        const std::set<int> rekeyed = rekeyer.drag(dragged, place);
                        ASSERT_FALSE(rekeyed.empty()) << "no neighbour was given a new key";
                        std::vector<int> expected = rekeyer.pinNumbers();
                        for (const int neighbour : rekeyed) {
                            SCOPED_TRACE("the neighbour " + std::to_string(neighbour) + " dragged to the end");
                            Machine draggerThen = dragger;
                            Machine rekeyerThen = rekeyer;
                            Machine thirdThen = third;
                            std::optional<UserCloudReplica> shared = cloud;
                            // To the front first when dragged twice, each on top of the one before.
                            if (dragsOfIt == 2) draggerThen.drag(neighbour, 0);
                            draggerThen.drag(neighbour, 6);
                            for (int round = 0; round < 2; ++round) {
                                for (Machine* machine : rekeyerSyncsFirst ? std::vector<Machine*>{&rekeyerThen, &thirdThen, &draggerThen}
                                                                          : std::vector<Machine*>{&draggerThen, &thirdThen, &rekeyerThen}) {
                                    if (machine != &thirdThen || withThird) machine->sync(shared);
                                }
                            }
                            std::vector<int> moved = expected;
                            std::erase(moved, neighbour);
                            moved.push_back(neighbour);
                            EXPECT_EQ(rekeyerThen.pinNumbers(), moved) << "on the re-keying machine";
                            EXPECT_EQ(draggerThen.pinNumbers(), moved) << "on the dragging machine";
                            if (withThird) {
                                EXPECT_EQ(thirdThen.pinNumbers(), moved) << "on the third machine";
                            }
                        }
                    }
                }
            }
        }
    }
}

// A journal rebuilt from the saved data (under a new identifier), then a playlist dragged to the
// front: the first merge keeps the drag over the cloud's record of that playlist, with the cloud's
// value, while a deletion in the cloud stays; a change made later elsewhere still wins over it.
TEST(OrderedListCapture, ADragOnARebuiltJournalOutranksTheCloudsRecordAtTheFirstMerge) {
    enum class Meanwhile { nothing, rename, deletion };
    for (const Meanwhile meanwhile : {Meanwhile::nothing, Meanwhile::rename, Meanwhile::deletion}) {
        for (const bool twice : {false, true}) {
            SCOPED_TRACE(std::string(meanwhile == Meanwhile::rename     ? "renamed meanwhile"
                                     : meanwhile == Meanwhile::deletion ? "deleted meanwhile"
                                                                        : "untouched meanwhile") +
                         (twice ? ", dragged twice" : ""));
            std::optional<UserCloudReplica> cloud;
            Machine a(deviceA);
            Machine b(deviceB);
            a.change([](UserSnapshot& s) { s.playlists = {playlist(1), playlist(2), playlist(3), playlist(4), playlist(5)}; });
            a.sync(cloud);
            b.sync(cloud);
            if (meanwhile == Meanwhile::rename) b.change([](UserSnapshot& s) { s.playlists.edit()[4].name = "Renamed"; });
            if (meanwhile == Meanwhile::deletion) b.change([](UserSnapshot& s) { s.playlists.edit().pop_back(); });
            b.sync(cloud);

            a.journal = UserCloudJournal::rebuiltFrom(a.snapshot, device('E'));
            const auto dragToFront = [&](const std::vector<LocalPlaylist>& order) {
                UserSnapshot next = a.snapshot;
                next.playlists = order;
                a.journal.capture(a.snapshot, next, {UserCloudIdentity::playlist(playlist(5).id)});
                a.snapshot = next;
            };
            if (twice) dragToFront({playlist(1), playlist(2), playlist(5), playlist(3), playlist(4)});
            dragToFront({playlist(5), playlist(1), playlist(2), playlist(3), playlist(4)});
            a.sync(cloud);
            b.sync(cloud);

            const auto names = [](const UserSnapshot& s) {
                std::vector<std::string> all;
                for (const LocalPlaylist& p : s.playlists) all.push_back(p.id == playlist(5).id ? "5:" + p.name : p.name);
                return all;
            };
            const std::vector<std::string> expected =
                meanwhile == Meanwhile::deletion ? std::vector<std::string>{"Mix", "Mix", "Mix", "Mix"}
                : meanwhile == Meanwhile::rename ? std::vector<std::string>{"5:Renamed", "Mix", "Mix", "Mix", "Mix"}
                                                 : std::vector<std::string>{"5:Mix", "Mix", "Mix", "Mix", "Mix"};
            EXPECT_EQ(names(a.snapshot), expected) << "on the rebuilt machine";
            EXPECT_EQ(names(b.snapshot), expected) << "on the other machine";
            EXPECT_EQ(a.snapshot.playlists, b.snapshot.playlists);

            if (meanwhile == Meanwhile::deletion) continue;
            b.change([](UserSnapshot& s) { s.playlists.edit()[0].name = "Later"; });
            b.sync(cloud);
            a.sync(cloud);
            EXPECT_EQ(names(a.snapshot).front(), "5:Later") << "a later change elsewhere gives way to the drag";
        }
    }
}

TEST(OrderedListCapture, ARebasedChangeLeavesTheOtherMachinesOrderAlone) {
    struct Case {
        const char* name;
        std::vector<int> base;
        std::vector<int> onto;    // the merge stored meanwhile
        std::vector<int> change;  // made from base
        std::vector<int> rebased;
        std::vector<int> dragged = {};
    };
    const std::vector<Case> cases{
        {"a pin at the end lands after the other machine's", {1, 2}, {1, 2, 7, 8}, {1, 2, 9}, {1, 2, 7, 8, 9}},
        {"a pin at the front stays first", {1, 2}, {7, 1, 2}, {9, 1, 2}, {9, 7, 1, 2}},
        {"an unpin shifts nothing else", {1, 2, 3}, {3, 1, 2}, {1, 3}, {3, 1}},
        {"a drag keeps its neighbour", {1, 2, 3, 4}, {1, 2, 7, 3, 4}, {1, 4, 2, 3}, {1, 4, 2, 7, 3}, {4}},
        {"a pin the other machine unpinned stays unpinned", {1, 2, 3}, {1, 3}, {1, 2, 3, 9}, {1, 3, 9}},
        {"a drag of a pin the other machine unpinned leaves it unpinned", {1, 2, 3}, {1, 3}, {3, 1, 2}, {3, 1}, {3}},
        {"a pin made again at the end moves, not the other machine's", {1, 2, 3}, {1, 2, 3, 7}, {1, 3, 102}, {1, 3, 7, 102}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Above 100: the pin of n - 100 made again, at a later time.
        const auto snapshotOf = [](const std::vector<int>& numbers) {
            UserSnapshot snapshot;
            for (int n : numbers) snapshot.pins.push_back(n > 100 ? PinnedResource{resource(n - 100), Date(99)} : pin(n));
            return snapshot;
        };
        const UserSnapshot rebased = rebaseUserSnapshot(snapshotOf(c.onto), snapshotOf(c.base), snapshotOf(c.change), movedPins(c.dragged));
        EXPECT_EQ(rebased.pins.items(), snapshotOf(c.rebased).pins.items());
    }
}

}  // namespace
}  // namespace ordered_list_capture_test
}  // namespace lorvane
