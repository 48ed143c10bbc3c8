// The journal: account binding, capture of local changes under one revision, merge of a remote
// replica by revision (symmetric, all or nothing), an identifier of its own for a copied journal,
// and trimming of the listening history.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <unordered_map>

#include "CloudTestValues.h"
#include "LorvaneCore/storage/SyncedChanges.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {
namespace user_cloud_journal_test {
namespace {

using namespace test;

constexpr std::uint64_t maxCounter = std::numeric_limits<std::uint64_t>::max();
const UUID deviceA = device('A');
const UUID deviceB = device('B');

const UserCloudRecord* find(const UserCloudJournal& journal, const UserCloudIdentity& identity) {
    for (const auto& record : journal.replica.records()) {
        if (record.identity == identity) return &record;
    }
    return nullptr;
}

constexpr std::uint64_t block = UserCloudJournal::counterBlock;

// The counter a change of a value takes on `device` over `highest`: in the block above, at the
// device's own room in it.
std::uint64_t changeAbove(std::uint64_t highest, const UUID& device = deviceA) {
    const std::uint64_t room = std::uint64_t{device.bytes()[0]} << 8 | device.bytes()[1];
    return (highest / block + 1) * block + room * UserCloudJournal::counterRoom;
}

std::uint64_t highestCounter(const UserCloudJournal& journal) {
    std::uint64_t highest = 0;
    for (const auto& record : journal.replica.records()) highest = std::max(highest, record.revision.counter);
    return highest;
}

std::uint64_t nextBlock(const UserCloudJournal& journal) { return changeAbove(highestCounter(journal), journal.deviceID); }

TEST(UserCloudJournal, BindsOnceThenRefusesAnotherAccount) {
    UserCloudJournal journal(deviceA);
    journal.bind("_one");
    EXPECT_EQ(journal.accountID, "_one");
    journal.bind("_one");
    EXPECT_EQ(cloudFailure([&] { journal.bind("_two"); }), UserCloudError(UserCloudError::Case::accountChanged));
    EXPECT_EQ(journal.accountID, "_one");
}

TEST(UserCloudJournalCapture, ChangesShareOneNewRevisionAndUnchangedSavesUseNoCounter) {
    UserCloudJournal journal(deviceA);
    UserSnapshot empty;
    UserSnapshot liked = empty;
    liked.preferences = {preference(1)};

    journal.capture(empty, empty);
    EXPECT_TRUE(journal.replica.records().empty());

    journal.capture(empty, liked);
    const auto* added = find(journal, UserCloudIdentity::preference(songID(1)));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->revision, (UserCloudRevision{changeAbove(0), deviceA}));
    EXPECT_EQ(added->position, 0);
    EXPECT_EQ(added->value, UserCloudValue{preference(1)});

    const UserCloudJournal before = journal;
    journal.capture(liked, liked);
    EXPECT_EQ(journal, before);

    UserSnapshot more = liked;
    more.preferences.push_back(preference(2));
    more.library = {song(8)};
    journal.capture(liked, more);
    EXPECT_EQ(highestCounter(journal), changeAbove(changeAbove(0)));
    EXPECT_EQ(find(journal, UserCloudIdentity::preference(songID(1)))->revision.counter, changeAbove(0));

    // Received records raise the next counter.
    journal.replica = UserCloudReplica(2, {record(UserCloudIdentity::pin(pin(9).resource.id), 5 * block + 40, deviceB, 0,
                                                 UserCloudValue{pin(9)})});
    journal.capture(more, liked);
    EXPECT_EQ(find(journal, UserCloudIdentity::preference(songID(2)))->revision, (UserCloudRevision{changeAbove(5 * block + 40), deviceA}));
    EXPECT_FALSE(find(journal, UserCloudIdentity::preference(songID(2)))->value);
}

TEST(UserCloudJournalCapture, DeletingAPlaylistRecordsItAloneAtItsPosition) {
    UserSnapshot before;
    before.playlists = {playlist(0), playlist(1), playlist(2), playlist(3), playlist(4)};
    UserSnapshot after = before;
    after.playlists.erase(after.playlists.begin() + 2);

    UserCloudJournal journal(deviceA);
    journal.capture(UserSnapshot{}, before);
    const std::int64_t position = find(journal, UserCloudIdentity::playlist(playlist(2).id))->position;
    journal.capture(before, after);
    // The playlists after it only shifted: their records stay as they were.
    for (int n : {3, 4}) EXPECT_EQ(find(journal, UserCloudIdentity::playlist(playlist(n).id))->revision.counter, changeAbove(0));
    const auto* deleted = find(journal, UserCloudIdentity::playlist(playlist(2).id));
    ASSERT_NE(deleted, nullptr);
    EXPECT_FALSE(deleted->value);
    EXPECT_EQ(deleted->position, position);
    EXPECT_EQ(deleted->revision, (UserCloudRevision{changeAbove(changeAbove(0)), deviceA}));
}

TEST(UserCloudJournalCapture, ResetRecordsEveryFormerItemAsADeletion) {
    UserSnapshot full;
    full.preferences = {preference(1)};
    full.playlists = {playlist(1)};
    full.pins = {pin(1)};
    full.history = {session(1, 10)};
    full.discoveryChoices = {DiscoveryChoice::learning(false)};
    UserCloudJournal journal(deviceA);
    journal.capture(UserSnapshot{}, full);
    journal.capture(full, UserSnapshot{});
    ASSERT_EQ(journal.replica.records().size(), 5u);
    for (const auto& record : journal.replica.records()) {
        EXPECT_FALSE(record.value);
        EXPECT_EQ(record.revision.counter, changeAbove(changeAbove(0)));
    }
}

// Two machines change one playlist between syncs (one renames it, one deletes it), and a third
// drags it, once or more, after taking the rename: which change wins is what it is without the
// drags, whichever machine's identifier is the greater, and the drags move the playlist only when
// the rename wins.
TEST(UserCloudJournalCapture, DragsOfOneOfTwoRivalChangesDecideNothingBetweenThem) {
    UserSnapshot base;
    base.playlists = {playlist(1), playlist(2), playlist(3)};
    UserSnapshot renamed = base;
    renamed.playlists.edit()[2].name = "Renamed";
    UserSnapshot deleted = base;
    deleted.playlists.edit().pop_back();
    const UserCloudIdentity dragged = UserCloudIdentity::playlist(playlist(3).id);
    for (const bool deleteOutranks : {true, false}) {
        for (int k = 1; k <= 3; ++k) {
            SCOPED_TRACE(std::to_string(k) + (deleteOutranks ? " drags, the deleting machine's identifier the greater"
                                                             : " drags, the renaming machine's identifier the greater"));
            UserCloudJournal dragger(deviceA);
            UserCloudJournal deleter(device(deleteOutranks ? 'C' : 'B'));
            UserCloudJournal renamer(device(deleteOutranks ? 'B' : 'C'));
            dragger.capture(UserSnapshot{}, base);
            deleter.apply(dragger.replica);
            renamer.apply(dragger.replica);
            renamer.capture(base, renamed);
            deleter.capture(base, deleted);
            dragger.apply(renamer.replica);
            UserSnapshot shown = renamed;
            for (int drag = 0; drag < k; ++drag) {
                // To the front, then to the end, in turn.
                std::vector<LocalPlaylist> order = shown.playlists.items();
                if (drag % 2 == 0) {
                    std::rotate(order.begin(), order.end() - 1, order.end());
                } else {
                    std::rotate(order.begin(), order.begin() + 1, order.end());
                }
                UserSnapshot next = shown;
                next.playlists = order;
                dragger.capture(shown, next, {dragged});
                shown = next;
            }
            // As every machine holds it once merged.
            UserCloudRecord lastDrag = *find(dragger, dragged);
            lastDrag.unsynced = false;
            for (int round = 0; round < 2; ++round) {
                for (UserCloudJournal* to : {&dragger, &deleter, &renamer}) {
                    for (const UserCloudJournal* from : {&dragger, &deleter, &renamer}) to->apply(from->replica);
                }
            }
            for (const UserCloudJournal* journal : {&dragger, &deleter, &renamer}) {
                const UserCloudRecord* record = find(*journal, dragged);
                ASSERT_NE(record, nullptr);
                if (deleteOutranks) {
                    EXPECT_FALSE(record->value) << "the delete was undone";
                } else {
                    EXPECT_EQ(*record, lastDrag);
                }
            }
        }
    }
}

TEST(UserCloudJournalCapture, FailuresLeaveTheJournalUnchanged) {
    UserCloudJournal journal(deviceA);
    journal.replica = UserCloudReplica(2, {record(UserCloudIdentity::pin(pin(9).resource.id), maxCounter, deviceB, 0,
                                                 std::nullopt)});
    const UserCloudJournal before = journal;
    UserSnapshot liked;
    liked.preferences = {preference(1)};
    UserSnapshot twice = liked;
    twice.preferences.push_back(preference(1, TrackAffinity::disliked));
    UserSnapshot badChoice;
    badChoice.discoveryChoices = {DiscoveryChoice::reset(Date(std::numeric_limits<double>::quiet_NaN()))};
    UserSnapshot version2 = liked;
    version2.schemaVersion = 2;

    struct Row {
        const char* name;
        const UserSnapshot& current;
        UserCloudError expected;
    };
    const Row rows[] = {
        {"clock exhausted", liked, UserCloudError(UserCloudError::Case::clockExhausted)},
        {"two preferences of one song", twice, UserCloudError(UserCloudError::Case::duplicateIdentity)},
        {"invalid reset date", badChoice, UserCloudError(UserCloudError::Case::mismatchedIdentity)},
        {"snapshot version 2", version2, UserCloudError(UserCloudError::Case::unsupportedSchema, 2)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cloudFailure([&] { journal.capture(UserSnapshot{}, row.current); }), row.expected) << row.name;
        EXPECT_EQ(journal, before) << row.name;
    }
}

// The replica a capture must leave, worked out from both snapshots whole: every synchronised item
// that is new or differs gets a record of the next revision, every one that is gone a deletion.
// Playlists and pins stand at their indexes here, which holds where no item of them moves or shifts.
UserCloudReplica recomputed(const UserCloudJournal& journal, const UserSnapshot& previous, const UserSnapshot& current) {
    const UserCloudRevision revision{nextBlock(journal), journal.deviceID};
    const auto derived = [&](const UserSnapshot& snapshot) {
        const UserCloudReplica replica = UserCloudReplica::fromSnapshot(snapshot, revision);
        std::unordered_map<UserCloudIdentity, UserCloudRecord> records;
        for (const auto& record : replica.records()) records.emplace(record.identity, record);
        return records;
    };
    const auto before = derived(previous);
    const auto after = derived(current);
    std::unordered_map<UserCloudIdentity, UserCloudRecord> records;
    for (const auto& record : journal.replica.records()) records.insert_or_assign(record.identity, record);
    bool changed = false;
    // An item keeps the order key the journal holds for it; these cases move nothing.
    const auto heldPosition = [&](const UserCloudRecord& record) {
        const auto held = records.find(record.identity);
        return held == records.end() ? record.position : held->second.position;
    };
    for (const auto& [identity, record] : after) {
        const auto found = before.find(identity);
        if (found != before.end() && found->second == record) continue;
        UserCloudRecord changedRecord = record;
        changedRecord.position = heldPosition(record);
        // Recorded since the last merge, as every capture marks what it writes.
        changedRecord.unsynced = true;
        records.insert_or_assign(identity, changedRecord);
        changed = true;
    }
    for (const auto& [identity, record] : before) {
        if (after.contains(identity)) continue;
        UserCloudRecord deletion{identity, revision, heldPosition(record), std::nullopt};
        deletion.unsynced = true;
        records.insert_or_assign(identity, deletion);
        changed = true;
    }
    if (!changed) return journal.replica;
    std::vector<UserCloudRecord> list;
    for (auto& [identity, record] : records) list.push_back(std::move(record));
    return UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(list));
}

// Capture looks only where the long lists differ and moves the records it changes into place; the
// result must be what the whole comparison gives, and its placements must name exactly the records
// it wrote.
TEST(UserCloudJournalCapture, ChangesInPlaceEqualTheWholeComparison) {
    UserSnapshot base;
    for (int n = 0; n < 300; ++n) base.preferences.push_back(preference(2 * n + 10));
    for (int n = 0; n < 100; ++n) base.history.push_back(session(n, 1000 - n));
    base.playlists = {playlist(1), playlist(2)};
    base.pins = {pin(1)};

    const auto edited = [](const TrackPreference& preference) {
        TrackPreference copy = preference;
        copy.affinity = TrackAffinity::disliked;
        return copy;
    };
    const auto without = [](const auto& list, std::size_t index) {
        auto items = list.toVector();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        return items;
    };
    struct Case {
        const char* name;
        std::function<void(UserSnapshot&)> change;
    };
    const Case cases[] = {
        {"a like on a new song", [](UserSnapshot& s) { s.preferences.push_back(preference(11)); }},
        {"a changed preference", [&](UserSnapshot& s) { s.preferences.set(130, edited(s.preferences[130])); }},
        {"a removed preference", [&](UserSnapshot& s) { s.preferences = without(s.preferences, 70); }},
        {"a preference merged across shared keys",
         [&](UserSnapshot& s) {
             s.preferences.set(40, edited(s.preferences[40]));
             s.preferences = without(s.preferences, 200);
         }},
        {"a new first session, the oldest gone",
         [](UserSnapshot& s) {
             std::vector<ListeningSession> sessions = s.history.items();
             sessions.pop_back();
             sessions.insert(sessions.begin(), session(500, 2000));
             s.history = sessions;
         }},
        {"several new preferences",
         [](UserSnapshot& s) {
             for (int n : {3, 211, 999'999}) s.preferences.push_back(preference(n));
         }},
        {"most preferences changed",
         [&](UserSnapshot& s) {
             for (std::size_t index = 0; index < s.preferences.size(); index += 2) s.preferences.set(index, edited(s.preferences[index]));
         }},
        {"a playlist renamed and a pin gone",
         [](UserSnapshot& s) {
             s.playlists = {playlist(1, "Renamed"), playlist(2)};
             s.pins.clear();
         }},
        {"nothing", [](UserSnapshot&) {}},
        {"equal lists that share no items", [](UserSnapshot& s) {
             s.preferences = s.preferences.toVector();
             s.history = s.history.items();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserCloudJournal journal(deviceA);
        journal.capture(UserSnapshot{}, base);
        const UserCloudJournal before = journal;
        UserSnapshot changed = base;
        c.change(changed);

        const auto placements = journal.capture(base, changed);
        EXPECT_EQ(journal.replica, recomputed(before, base, changed));

        // The same through identities kept from the capture before, and back again from there.
        UserCloudJournal keeping(deviceA);
        UserCloudCaptureKeys kept;
        keeping.capture(UserSnapshot{}, base, kept);
        EXPECT_EQ(keeping.capture(base, changed, kept), placements);
        EXPECT_EQ(keeping.replica, journal.replica);
        const UserCloudJournal changedJournal = keeping;
        keeping.capture(changed, base, kept);
        EXPECT_EQ(keeping.replica, recomputed(changedJournal, changed, base));

        const std::uint64_t revision = nextBlock(before);
        std::vector<UserCloudReplica::Placement> written;
        for (std::size_t index = 0; index < journal.replica.records().size(); ++index) {
            const UserCloudRecord& record = journal.replica.records()[index];
            if (record.revision.counter == revision) written.push_back({index, find(before, record.identity) == nullptr});
        }
        EXPECT_EQ(placements, written);
    }
}

// With the identities kept from the capture before, a capture reads only the changed stretch: a
// repeat inside it, or between it and the unchanged rest, is still refused, while a move is not a
// repeat; the kept identities then follow the change, forgetting what left.
TEST(UserCloudJournalCapture, KeptIdentitiesStillRefuseEveryRepeat) {
    UserSnapshot base;
    for (int n = 0; n < 300; ++n) base.preferences.push_back(preference(2 * n + 10));
    for (int n = 0; n < 100; ++n) base.history.push_back(session(n, 1000 - n));
    const auto without = [](const auto& list, std::size_t index) {
        auto items = list.toVector();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        return items;
    };
    const UserCloudError repeated(UserCloudError::Case::duplicateIdentity);

    struct Case {
        const char* name;
        std::function<void(UserSnapshot&)> change;
        bool refused;
        // After an accepted change: a song that must now be taken as a new preference, and one
        // that is held and must be refused as a second.
        int absentSong = 0;
        int heldSong = 0;
    };
    const Case cases[] = {
        {"a changed preference takes the song of the first one",
         [](UserSnapshot& s) { s.preferences.set(250, preference(10)); }, true},
        {"a changed preference takes the song of the last one",
         [](UserSnapshot& s) { s.preferences.set(3, preference(608)); }, true},
        {"a new preference for a song held in the rest", [](UserSnapshot& s) { s.preferences.push_back(preference(200)); },
         true},
        {"two new preferences of one new song",
         [](UserSnapshot& s) {
             s.preferences.push_back(preference(1));
             s.preferences.push_back(preference(1, TrackAffinity::disliked));
         },
         true},
        {"a new session with the identifier of an old one", [](UserSnapshot& s) { s.history.push_back(session(5, 10)); },
         true},
        {"a new first session with the identifier of the last one",
         [](UserSnapshot& s) { s.history.insert(s.history.begin(), session(99, 2000)); }, true},
        {"two preferences swap places",
         [](UserSnapshot& s) {
             const TrackPreference tenth = s.preferences[10];
             s.preferences.set(10, s.preferences[200]);
             s.preferences.set(200, tenth);
         },
         false, 1, 30},
        {"a removed preference", [&](UserSnapshot& s) { s.preferences = without(s.preferences, 70); }, false, 150, 152},
        {"a preference changed to another song", [](UserSnapshot& s) { s.preferences.set(130, preference(1)); }, false, 270,
         1},
        {"a session moved to the front",
         [&](UserSnapshot& s) {
             std::vector<ListeningSession> sessions = s.history.items();
             const ListeningSession moved = sessions[50];
             sessions.erase(sessions.begin() + 50);
             sessions.insert(sessions.begin(), moved);
             s.history = sessions;
         },
         false, 2, 608},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserCloudJournal journal(deviceA);
        UserCloudCaptureKeys kept;
        journal.capture(UserSnapshot{}, base, kept);
        const UserCloudJournal before = journal;
        UserSnapshot changed = base;
        c.change(changed);
        if (c.refused) {
            EXPECT_EQ(cloudFailure([&] { journal.capture(base, changed, kept); }), repeated);
            EXPECT_EQ(journal, before);
            // Refused alike without kept identities.
            EXPECT_EQ(cloudFailure([&] { journal.capture(base, changed); }), repeated);
            // The refusal spoils nothing kept: a like after it is captured as the whole comparison has it.
            UserSnapshot liked = base;
            liked.preferences.push_back(preference(1001));
            journal.capture(base, liked, kept);
            EXPECT_EQ(journal.replica, recomputed(before, base, liked));
            continue;
        }
        journal.capture(base, changed, kept);
        EXPECT_EQ(journal.replica, recomputed(before, base, changed));

        UserSnapshot taken = changed;
        taken.preferences.push_back(preference(c.absentSong));
        UserCloudJournal again = journal;
        UserCloudCaptureKeys keptAgain = kept;
        EXPECT_EQ(cloudFailure([&] { again.capture(changed, taken, keptAgain); }), std::nullopt);
        UserSnapshot twice = changed;
        twice.preferences.push_back(preference(c.heldSong, TrackAffinity::disliked));
        EXPECT_EQ(cloudFailure([&] { journal.capture(changed, twice, kept); }), repeated);
    }
}

// A previous snapshot whose identities were not kept is read whole: a repeat there is refused
// even when the current snapshot has none.
TEST(UserCloudJournalCapture, APreviousSnapshotWithRepeatsIsRefused) {
    UserSnapshot clean;
    for (int n = 0; n < 200; ++n) clean.preferences.push_back(preference(n));
    UserCloudJournal journal(deviceA);
    UserCloudCaptureKeys kept;
    journal.capture(UserSnapshot{}, clean, kept);

    UserSnapshot repeats = clean;
    repeats.preferences.set(150, preference(3, TrackAffinity::disliked));
    const UserCloudJournal before = journal;
    EXPECT_EQ(cloudFailure([&] { journal.capture(repeats, clean, kept); }),
              UserCloudError(UserCloudError::Case::duplicateIdentity));
    EXPECT_EQ(journal, before);
}

TEST(UserSnapshotSyncedChanges, LibraryChangesDoNotCountButReorderingDoes) {
    UserSnapshot a;
    a.pins = {pin(1), pin(2)};
    UserSnapshot b = a;
    b.library = {song(1)};
    b.libraryResources = {resource(1)};
    b.librarySyncedAt = Date(5);
    EXPECT_FALSE(hasSyncedChanges(a, b));
    UserCloudJournal journal(deviceA);
    journal.capture(a, b);
    EXPECT_TRUE(journal.replica.records().empty());
    b.pins = {pin(2), pin(1)};
    EXPECT_TRUE(hasSyncedChanges(a, b));
}

class UserCloudJournalApply : public ::testing::Test {
protected:
    // One playlist written by each device with the given revisions, merged both ways.
    void mergeBothWays(UserCloudRecord fromA, UserCloudRecord fromB) {
        a.replica = UserCloudReplica(2, {std::move(fromA)});
        b.replica = UserCloudReplica(2, {std::move(fromB)});
        const UserCloudReplica replicaA = a.replica;
        a.apply(b.replica);
        b.apply(replicaA);
    }

    const UserCloudIdentity list = UserCloudIdentity::playlist(playlist(1).id);
    UserCloudJournal a{deviceA};
    UserCloudJournal b{deviceB};
};

TEST_F(UserCloudJournalApply, NewerRevisionWinsOnBothSides) {
    const UserCloudValue nameA{playlist(1, "A")};
    const UserCloudValue nameB{playlist(1, "B")};
    struct Row {
        const char* name;
        UserCloudRecord fromA, fromB;
        std::optional<UserCloudValue> winner;
    };
    const Row rows[] = {
        {"(7,A) against (9,B)", record(list, 7, deviceA, 0, nameA), record(list, 9, deviceB, 0, nameB), nameB},
        {"(7,A) against (7,B)", record(list, 7, deviceA, 0, nameA), record(list, 7, deviceB, 0, nameB), nameB},
        {"remote deletion (10,B) over (8,A)", record(list, 8, deviceA, 0, nameA), record(list, 10, deviceB, 0, {}),
         std::nullopt},
        {"local value (11,A) over deletion (10,B)", record(list, 11, deviceA, 0, nameA),
         record(list, 10, deviceB, 0, {}), nameA},
    };
    for (const auto& row : rows) {
        mergeBothWays(row.fromA, row.fromB);
        EXPECT_EQ(a.replica, b.replica) << row.name;
        ASSERT_EQ(a.replica.records().size(), 1u) << row.name;
        EXPECT_EQ(a.replica.records()[0].value, row.winner) << row.name;
    }
}

// A copy of this journal elsewhere (a data folder copied, or put back from a backup) wrote to the
// cloud under this device: the journal takes the identifier it is given and moves to it, at their
// counters, its own records the cloud does not hold as they are, each naming the identifier it
// left. What it holds as the cloud does, and what it meets of its device that it may have written
// itself, leave it as it was.
TEST_F(UserCloudJournalApply, RecordsOfItsDeviceItDidNotWriteGiveItAnIdentifierOfItsOwn) {
    const auto movedFromA = [&](UserCloudRecord moved) {
        moved.formerDeviceID = deviceA;
        return moved;
    };
    const UUID renewed = device('C');
    const UserCloudIdentity shared = UserCloudIdentity::preference(songID(1));
    const UserCloudIdentity mine = UserCloudIdentity::preference(songID(2));
    const UserCloudIdentity fresh = UserCloudIdentity::preference(songID(3));
    const UserCloudRecord sharedRecord = record(shared, 3, deviceA, 0, UserCloudValue{preference(1)});
    const UserCloudRecord held = record(list, 4, deviceA, 1, UserCloudValue{playlist(1, "Mine")});
    const UserCloudRecord mineRecord = record(mine, 5, deviceA, 0, UserCloudValue{preference(2)});
    struct Row {
        const char* name;
        // The cloud's record of `list`, and of one item the journal never recorded.
        std::optional<UserCloudRecord> listInCloud, freshInCloud;
        bool renews;
        // What `list` holds after the merge.
        UserCloudRecord listAfter;
    };
    const Row rows[] = {
        {"its revision with another place", record(list, 4, deviceA, 2, UserCloudValue{playlist(1, "Mine")}), {}, true,
         movedFromA(record(list, 4, renewed, 1, UserCloudValue{playlist(1, "Mine")}))},
        {"its revision with another name", record(list, 4, deviceA, 1, UserCloudValue{playlist(1, "Theirs")}), {}, true,
         movedFromA(record(list, 4, renewed, 1, UserCloudValue{playlist(1, "Mine")}))},
        {"a newer record under its device", record(list, 6, deviceA, 1, UserCloudValue{playlist(1, "Theirs")}), {}, true,
         record(list, 6, deviceA, 1, UserCloudValue{playlist(1, "Theirs")})},
        {"a record of an item it never recorded", {}, record(fresh, 2, deviceA, 0, UserCloudValue{preference(3)}), true,
         movedFromA(record(list, 4, renewed, 1, UserCloudValue{playlist(1, "Mine")}))},
        {"its records as it wrote them", held, {}, false, held},
        {"an older record under its device", record(list, 2, deviceA, 1, UserCloudValue{playlist(1, "Old")}), {},
         false, held},
    };
    for (const auto& row : rows) {
        a = UserCloudJournal(deviceA);
        a.replica = UserCloudReplica(2, {sharedRecord, held, mineRecord});
        std::vector<UserCloudRecord> cloud{sharedRecord};
        if (row.listInCloud) cloud.push_back(*row.listInCloud);
        if (row.freshInCloud) cloud.push_back(*row.freshInCloud);
        const UserCloudReplica remote(2, cloud);
        int made = 0;
        a.apply(remote, [&] {
            ++made;
            return renewed;
        });
        EXPECT_EQ(made, row.renews ? 1 : 0) << row.name;
        EXPECT_EQ(a.deviceID, row.renews ? renewed : deviceA) << row.name;
        EXPECT_EQ(*find(a, list), row.listAfter) << row.name;
        EXPECT_EQ(*find(a, shared), sharedRecord) << row.name;
        EXPECT_EQ(find(a, mine)->revision, (UserCloudRevision{5, row.renews ? renewed : deviceA})) << row.name;
        EXPECT_EQ(find(a, fresh) != nullptr, row.freshInCloud.has_value()) << row.name;

        // The other copy, still under the old identifier, may learn it is a copy too; once each
        // merged the other's records, both hold the same.
        b = UserCloudJournal(deviceA);
        b.replica = remote;
        b.apply(a.replica, [] { return device('D'); });
        a.apply(b.replica, [] { return device('E'); });
        EXPECT_EQ(b.replica, a.replica) << row.name;
    }

    // Told no maker, a journal keeps its identifier and the merge keeps one of the rival records.
    a = UserCloudJournal(deviceA);
    a.replica = UserCloudReplica(2, {held});
    const UserCloudRecord rival = record(list, 4, deviceA, 2, UserCloudValue{playlist(1, "Theirs")});
    a.apply(UserCloudReplica(2, {rival}));
    EXPECT_EQ(a.deviceID, deviceA);
    EXPECT_TRUE(*find(a, list) == held || *find(a, list) == rival);
}

TEST_F(UserCloudJournalApply, EmptySidesKeepOrTakeEverythingAndVersion1MergesToVersion2) {
    a.replica = UserCloudReplica(2, {record(list, 3, deviceA, 0, UserCloudValue{playlist(1)})});
    const UserCloudReplica kept = a.replica;
    a.apply(UserCloudReplica(1, {}));
    EXPECT_EQ(a.replica, kept);

    const UserCloudReplica version1(1, {record(UserCloudIdentity::preference(songID(3)), 2, deviceB, 0,
                                               UserCloudValue{preference(3)})});
    b.apply(version1);
    EXPECT_EQ(b.replica.schemaVersion(), 2);
    EXPECT_EQ(b.replica.records(), version1.records());
}

// The time a change carries over the record it was made on: its own, or just after every time that
// record carries when its clock stands at or before them, as the previous version reads it; and
// beside it, where it is not the clock reading, the reading and the time it is ordered at among
// such changes, which stays at the time of the one that ran ahead while the clocks read later.
TEST(UserCloudJournalTimes, AChangeIsTimedJustAfterWhatItWasMadeOverWhenItsClockStandsBehind) {
    constexpr double step = UserCloudJournal::changeTimeStep;
    const auto time = [](double at, std::optional<double> clock = std::nullopt, std::optional<double> over = std::nullopt) {
        return UserCloudTime{Date(at), clock ? std::optional(Date(*clock)) : std::nullopt, over ? std::optional(Date(*over)) : std::nullopt};
    };
    const auto over = [](std::optional<UserCloudTime> changed, std::optional<UserCloudTime> placed) {
        UserCloudRecord base = record(UserCloudIdentity::playlist(playlist(1).id), 1, deviceA, 0, UserCloudValue{playlist(1)});
        base.setChangeTime(changed);
        base.setPlaceTime(placed);
        return base;
    };
    struct Row {
        const char* name;
        std::optional<double> at;
        std::optional<UserCloudRecord> base;
        std::optional<UserCloudTime> expected;
    };
    const Row rows[] = {
        {"no time of its own", std::nullopt, over(time(100), time(100)), std::nullopt},
        {"nothing made over", 50, std::nullopt, time(50)},
        {"a base without times", 50, over(std::nullopt, std::nullopt), time(50)},
        {"after both", 300, over(time(100), time(200)), time(300)},
        {"before its change", 50, over(time(100), std::nullopt), time(100 + step, 50)},
        {"before its later place", 150, over(time(100), time(200)), time(200 + step, 150)},
        {"before its later change", 150, over(time(200), time(100)), time(200 + step, 150)},
        {"at its very time", 100, over(time(100), time(100)), time(100 + step, 100)},
        {"over one made over a fast clock, later by the clock", 60, over(time(100 + step, 50), std::nullopt),
         time(100 + 2 * step, 60, 100 + step)},
        {"over one made over a fast clock, earlier by the clock", 40, over(time(100 + step, 50), std::nullopt),
         time(100 + 2 * step, 40)},
        {"over one ordered below its time, later by the clock", 70, over(time(100 + 2 * step, 60, 100 + step), std::nullopt),
         time(100 + 3 * step, 70, 100 + step)},
        {"past its ordering time but not its time", 100 + 1.5 * step, over(time(100 + 2 * step, 60, 100 + step), std::nullopt),
         time(100 + 3 * step, 100 + 1.5 * step, 100 + 1.5 * step)},
    };
    for (const Row& row : rows) {
        const std::optional<Date> at = row.at ? std::optional(Date(*row.at)) : std::nullopt;
        const std::optional<UserCloudTime> taken = UserCloudJournal::timeOver(at, row.base ? &*row.base : nullptr);
        ASSERT_EQ(taken.has_value(), row.expected.has_value()) << row.name;
        if (!taken) continue;
        EXPECT_DOUBLE_EQ(taken->at.timeIntervalSinceReferenceDate(), row.expected->at.timeIntervalSinceReferenceDate()) << row.name;
        ASSERT_EQ(taken->clock.has_value(), row.expected->clock.has_value()) << row.name;
        if (taken->clock) {
            EXPECT_DOUBLE_EQ(taken->clock->timeIntervalSinceReferenceDate(), row.expected->clock->timeIntervalSinceReferenceDate()) << row.name;
        }
        ASSERT_EQ(taken->over.has_value(), row.expected->over.has_value()) << row.name;
        if (taken->over) {
            EXPECT_DOUBLE_EQ(taken->over->timeIntervalSinceReferenceDate(), row.expected->over->timeIntervalSinceReferenceDate()) << row.name;
        }
        // Later than what it was made over in both orders, whatever the clock read.
        if (row.base && row.base->changeTime()) {
            EXPECT_TRUE(UserCloudTime::compare(*taken, *row.base->changeTime()) > 0) << row.name;
            EXPECT_GT(taken->at, row.base->changedAt) << row.name;
        }
    }
}

// A journal of many records, and a change of a few: each is timed over the record it was made on,
// which the capture finds among them, also with the clock set back.
TEST(UserCloudJournalTimes, AFewChangesInALargeJournalAreTimedOverTheirOwnRecords) {
    UserSnapshot none;
    none.schemaVersion = UserSnapshot::currentSchemaVersion;
    UserSnapshot many = none;
    std::vector<TrackPreference> preferences;
    for (int n = 0; n < 40; ++n) preferences.push_back(preference(n, TrackAffinity::liked, 500));
    many.preferences = preferences;
    std::vector<ListeningSession> sessions;
    for (int n = 0; n < 40; ++n) sessions.push_back(session(n, 400));
    many.history = sessions;
    struct Row {
        const char* name;
        std::function<void(UserSnapshot&)> change;
        UserCloudIdentity identity;
    };
    const Row rows[] = {
        {"a like changed",
         [](UserSnapshot& s) {
             std::vector<TrackPreference> p = s.preferences.toVector();
             p[17].setAffinity(Date(100), TrackAffinity::disliked);
             s.preferences = p;
         },
         UserCloudIdentity::preference(songID(17))},
        {"a like removed",
         [](UserSnapshot& s) {
             std::vector<TrackPreference> p = s.preferences.toVector();
             p.erase(p.begin() + 23);
             s.preferences = p;
         },
         UserCloudIdentity::preference(songID(23))},
        {"a session changed", [](UserSnapshot& s) { s.history.edit()[5].listenedSeconds += 10; },
         UserCloudIdentity::history(session(5, 400).id)},
    };
    for (const Row& row : rows) {
        UserCloudJournal journal(deviceA);
        journal.capture(none, many, {}, Date(600));
        UserSnapshot changed = many;
        row.change(changed);
        // The clock set back below the records' own time.
        journal.capture(many, changed, {}, Date(100));
        const UserCloudRecord* made = find(journal, row.identity);
        ASSERT_NE(made, nullptr) << row.name;
        ASSERT_TRUE(made->changedAt) << row.name;
        EXPECT_GT(*made->changedAt, Date(600)) << row.name << ": timed as if made over nothing";
    }
}

// A rename on this journal, rebuilt from the saved data or kept, and a rival rename in the
// remote replica, neither seen by the other: the merge keeps the one made last by the times, and
// the same merge made again (its upload failed, the claim kept) changes nothing.
TEST(UserCloudJournalMergeAgain, TheSameMergeMadeTwiceAnswersTheSame) {
    struct Row {
        bool rebuilt;
        double localAt;
        const char* holds;
    };
    const Row rows[] = {{true, 200, "B"}, {true, 400, "A"}, {false, 200, "B"}, {false, 400, "A"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.rebuilt ? "rebuilt" : "kept") + ", the local rename at " + std::to_string(int(row.localAt)));
        UserSnapshot none;
        none.schemaVersion = UserSnapshot::currentSchemaVersion;
        UserSnapshot made = none;
        made.playlists.push_back(playlist(1, "Mix"));
        UserCloudJournal b(deviceB);
        b.capture(none, made, {}, Date(100));
        UserCloudJournal a = row.rebuilt ? UserCloudJournal::rebuiltFrom(made, deviceA) : UserCloudJournal(deviceA);
        if (!row.rebuilt) a.apply(b.replica);
        UserSnapshot renamed = made;
        renamed.playlists.edit()[0].name = "A";
        a.capture(made, renamed, {}, Date(row.localAt));
        renamed.playlists.edit()[0].name = "B";
        b.capture(made, renamed, {}, Date(300));

        a.apply(b.replica);
        const UserCloudRecord* kept = find(a, UserCloudIdentity::playlist(playlist(1).id));
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->value->getIf<LocalPlaylist>()->name, row.holds);
        const UserCloudJournal once = a;
        a.apply(b.replica);
        EXPECT_EQ(a.replica, once.replica);
        EXPECT_EQ(a.notUploaded, once.notUploaded);
    }
}

class UserCloudJournalTrim : public ::testing::Test {
protected:
    // Ten thousand sessions started one second apart (session 1 the oldest), made once for all cases.
    static void SetUpTestSuite() {
        for (int n = 1; n <= 10'000; ++n) {
            const ListeningSession item = session(n, 1000 + n);
            sessions_.push_back(record(UserCloudIdentity::history(item.id), 3, deviceB, 0, UserCloudValue{item}));
        }
    }
    static void TearDownTestSuite() { sessions_.clear(); }

    // The sessions, any extra ones, and a playlist deletion at `highest`.
    void fill(std::vector<ListeningSession> extra, std::uint64_t highest = 500) {
        std::vector<UserCloudRecord> records = sessions_;
        for (const auto& item : extra) {
            records.push_back(record(UserCloudIdentity::history(item.id), 3, deviceB, 0, UserCloudValue{item}));
        }
        records.push_back(record(UserCloudIdentity::playlist(uuid(1)), highest, deviceB, 0, std::nullopt));
        remote = UserCloudReplica(2, std::move(records));
    }

    static inline std::vector<UserCloudRecord> sessions_;
    UserCloudReplica remote;
    UserCloudJournal journal{deviceA};
};

TEST_F(UserCloudJournalTrim, OldestSessionBeyondTheLimitBecomesADeletion) {
    fill({session(0, 1000)});
    journal.apply(remote);
    const auto* oldest = find(journal, UserCloudIdentity::history(session(0, 0).id));
    ASSERT_NE(oldest, nullptr);
    EXPECT_FALSE(oldest->value);
    EXPECT_EQ(oldest->revision, (UserCloudRevision{501, deviceA}));
    EXPECT_TRUE(find(journal, UserCloudIdentity::history(session(1, 0).id))->value);
}

TEST_F(UserCloudJournalTrim, ExactlyTheLimitUsesNoCounter) {
    fill({});
    journal.apply(remote);
    EXPECT_EQ(journal.replica, remote);
}

TEST_F(UserCloudJournalTrim, TiedOldestStartDropsTheGreaterIdentifier) {
    // Session 50000 starts together with session 1, the oldest; its id text is greater.
    const ListeningSession twin = session(50'000, 1001);
    fill({twin});
    journal.apply(remote);
    EXPECT_FALSE(find(journal, UserCloudIdentity::history(twin.id))->value);
    EXPECT_TRUE(find(journal, UserCloudIdentity::history(session(1, 0).id))->value);
}

TEST_F(UserCloudJournalTrim, ExhaustedClockLeavesTheJournalUnchanged) {
    fill({session(0, 1000)}, maxCounter);
    EXPECT_EQ(cloudFailure([&] { journal.apply(remote); }), UserCloudError(UserCloudError::Case::clockExhausted));
    EXPECT_EQ(journal, UserCloudJournal(deviceA));
}

}  // namespace
}  // namespace user_cloud_journal_test
}  // namespace lorvane
