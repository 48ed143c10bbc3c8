// Revisions: their order and exact counters. Identities: their single-case JSON form, the sort
// key that orders replicas, and equality.
#include <gtest/gtest.h>

#include <limits>

#include "LorvaneCore/storage/UserCloudError.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"
#include "LorvaneCore/storage/UserCloudRevision.h"

namespace lorvane {
namespace user_cloud_revision_identity_test {
namespace {

UUID device(char first) {
    return *UUID::parse(std::string(1, first) + "0000000-0000-4000-8000-000000000000");
}

TEST(UserCloudRevision, CounterFirstThenDeviceText) {
    struct Row {
        UserCloudRevision a, b;
        bool aPrecedesB, bPrecedesA;
    };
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
    EXPECT_THROW(json::decodeText<UserCloudRevision>(R"({"counter":-1,"deviceID":"C0000000-0000-4000-8000-000000000000"})"),
                 json::DecodingError);
}

TEST(UserCloudIdentity, JsonIsOneCaseKeyAroundItsPayload) {
    const UserCloudIdentity song = UserCloudIdentity::preference({"123", ResourceKind::song, ResourceOrigin::catalog});
    EXPECT_EQ(json::encodeText(song), R"({"preference":{"_0":{"rawValue":"123","kind":"song","origin":"catalog"}}})");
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
    EXPECT_EQ(json::decodeText<UserCloudIdentity>(R"({"discoveryChoice":{"_0":"reset"},"unknown":1})"),
              UserCloudIdentity::discoveryChoice("reset"));
}

TEST(UserCloudIdentity, ObjectsWithoutExactlyOneCaseKeyFail) {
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
    EXPECT_THROW(json::decodeText<UserCloudIdentity>(R"({"history":{"_0":"not a uuid"}})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<UserCloudIdentity>(R"({"history":{}})"), json::DecodingError);
}

TEST(UserCloudIdentity, SortKeyIsTheSortedKeyJsonText) {
    EXPECT_EQ(UserCloudIdentity::pin({"a\"b/c", ResourceKind::station, ResourceOrigin::catalog}).sortKey(),
              R"({"pin":{"_0":{"kind":"station","origin":"catalog","rawValue":"a\"b/c"}}})");
    EXPECT_EQ(UserCloudIdentity::history(device('A')).sortKey(),
              R"({"history":{"_0":"A0000000-0000-4000-8000-000000000000"}})");
    EXPECT_EQ(UserCloudIdentity::discoveryChoice("learning").sortKey(), R"({"discoveryChoice":{"_0":"learning"}})");
}

TEST(UserCloudIdentity, SameCaseAndPayloadAreEqual) {
    const ResourceID id{"1", ResourceKind::song, ResourceOrigin::catalog};
    EXPECT_EQ(UserCloudIdentity::preference(id), UserCloudIdentity::preference(id));
    EXPECT_NE(UserCloudIdentity::preference(id), UserCloudIdentity::pin(id));
    EXPECT_NE(UserCloudIdentity::playlist(device('A')), UserCloudIdentity::history(device('A')));
    EXPECT_EQ(std::hash<UserCloudIdentity>{}(UserCloudIdentity::pin(id)),
              std::hash<UserCloudIdentity>{}(UserCloudIdentity::pin(id)));
    EXPECT_EQ(UserCloudError(UserCloudError::Case::unsupportedSchema, 3), UserCloudError(UserCloudError::Case::unsupportedSchema, 3));
    EXPECT_NE(UserCloudError(UserCloudError::Case::unsupportedSchema, 3), UserCloudError(UserCloudError::Case::unsupportedSchema, 0));
}

}  // namespace
}  // namespace user_cloud_revision_identity_test
}  // namespace lorvane
