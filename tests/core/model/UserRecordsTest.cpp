// The records of the user's data: queue entries, local playlists, pins and listening sessions,
// with their exact JSON forms, strict reading and identity.
#include <gtest/gtest.h>

#include <cmath>
#include <unordered_set>

#include "JsonCases.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/QueueEntry.h"

namespace lorvane {
namespace user_records_test {
namespace {

using testing::expectDecodeFailure;
using testing::expectRoundTrip;
using Kind = json::DecodingError::Case;

// Later tests paste this text into larger documents and compare them with records built from song
// on the next line, so the two must describe the same track and change together.
const std::string trackText =
    R"({"id":{"rawValue":"1440857781","kind":"song","origin":"catalog"},"title":"Song","artist":"Band","album":"Record"})";
const Track song(Track::Parts{.id = ResourceID{"1440857781", ResourceKind::song, ResourceOrigin::catalog}, .title = "Song", .artist = "Band", .album = "Record"});
// The last four fields of album are left empty and have no key here.
const std::string resourceText = R"({"id":{"rawValue":"1","kind":"album","origin":"catalog"},"title":"Record","subtitle":"Band"})";
const MusicResource album{{"1", ResourceKind::album, ResourceOrigin::catalog}, "Record", "Band", {}, {}, {}, {}};

// Upper case with hyphens is the form the encoder writes, so the same text can serve as input and
// as expected output.
const char* const uuidText = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
// The parse result is dereferenced without a check while the globals are set up, so the literal
// has to be a valid UUID.
const UUID uuid = *UUID::parse(uuidText);
const UUID otherUUID = *UUID::parse("00000000-0000-4000-8000-000000000001");

TEST(QueueEntry, JSONForm) {
    // The std::string wrapper is needed because two character pointers cannot be joined with +.
    expectRoundTrip(R"({"id":")" + std::string(uuidText) + R"(","track":)" + trackText + "}", QueueEntry{uuid, song});
    // A lower-case UUID reads, and is written back in upper case.
    const auto entry = json::decodeText<QueueEntry>(
        R"({"track":)" + trackText + R"(,"id":"e621e1f8-c36c-495a-93fc-0c247a3e6e5f","position":3})");
    // The input had its keys in reverse order and an unknown "position" key. Neither affects the
    // value, and the encoder puts id first again and drops the extra key.
    EXPECT_EQ(entry, (QueueEntry{uuid, song}));
    EXPECT_EQ(json::encodeText(entry), R"({"id":")" + std::string(uuidText) + R"(","track":)" + trackText + "}");

    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    // The kind tells a wrong type from a bad value. The UUID without hyphens is a string, so it is
    // dataCorrupted, while the number 7 is a typeMismatch. A fault inside the track is reported
    // with the dotted path from the root, "track.title".
    const Row rows[] = {
        {R"({"track":)" + trackText + "}", Kind::keyNotFound, "id"},
        {R"({"id":")" + std::string(uuidText) + R"("})", Kind::keyNotFound, "track"},
        {R"({"id":"E621E1F8C36C495A93FC0C247A3E6E5F","track":)" + trackText + "}", Kind::dataCorrupted, "id"},
        {R"({"id":7,"track":)" + trackText + "}", Kind::typeMismatch, "id"},
        {R"({"id":")" + std::string(uuidText) + R"(","track":{"id":{"rawValue":"1","kind":"song","origin":"catalog"}}})",
         Kind::keyNotFound, "track.title"},
    };
    for (const auto& row : rows) expectDecodeFailure<QueueEntry>(row.text, row.kind, row.path);
}

TEST(QueueEntry, IdentityCoversIDAndTrack) {
    Track other = song;
    other.title = "Other";
    const QueueEntry entry{uuid, song};
    EXPECT_NE(entry, (QueueEntry{uuid, other}));
    EXPECT_NE(entry, (QueueEntry{otherUUID, song}));
    // Four entries go in and the last repeats the first, so three remain. This needs the hash to
    // agree with equality, or the repeat would not be found.
    const std::unordered_set<QueueEntry> set{entry, QueueEntry{uuid, other}, QueueEntry{otherUUID, song}, entry};
    EXPECT_EQ(set.size(), 3u);
}

TEST(LocalPlaylist, JSONForm) {
    // Whole dates are written without a decimal point and fractions are kept: 700000000 beside
    // 700000000.5.
    const LocalPlaylist empty{uuid, "Road trip", {}, Date(700000000), Date(700000000.5)};
    expectRoundTrip(R"({"id":")" + std::string(uuidText) +
                        R"(","name":"Road trip","entries":[],"createdAt":700000000,"updatedAt":700000000.5})",
                    empty);
    // Covers the odd but valid values: an empty name, a date below zero, the same song in two
    // entries, and an entry whose id equals the id of the playlist itself.
    const LocalPlaylist twice{uuid, "", {{otherUUID, song}, {uuid, song}}, Date(-1.25), Date(0)};
    expectRoundTrip(R"({"id":")" + std::string(uuidText) + R"(","name":"","entries":[{"id":"00000000-0000-4000-8000-000000000001","track":)" +
                        trackText + R"(},{"id":")" + uuidText + R"(","track":)" + trackText +
                        R"(}],"createdAt":-1.25,"updatedAt":0})",
                    twice);

    // Ends in a comma, so a row has to supply the remaining keys and the closing brace. The last
    // row spells out its own start because it leaves out the id.
    const std::string head = R"({"id":")" + std::string(uuidText) + R"(","name":"N",)";
    struct Row {
        std::string text;
        Kind kind;
        const char* path;
    };
    // An absent list and a null list are different failures, keyNotFound and valueNotFound. Array
    // positions appear in the path as "Index 0", counted from zero.
    const Row rows[] = {
        {head + R"("createdAt":1,"updatedAt":1})", Kind::keyNotFound, "entries"},
        {head + R"("entries":null,"createdAt":1,"updatedAt":1})", Kind::valueNotFound, "entries"},
        {head + R"("entries":[],"createdAt":1})", Kind::keyNotFound, "updatedAt"},
        {head + R"("entries":[],"createdAt":"yesterday","updatedAt":1})", Kind::typeMismatch, "createdAt"},
        {head + R"("entries":[{"id":"x","track":)" + trackText + R"(}],"createdAt":1,"updatedAt":1})", Kind::dataCorrupted,
         "entries.Index 0.id"},
        {R"({"name":"N","entries":[],"createdAt":1,"updatedAt":1})", Kind::keyNotFound, "id"},
    };
    for (const auto& row : rows) expectDecodeFailure<LocalPlaylist>(row.text, row.kind, row.path);
}

TEST(LocalPlaylist, EqualityFollowsEntryOrder) {
    const QueueEntry a{uuid, song}, b{otherUUID, song};
    const LocalPlaylist ab{uuid, "N", {a, b}, Date(1), Date(2)};
    const LocalPlaylist ba{uuid, "N", {b, a}, Date(1), Date(2)};
    EXPECT_NE(ab, ba);
    // Unequal values may legally share a hash, so this asks for more than std::hash promises: the
    // hash must depend on entry order. One that merely summed the entries would fail here.
    EXPECT_NE(std::hash<LocalPlaylist>{}(ab), std::hash<LocalPlaylist>{}(ba));
    LocalPlaylist touched = ab;
    // Only the update time differs, which is enough to make two playlists unequal.
    touched.updatedAt = Date(3);
    EXPECT_NE(touched, ab);
}

TEST(PinnedResource, JSONForm) {
    // The fraction .125 is exact in binary, so the date survives the trip through text without
    // rounding.
    const PinnedResource pin{album, Date(726753600.125)};
    expectRoundTrip(R"({"resource":)" + resourceText + R"(,"pinnedAt":726753600.125})", pin);
    // A pin has no id key of its own in the JSON; it is identified by the resource it holds.
    EXPECT_EQ(pin.id(), album.id);
    expectDecodeFailure<PinnedResource>(R"({"resource":)" + resourceText + "}", Kind::keyNotFound, "pinnedAt");
    expectDecodeFailure<PinnedResource>(R"({"resource":)" + resourceText + R"(,"pinnedAt":null})", Kind::valueNotFound,
                                        "pinnedAt");
    // Kind names are case-sensitive: "Album" is a string, so the type is right, but it matches no
    // kind.
    expectDecodeFailure<PinnedResource>(R"({"pinnedAt":1,"resource":{"id":{"rawValue":"1","kind":"Album","origin":"catalog"},"title":"","subtitle":""}})",
                                        Kind::dataCorrupted, "resource.id.kind");
}

TEST(ListeningSession, JSONForm) {
    // Left without a closing brace, so that each row can append its own times and close the
    // object.
    const std::string head = R"({"id":")" + std::string(uuidText) + R"(","track":)" + trackText;
    struct Row {
        std::string text;
        ListeningSession expected;
    };
    // A session without an end has no endedAt key at all; the encoder leaves it out and does not
    // write null.
    const Row rows[] = {
        {head + R"(,"startedAt":726753600.5,"listenedSeconds":31.25})", {uuid, song, Date(726753600.5), std::nullopt, 31.25}},
        {head + R"(,"startedAt":726753600,"endedAt":726753840,"listenedSeconds":240})",
         {uuid, song, Date(726753600), Date(726753840), 240}},
        {head + R"(,"startedAt":0,"listenedSeconds":0})", {uuid, song, Date(0), std::nullopt, 0}},
    };
    for (const auto& row : rows) expectRoundTrip(row.text, row.expected);

    // A null endedAt reads like an absent one and the unknown "x" is skipped. This is only
    // decoded, because writing the value back would give a different text.
    EXPECT_EQ(json::decodeText<ListeningSession>(head + R"(,"startedAt":1,"endedAt":null,"listenedSeconds":2,"x":1})"),
              (ListeningSession{uuid, song, Date(1), std::nullopt, 2}));

    struct FailureRow {
        std::string text;
        Kind kind;
        const char* path;
    };
    // An optional key may be absent or null, but a present value must still have the right type:
    // endedAt true fails and does not become an empty end.
    const FailureRow failures[] = {
        {head + R"(,"startedAt":1})", Kind::keyNotFound, "listenedSeconds"},
        {head + R"(,"listenedSeconds":1})", Kind::keyNotFound, "startedAt"},
        {head + R"(,"startedAt":1,"listenedSeconds":"1"})", Kind::typeMismatch, "listenedSeconds"},
        {head + R"(,"startedAt":1,"endedAt":true,"listenedSeconds":1})", Kind::typeMismatch, "endedAt"},
    };
    for (const auto& row : failures) expectDecodeFailure<ListeningSession>(row.text, row.kind, row.path);
}

TEST(ListeningSession, WritingNonFiniteSecondsFailsInsteadOfWritingNull) {
    // JSON has no way to write NaN, so the encoder has to throw.
    const ListeningSession session{uuid, song, Date(1), std::nullopt, std::nan("")};
    EXPECT_THROW(json::encodeText(session), json::EncodingError);
}

TEST(ListeningSession, ZeroAndNegativeZeroSecondsAreOneValue) {
    const ListeningSession zero{uuid, song, Date(1), std::nullopt, 0.0};
    const ListeningSession negativeZero{uuid, song, Date(1), std::nullopt, -0.0};
    EXPECT_EQ(zero, negativeZero);
    // The two zeros compare equal although their bits differ, so a hash taken over the raw bytes
    // would break the rule that equal values hash alike.
    EXPECT_EQ(std::hash<ListeningSession>{}(zero), std::hash<ListeningSession>{}(negativeZero));
    ListeningSession closed = zero;
    // An end equal to the start is still an end, so the closed session differs from the open one.
    closed.endedAt = Date(1);
    EXPECT_NE(closed, zero);
}

}  // namespace
}  // namespace user_records_test
}  // namespace lorvane
