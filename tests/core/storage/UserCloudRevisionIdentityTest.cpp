// Revisions: their order and exact counters. Identities: their single-case JSON form, the sort
// key that orders replicas, and equality.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "LorvaneCore/storage/UserCloudError.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"
#include "LorvaneCore/storage/UserCloudRevision.h"

namespace lorvane {
namespace user_cloud_revision_identity_test {
namespace {

// The argument must be a hexadecimal digit, because the parse result is dereferenced without a
// check. The identifiers differ in that first digit alone, so their text order is the order of the
// digits passed in.
UUID device(char first) {
    return *UUID::parse(std::string(1, first) + "0000000-0000-4000-8000-000000000000");
}

TEST(UserCloudRevision, CounterFirstThenDeviceText) {
    struct Row {
        UserCloudRevision a, b;
        // Both directions are given because an equal pair must precede in neither; a comparison
        // that behaved like "less or equal" would pass a one-way check.
        bool aPrecedesB, bPrecedesA;
    };
    // The fourth row compares 2^63 with 2^63 - 1. Read as signed, the first would be negative, and
    // as doubles the two would be equal, so it holds only for an exact unsigned comparison. Its
    // smaller counter has device F, which must not make up for the counter.
    const Row rows[] = {
        {{5, device('B')}, {6, device('A')}, true, false},
        {{5, device('A')}, {5, device('B')}, true, false},
        {{5, device('A')}, {5, device('A')}, false, false},
        {{1ULL << 63, device('A')}, {(1ULL << 63) - 1, device('F')}, false, true},
        {{9, device('9')}, {9, device('A')}, true, false},  // digits sort before letters in the text
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UserCloudRevision::precedes(row.a, row.b), row.aPrecedesB) << row.a.counter;
        EXPECT_EQ(UserCloudRevision::precedes(row.b, row.a), row.bPrecedesA) << row.a.counter;
    }
}

TEST(UserCloudRevision, LargestCounterRoundTripsExactly) {
    const UserCloudRevision revision{std::numeric_limits<std::uint64_t>::max(), device('C')};
    const std::string text = json::encodeText(revision);
    EXPECT_EQ(text, R"({"counter":18446744073709551615,"deviceID":"C0000000-0000-4000-8000-000000000000"})");
    EXPECT_EQ(json::decodeText<UserCloudRevision>(text), revision);
    // A negative counter has to be refused; wrapped into the unsigned type, -1 would become the
    // largest counter and outrank the others.
    EXPECT_THROW(json::decodeText<UserCloudRevision>(R"({"counter":-1,"deviceID":"C0000000-0000-4000-8000-000000000000"})"),
                 json::DecodingError);
}

// A new key for room stands in the slot of the record it was given on, one step above it for each
// new key one after the other: above that record, below whatever outranks it (a drag made of it or
// of an older record elsewhere, whichever identifier wrote it), however many steps it takes.
TEST(UserCloudRevision, NewKeysForRoomStayInTheSlotOfTheRecordTheyClimbFrom) {
    // Counter and slot are copied from the record climbed from, while the writer is the machine
    // that gives the new key. Only the writer goes into the ordinary device field.
    const auto roomKey = [](std::uint64_t counter, UUID slot, std::uint64_t keys, UUID writer) {
        UserCloudRevision revision{counter, writer};
        revision.roomKeys = keys;
        revision.roomDevice = slot;
        return revision;
    };
    // The slot under test: {32, A} lies below it, {32, C} and {48, A} lie above it.
    const UserCloudRevision held{32, device('B')};
    // The largest count is included to show that no number of steps carries a key out of its slot.
    for (const std::uint64_t keys : std::vector<std::uint64_t>{1, 16, 17, 1000, std::numeric_limits<std::uint64_t>::max()}) {
        SCOPED_TRACE(keys);
        // One writer sorts before the slot's device B and one after it. If the writer decided the
        // place, a key by A would fall below the held record.
        for (const char writer : {'A', 'C'}) {
            const UserCloudRevision climbed = roomKey(32, device('B'), keys, device(writer));
            EXPECT_TRUE(UserCloudRevision::precedes(held, climbed));
            if (keys > 1) {
                // One step fewer, written by F, still comes below: the number of steps is compared
                // before the writer. The check starts at 2 because the step below the first is the
                // held record itself, compared above.
                EXPECT_TRUE(UserCloudRevision::precedes(roomKey(32, device('B'), keys - 1, device('F')), climbed));
            }
            // Drags of the held record, or of an older one, by machines either side of its writer.
            EXPECT_TRUE(UserCloudRevision::precedes(climbed, UserCloudRevision{48, device('A')}));
            // When the writer is C, both sides have the same counter and device and differ only in
            // the room fields. The key must still rank lower, as its slot B comes before C.
            EXPECT_TRUE(UserCloudRevision::precedes(climbed, UserCloudRevision{32, device('C')}));
            EXPECT_TRUE(UserCloudRevision::precedes(UserCloudRevision{32, device('A')}, climbed));
        }
    }
    // Written with its count and slot, and read back; a revision without them reads as it always did.
    const UserCloudRevision climbed = roomKey(32, device('B'), 17, device('C'));
    const std::string text = json::encodeText(climbed);
    // The two room keys follow the ordinary ones. A plain revision is written without them, as the
    // exact text in the round-trip test above shows.
    EXPECT_EQ(text, R"({"counter":32,"deviceID":"C0000000-0000-4000-8000-000000000000","roomKeys":17,)"
                    R"("roomDevice":"B0000000-0000-4000-8000-000000000000"})");
    EXPECT_EQ(json::decodeText<UserCloudRevision>(text), climbed);
    // With the keys missing, the result must equal a revision whose room fields were never set.
    EXPECT_EQ(json::decodeText<UserCloudRevision>(R"({"counter":33,"deviceID":"C0000000-0000-4000-8000-000000000000"})"),
              (UserCloudRevision{33, device('C')}));
}

TEST(UserCloudIdentity, JsonIsOneCaseKeyAroundItsPayload) {
    const UserCloudIdentity song = UserCloudIdentity::preference({"123", ResourceKind::song, ResourceOrigin::catalog});
    EXPECT_EQ(json::encodeText(song), R"({"preference":{"_0":{"rawValue":"123","kind":"song","origin":"catalog"}}})");
    // One of each kind; playlists and sessions hold a UUID, songs and pins a resource id, and
    // choices plain text, so each payload form is read back.
    const UserCloudIdentity identities[] = {
        song,
        UserCloudIdentity::pin({"l.9", ResourceKind::playlist, ResourceOrigin::library}),
        UserCloudIdentity::playlist(device('1')),
        UserCloudIdentity::history(device('2')),
        UserCloudIdentity::discoveryChoice("artist:42"),
    };
    for (const auto& identity : identities) {
        EXPECT_EQ(json::decodeText<UserCloudIdentity>(json::encodeText(identity)), identity);
    }
    // A key that names no case is passed over when a case key stands beside it.
    EXPECT_EQ(json::decodeText<UserCloudIdentity>(R"({"discoveryChoice":{"_0":"reset"},"unknown":1})"),
              UserCloudIdentity::discoveryChoice("reset"));
}

TEST(UserCloudIdentity, ObjectsWithoutExactlyOneCaseKeyFail) {
    // Two known keys, only an unknown key, and no key at all: the count covers known cases, so the
    // last two both come to zero and give the same error as too many.
    for (const char* text : {R"({"playlist":{"_0":"10000000-0000-4000-8000-000000000000"},"history":{"_0":"10000000-0000-4000-8000-000000000000"}})",
                             R"({"unknown":{"_0":"x"}})", R"({})"}) {
        try {
            json::decodeText<UserCloudIdentity>(text);
            ADD_FAILURE() << text;
        } catch (const json::DecodingError& error) {
            EXPECT_EQ(error.errorCase(), json::DecodingError::Case::typeMismatch);
            EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.");
        }
    }
    // Here the single case key is right but its payload is no UUID or is missing, so the key-count
    // message does not apply and just the error type is checked.
    EXPECT_THROW(json::decodeText<UserCloudIdentity>(R"({"history":{"_0":"not a uuid"}})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<UserCloudIdentity>(R"({"history":{}})"), json::DecodingError);
}

TEST(UserCloudIdentity, SortKeyIsTheSortedKeyJsonText) {
    // The payload keys stand in alphabetical order here, kind, origin, rawValue, whereas
    // encodeText above writes rawValue first. The quote is escaped and the slash is not; a change
    // in either would change the text that replicas are sorted by.
    EXPECT_EQ(UserCloudIdentity::pin({"a\"b/c", ResourceKind::station, ResourceOrigin::catalog}).sortKey(),
              R"({"pin":{"_0":{"kind":"station","origin":"catalog","rawValue":"a\"b/c"}}})");
    EXPECT_EQ(UserCloudIdentity::history(device('A')).sortKey(),
              R"({"history":{"_0":"A0000000-0000-4000-8000-000000000000"}})");
    EXPECT_EQ(UserCloudIdentity::discoveryChoice("learning").sortKey(), R"({"discoveryChoice":{"_0":"learning"}})");
}

TEST(UserCloudIdentity, SameCaseAndPayloadAreEqual) {
    // The same id goes into two cases, and below the same UUID into two others, so equality has to
    // look at the case as well as the payload.
    const ResourceID id{"1", ResourceKind::song, ResourceOrigin::catalog};
    EXPECT_EQ(UserCloudIdentity::preference(id), UserCloudIdentity::preference(id));
    EXPECT_NE(UserCloudIdentity::preference(id), UserCloudIdentity::pin(id));
    EXPECT_NE(UserCloudIdentity::playlist(device('A')), UserCloudIdentity::history(device('A')));
    // Two separately built, equal identities must hash alike, or lookups in hashed containers
    // would miss them. Nothing is asked of unequal ones, since they may collide.
    EXPECT_EQ(std::hash<UserCloudIdentity>{}(UserCloudIdentity::pin(id)),
              std::hash<UserCloudIdentity>{}(UserCloudIdentity::pin(id)));
    EXPECT_EQ(UserCloudError(UserCloudError::Case::unsupportedSchema, 3), UserCloudError(UserCloudError::Case::unsupportedSchema, 3));
    // The version belongs to the error's equality; otherwise a test expecting the rejection of
    // version 3 would also accept one that reports 0.
    EXPECT_NE(UserCloudError(UserCloudError::Case::unsupportedSchema, 3), UserCloudError(UserCloudError::Case::unsupportedSchema, 0));
}

}  // namespace
}  // namespace user_cloud_revision_identity_test
}  // namespace lorvane
