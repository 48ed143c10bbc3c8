// Replica rules: the checks every replica passes when built or read, the replica order, the
// snapshot cut into records, ordering by record position, and the JSON form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CloudTestValues.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "LorvaneCore/storage/UserCloudJournal.h"
#include "LorvaneCore/storage/UserCloudReplica.h"

namespace lorvane {
namespace user_cloud_replica_test {
namespace {

using namespace test;

// Its text is A0000000-0000-4000-8000-000000000000. The JSON literals below spell that out by
// hand, so they have to change together with this value.
const UUID deviceA = device('A');

// Identity and value are both built from the same n, so the record passes the check that a value
// belongs to its identity. The position is 0 for each n, which leaves such records tied wherever
// positions are compared.
UserCloudRecord prefRecord(int n, std::uint64_t counter = 1) {
    return record(UserCloudIdentity::preference(songID(n)), counter, deviceA, 0, UserCloudValue{preference(n)});
}

// Without the value the record is a deletion: it keeps the identity of the choice but has nothing
// stored under it. That lets a test tell rules about the identity from rules about the value.
UserCloudRecord choiceRecord(DiscoveryChoice choice, bool withValue = true) {
    return record(UserCloudIdentity::discoveryChoice(choice.identity()), 1, deviceA, 0,
                  withValue ? std::optional<UserCloudValue>(UserCloudValue{choice}) : std::nullopt);
}

// The replica is a temporary built just for its checks and dropped at once. An empty result means
// that the constructor accepted the records.
std::optional<UserCloudError> failure(std::int64_t version, std::vector<UserCloudRecord> records) {
    return cloudFailure([&] { UserCloudReplica(version, std::move(records)); });
}

// A version outside 1 and 2 fails whether there are records (version 0) or none (version 3).
// Discovery choices need version 2, and in version 1 even the deletion of one is refused, so that
// rule looks at the identity and not at the value.
TEST(UserCloudReplica, ChecksVersionThenEachRecordInOrder) {
    const auto learning = DiscoveryChoice::learning(false);
    // Its row uses version 2, where a choice is allowed, so the rejection can come only from the
    // choice itself and not from the version.
    const auto infiniteReset = DiscoveryChoice::reset(Date(std::numeric_limits<double>::infinity()));
    const auto playlistA = UserCloudIdentity::playlist(uuid(1));
    // The row that uses this adds a second record with the same identity but another counter,
    // device and position. It still counts as a duplicate: a replica holds one record per
    // identity, and a newer revision does not replace an older one here.
    const auto history = record(UserCloudIdentity::history(uuid(7)), 1, deviceA, 0, std::nullopt);
    struct Row {
        const char* name;
        std::int64_t version;
        std::vector<UserCloudRecord> records;
        // Empty when the replica must be accepted. For unsupportedSchema the rejected version is
        // part of the comparison, so an error carrying 3 would not satisfy the row for version 0.
        std::optional<UserCloudError> expected;
    };
    // The last two rows hold the same three records in different order. In the first, the
    // mismatched playlist stands at index 1 and the repeated preference at index 2, so the
    // mismatch is reported; in the second the repeat comes first and is reported instead. Checking
    // all records for one fault and then all for the other would fail one of these rows.
    const std::vector<Row> rows = {
        {"version 0", 0, {prefRecord(1)}, UserCloudError(UserCloudError::Case::unsupportedSchema, 0)},
        {"version 3", 3, {}, UserCloudError(UserCloudError::Case::unsupportedSchema, 3)},
        {"empty version 1", 1, {}, std::nullopt},
        {"choice in version 1", 1, {choiceRecord(learning)}, UserCloudError(UserCloudError::Case::mismatchedIdentity)},
        {"choice deletion in version 1", 1, {choiceRecord(learning, false)}, UserCloudError(UserCloudError::Case::mismatchedIdentity)},
        {"choice in version 2", 2, {choiceRecord(learning)}, std::nullopt},
        {"reset at an infinite date", 2, {choiceRecord(infiniteReset)}, UserCloudError(UserCloudError::Case::mismatchedIdentity)},
        {"playlist A holding playlist B", 2,
         {record(playlistA, 1, deviceA, 0, UserCloudValue{playlist(2)})}, UserCloudError(UserCloudError::Case::mismatchedIdentity)},
        {"playlist A deleted", 2, {record(playlistA, 1, deviceA, 0, std::nullopt)}, std::nullopt},
        {"one session twice", 2, {history, record(history.identity, 9, device('B'), 3, std::nullopt)},
         UserCloudError(UserCloudError::Case::duplicateIdentity)},
        {"first failing record decides", 2,
         {prefRecord(1), record(playlistA, 1, deviceA, 0, UserCloudValue{playlist(2)}), prefRecord(1)},
         UserCloudError(UserCloudError::Case::mismatchedIdentity)},
        {"duplicate before mismatch", 2,
         {prefRecord(1), prefRecord(1), record(playlistA, 1, deviceA, 0, UserCloudValue{playlist(2)})},
         UserCloudError(UserCloudError::Case::duplicateIdentity)},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(failure(row.version, row.records), row.expected) << row.name;
    }
}

TEST(UserCloudReplica, RecordsComeOutInReplicaOrder) {
    // The records are handed over in the reverse of the expected order, so a replica that kept the
    // order it was given would fail.
    const UserCloudReplica replica(2, {prefRecord(1), record(UserCloudIdentity::pin(resource(3).id), 1, deviceA, 0,
                                                             UserCloudValue{pin(3)}),
                                       choiceRecord(DiscoveryChoice::learning(true))});
    ASSERT_EQ(replica.records().size(), 3u);
    // The kinds follow the text of their JSON case keys: "discoveryChoice" before "pin" before
    // "preference", the last two being decided by 'i' before 'r'.
    EXPECT_EQ(replica.records()[0].identity.kind(), UserCloudKind::discoveryChoice);
    EXPECT_EQ(replica.records()[1].identity.kind(), UserCloudKind::pin);
    EXPECT_EQ(replica.records()[2].identity.kind(), UserCloudKind::preference);

    // Within one kind, by the payload's JSON text: "10" sorts before "9".
    const UserCloudReplica songs(2, {prefRecord(9), prefRecord(10)});
    EXPECT_EQ(songs.records()[0].identity, UserCloudIdentity::preference(songID(10)));
}

// Two copies of one journal (a data folder copied, or put back from a backup) write records of one
// revision that differ: each machine meets them as local and remote the other way round, and must
// keep the same one.
TEST(UserCloudReplica, RecordsOfOneRevisionThatDifferSettleAlikeWhicheverSideIsLocal) {
    const UserCloudIdentity list = UserCloudIdentity::playlist(playlist(1).id);
    // Present on one side only, so the merge must also carry over a record that has no rival. It
    // is why the merged replica has two records.
    const UserCloudRecord neighbour = prefRecord(2);
    struct Row {
        const char* name;
        // Both have counter 4 and device A, so comparing revisions cannot pick a winner and the
        // rest of the record has to.
        UserCloudRecord one, other;
    };
    // The last row sets the fields against each other: one has the lower place and the later name,
    // the other the higher place and the earlier name. Both sides must weigh the fields in the
    // same order to agree.
    const Row rows[] = {
        {"other places", record(list, 4, deviceA, 1, UserCloudValue{playlist(1)}),
         record(list, 4, deviceA, 2, UserCloudValue{playlist(1)})},
        {"other names", record(list, 4, deviceA, 1, UserCloudValue{playlist(1, "Road")}),
         record(list, 4, deviceA, 1, UserCloudValue{playlist(1, "Home")})},
        {"a value and a deletion", record(list, 4, deviceA, 1, UserCloudValue{playlist(1)}),
         record(list, 4, deviceA, 1, std::nullopt)},
        {"other places and names", record(list, 4, deviceA, 0, UserCloudValue{playlist(1, "Zed")}),
         record(list, 4, deviceA, 3, UserCloudValue{playlist(1, "Able")})},
    };
    for (const auto& row : rows) {
        // The same two sets of records are merged twice with the arguments swapped; the neighbour
        // moves along with row.one.
        const UserCloudReplica oneLocal = UserCloudReplica::merge({row.other}, {row.one, neighbour});
        const UserCloudReplica otherLocal = UserCloudReplica::merge({row.one, neighbour}, {row.other});
        EXPECT_EQ(oneLocal, otherLocal) << row.name;
        ASSERT_EQ(oneLocal.records().size(), 2u) << row.name;
        // The test does not fix where the list sorts against the neighbour, so the surviving
        // record is looked up by identity.
        const UserCloudRecord& kept = oneLocal.records()[0].identity == list ? oneLocal.records()[0] : oneLocal.records()[1];
        // The winner is one of the two records whole, never a mixture: in the last row, place 0
        // with the name "Able" would fail here. Which of the two wins is left open.
        EXPECT_TRUE(kept == row.one || kept == row.other) << row.name;
        // The rule is an order: merging the result with either again changes nothing.
        EXPECT_EQ(UserCloudReplica::merge({row.one}, oneLocal.records()), oneLocal) << row.name;
        // One of these two merges meets the loser again and the other meets the winner itself;
        // neither may alter the result.
        EXPECT_EQ(UserCloudReplica::merge({row.other}, oneLocal.records()), oneLocal) << row.name;
    }
}

TEST(UserCloudReplica, SnapshotBecomesOneRecordPerSynchronisedItem) {
    // A snapshot with nothing in it gives a valid replica without records, not an error.
    UserSnapshot snapshot;
    EXPECT_TRUE(UserCloudReplica::fromSnapshot(snapshot, {1, deviceA}).records().empty());
    // The replica's version is its own and does not follow the snapshot's, which has to be 1 for
    // the calls below to succeed.
    EXPECT_EQ(UserCloudReplica::fromSnapshot(snapshot, {1, deviceA}).schemaVersion(), 2);

    snapshot.preferences = {preference(1), preference(2)};
    snapshot.playlists = {playlist(1), playlist(2), playlist(3)};
    snapshot.pins = {pin(1), pin(2)};
    snapshot.history = {session(1, 500), session(2, 400)};
    snapshot.discoveryChoices = {DiscoveryChoice::learning(true)};
    // The library song and the library resource are set to show that they yield no records.
    snapshot.library = {song(1)};
    snapshot.libraryResources = {resource(4)};
    const auto replica = UserCloudReplica::fromSnapshot(snapshot, {4, deviceA});
    // 2 preferences, 3 playlists, 2 pins, 2 sessions and 1 choice make 10; a record for the
    // library entries would raise the count.
    ASSERT_EQ(replica.records().size(), 10u);
    for (const auto& record : replica.records()) {
        // One revision is stamped on all the records of a snapshot; what tells them apart is the
        // identity.
        EXPECT_EQ(record.revision, (UserCloudRevision{4, deviceA}));
        ASSERT_TRUE(record.value);
        EXPECT_EQ(record.value->identity(), record.identity);
        // Playlists and pins take their index in the snapshot as position, so playlist(3) expects
        // 2 and pin(2) expects 1. Preferences, sessions and choices stay at 0 although there are
        // several of some. The replica has reordered the records, so the index is found through
        // the id.
        std::int64_t expected = 0;
        if (const auto* list = record.value->getIf<LocalPlaylist>()) {
            expected = list->id == playlist(1).id ? 0 : list->id == playlist(2).id ? 1 : 2;
        } else if (const auto* pinned = record.value->getIf<PinnedResource>()) {
            expected = pinned->resource.id == pin(1).resource.id ? 0 : 1;
        }
        EXPECT_EQ(record.position, expected);
    }

    // Version 2 is right for a replica but not for a snapshot; the two numberings are separate,
    // and the error carries the snapshot's number.
    snapshot.schemaVersion = 2;
    EXPECT_EQ(cloudFailure([&] { UserCloudReplica::fromSnapshot(snapshot, {1, deviceA}); }),
              UserCloudError(UserCloudError::Case::unsupportedSchema, 2));
    // Back to the accepted version, so that the repeated pin is the one thing left to fail. It
    // stands at index 2 and the first at index 0, but the identity alone makes them duplicates.
    snapshot.schemaVersion = 1;
    snapshot.pins.push_back(pin(1));
    EXPECT_EQ(cloudFailure([&] { UserCloudReplica::fromSnapshot(snapshot, {1, deviceA}); }),
              UserCloudError(UserCloudError::Case::duplicateIdentity));
}

TEST(UserCloudReplica, OrderingByRecordPositionPutsItemsWithoutRecordLast) {
    // pin(2) has only a deletion, at position 0, and pin(3) has no record at all.
    const std::vector<UserCloudRecord> records = {
        record(UserCloudIdentity::pin(pin(1).resource.id), 1, deviceA, 2, UserCloudValue{pin(1)}),
        record(UserCloudIdentity::pin(pin(2).resource.id), 1, deviceA, 0, std::nullopt),
    };
    // The positions are 2 for pin(1) and 0 for pin(2), so pin(2) comes first: a deletion still
    // gives its item a place. pin(3), though given first, goes to the end.
    const auto ordered = orderedByRecordPosition(std::vector{pin(3), pin(1), pin(2)}, records);
    EXPECT_EQ(ordered, (std::vector{pin(2), pin(1), pin(3)}));

    // Equal positions keep the given order.
    const auto preferences = orderedByRecordPosition(std::vector{preference(2), preference(1)},
                                                     {prefRecord(1), prefRecord(2)});
    // Both records have position 0. They are listed as 1, 2 while the items came as 2, 1, so the
    // order of the records must not leak into the result.
    EXPECT_EQ(preferences, (std::vector{preference(2), preference(1)}));
}

TEST(UserCloudReplicaJson, ReadingChecksAndOrdersTheRecords) {
    // Reading reports a broken replica rule as the same UserCloudError that the constructor gives,
    // so the expected values here match those of the constructor test.
    const auto readFailure = [](const std::string& text) {
        return cloudFailure([&] { json::decodeText<UserCloudReplica>(text); });
    };
    EXPECT_EQ(readFailure(R"({"schemaVersion":3,"records":[]})"), UserCloudError(UserCloudError::Case::unsupportedSchema, 3));
    EXPECT_EQ(readFailure(R"({"schemaVersion":0,"records":[]})"), UserCloudError(UserCloudError::Case::unsupportedSchema, 0));
    // It has no value key and so reads as a deletion. One text serves three cases: refused in
    // version 1, accepted in version 2, and a duplicate when it is listed twice.
    const std::string choice =
        R"({"identity":{"discoveryChoice":{"_0":"learning"}},"revision":{"counter":1,"deviceID":"A0000000-0000-4000-8000-000000000000"},"position":0})";
    EXPECT_EQ(readFailure(R"({"schemaVersion":1,"records":[)" + choice + "]}"), UserCloudError(UserCloudError::Case::mismatchedIdentity));
    EXPECT_EQ(readFailure(R"({"schemaVersion":2,"records":[)" + choice + "]}"), std::nullopt);
    EXPECT_EQ(readFailure(R"({"schemaVersion":2,"records":[)" + choice + "," + choice + "]}"),
              UserCloudError(UserCloudError::Case::duplicateIdentity));
    // A missing version is a fault of the JSON form, not of a replica rule, and so gives the other
    // error type. It is not filled in with a default.
    EXPECT_THROW(json::decodeText<UserCloudReplica>(R"({"records":[]})"), json::DecodingError);

    // A preference for song 2 filed under song 1.
    auto mismatched = json::encode(prefRecord(2));
    mismatched["identity"] = json::encode(UserCloudIdentity::preference(songID(1)));
    EXPECT_EQ(readFailure(R"({"schemaVersion":2,"records":[)" + json::dump(mismatched) + "]}"),
              UserCloudError(UserCloudError::Case::mismatchedIdentity));

    const UserCloudReplica written(2, {prefRecord(1), choiceRecord(DiscoveryChoice::learning(true))});
    auto reversed = json::encode(written);
    // The written array is already in replica order, so reversing it makes sure that reading has
    // to sort again to equal the original.
    std::reverse(reversed["records"].begin(), reversed["records"].end());
    EXPECT_EQ(json::decode<UserCloudReplica>(reversed), written);
}

TEST(UserCloudReplicaJson, DeletionsHaveNoValueKeyAndNullReadsAsDeletion) {
    // The largest 64-bit counter, 2^64 - 1; passing it through a double on the way would round it
    // up to 2^64 and break the round trip.
    const auto deletion = record(UserCloudIdentity::playlist(uuid(1)), 18446744073709551615ULL, deviceA, 2, std::nullopt);
    const std::string text = json::encodeText(deletion);
    EXPECT_EQ(text.find("\"value\""), std::string::npos);
    EXPECT_EQ(json::decodeText<UserCloudRecord>(text), deletion);
    auto withNull = json::encode(deletion);
    // An explicit null must mean the same as the missing key, so both spellings of a deletion read
    // back equal.
    withNull["value"] = nullptr;
    EXPECT_EQ(json::decode<UserCloudRecord>(withNull), deletion);

    const auto kept = prefRecord(5);
    EXPECT_EQ(json::decodeText<UserCloudRecord>(json::encodeText(kept)), kept);
    try {
        // Two known case keys in one value are ambiguous, and reading must refuse them instead of
        // picking one. The key count is what gets reported, although both payloads are empty
        // objects.
        json::decodeText<UserCloudValue>(R"({"pin":{"_0":{}},"history":{"_0":{}}})");
        ADD_FAILURE();
    } catch (const json::DecodingError& error) {
        EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
    }
}

TEST(UserCloudJournalJson, NewJournalHasAnEmptyVersion2ReplicaAndNoAccount) {
    UserCloudJournal journal(deviceA);
    // The absent account leaves out its key altogether instead of writing null. The comparison is
    // on the exact text, so the order of the keys counts too.
    EXPECT_EQ(json::encodeText(journal),
              R"({"replica":{"schemaVersion":2,"records":[]},"deviceID":"A0000000-0000-4000-8000-000000000000"})");
    EXPECT_EQ(journal.jsonText(), json::encodeText(journal));
    // A quote, a slash and a non-ASCII letter in one string: jsonText() and the coder must treat
    // each of them alike for the texts to match.
    journal.accountID = "_a\"b/\u00e9";
    PinnedResource oddPin = pin(2);
    oddPin.resource.id = {"x\"\n", ResourceKind::station, ResourceOrigin::library};
    oddPin.pinnedAt = Date(-1.5);
    // One record of each of the five kinds, with values at the edges: the largest counter, a
    // negative position, a deletion, fractional dates and one before the reference date. The pin's
    // identity is taken from the altered oddPin, since one made from pin(2) would no longer match
    // its value.
    journal.replica = UserCloudReplica(
        2, {prefRecord(3, 18446744073709551615ULL), choiceRecord(DiscoveryChoice::reset(Date(0.25))),
            record(UserCloudIdentity::playlist(uuid(1)), 2, deviceA, -4, std::nullopt),
            record(UserCloudIdentity::pin(oddPin.resource.id), 5, deviceA, 1, UserCloudValue{oddPin}),
            record(UserCloudIdentity::history(session(4, 0).id), 9, deviceA, 0, UserCloudValue{session(4, 12.125)})});
    // The text the store writes is the coder's own, and a record written afresh (as the store
    // reads a stored text back) is the same text.
    for (const UserCloudRecord& record : journal.replica.records()) {
        std::string kept;
        std::string afresh;
        UserCloudJournal::appendRecordJsonText(kept, record);
        UserCloudJournal::appendRecordJsonTextAfresh(afresh, record);
        EXPECT_EQ(afresh, kept);
        EXPECT_EQ(afresh, json::encodeText(record));
    }
    // Repeated from above because the first comparison had no records and no account to write.
    EXPECT_EQ(journal.jsonText(), json::encodeText(journal));
    EXPECT_EQ(json::decodeText<UserCloudJournal>(journal.jsonText()), journal);
    // A null account reads like a missing one, and a stored replica of version 1 is still
    // accepted.
    EXPECT_EQ(json::decodeText<UserCloudJournal>(
                  R"({"replica":{"schemaVersion":1,"records":[]},"deviceID":"A0000000-0000-4000-8000-000000000000","accountID":null})")
                  .accountID,
              std::nullopt);
}

}  // namespace
}  // namespace user_cloud_replica_test
}  // namespace lorvane
