// The user snapshot: its exact JSON form, the defaults of the keys older snapshots lack, strict
// reading that fails the whole snapshot, equality over ordered lists, and the data counts.
#include <gtest/gtest.h>

#include "JsonCases.h"
#include "LorvaneCore/model/UserDataCounts.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {
namespace user_snapshot_test {
namespace {

using testing::expectDecodeFailure;
using testing::expectRoundTrip;
using Kind = json::DecodingError::Case;

// This text and song below are two forms of one track; the full snapshot test places the text
// wherever song is stored.
const std::string trackText =
    R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"Song","artist":"Band","album":"Record"})";
const Track song(Track::Parts{.id = ResourceID{"1", ResourceKind::song, ResourceOrigin::catalog}, .title = "Song", .artist = "Band", .album = "Record"});
// Pairs with album on the next line, whose empty fields have no key in the text.
const std::string albumText = R"({"id":{"rawValue":"2","kind":"album","origin":"library"},"title":"Record","subtitle":"Band"})";
const MusicResource album{{"2", ResourceKind::album, ResourceOrigin::library}, "Record", "Band", {}, {}, {}, {}};
const UUID firstUUID = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
const UUID secondUUID = *UUID::parse("00000000-0000-4000-8000-000000000001");

// Empty lists are written as [], but an unset librarySyncedAt has no key. Two tests compare
// encoder output with this text, so the order of the keys matters as well.
constexpr const char* emptyText =
    R"({"schemaVersion":1,"preferences":[],"playlists":[],"pins":[],"history":[],"library":[],"libraryResources":[],"discoveryChoices":[]})";

TEST(UserSnapshot, EmptySnapshotIsVersionOneWithEmptyLists) {
    // Nothing is set here, so the test pins down what a default-constructed snapshot holds.
    const UserSnapshot empty;
    EXPECT_EQ(empty.schemaVersion, 1);
    EXPECT_EQ(empty.librarySyncedAt, std::nullopt);
    expectRoundTrip(emptyText, empty);
}

TEST(UserSnapshot, FullSnapshotRoundTripsByteForByte) {
    // Every list gets at least one item and the sync date is set, so each top-level key appears in
    // the text with real content and its position is checked.
    UserSnapshot snapshot;
    // The two trailing empty values produce no keys: the expected text for this preference ends
    // after affinityUpdatedAt.
    snapshot.preferences = {TrackPreference{song, TrackAffinity::liked, Date(10.5), std::nullopt, std::nullopt}};
    snapshot.playlists = {LocalPlaylist{firstUUID, "Mix", {QueueEntry{secondUUID, song}}, Date(1), Date(2)}};
    snapshot.pins = {PinnedResource{album, Date(3)}};
    snapshot.history = {ListeningSession{secondUUID, song, Date(4), Date(5.25), 1.25}};
    snapshot.library = {song};
    snapshot.libraryResources = {album};
    snapshot.librarySyncedAt = Date(726753600.5);
    // A choice is written as a "value" object holding the name of its case, with the argument
    // under "_0". So learning(false) becomes {"value":{"learning":{"_0":false}}}, and the date of
    // a reset is the plain number 9.5.
    snapshot.discoveryChoices = {DiscoveryChoice::learning(false), DiscoveryChoice::reset(Date(9.5))};
    // Adjacent literals are joined before any + is applied, so the line breaks in this expression
    // add nothing to the expected text.
    const std::string text =
        R"({"schemaVersion":1,"preferences":[{"track":)" + trackText + R"(,"affinity":"liked","affinityUpdatedAt":10.5}],)"
        R"("playlists":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"Mix","entries":[{"id":"00000000-0000-4000-8000-000000000001","track":)" +
        trackText + R"(}],"createdAt":1,"updatedAt":2}],)"
        R"("pins":[{"resource":)" + albumText + R"(,"pinnedAt":3}],)"
        R"("history":[{"id":"00000000-0000-4000-8000-000000000001","track":)" + trackText +
        R"(,"startedAt":4,"endedAt":5.25,"listenedSeconds":1.25}],)"
        R"("library":[)" + trackText + R"(],"libraryResources":[)" + albumText +
        R"(],"librarySyncedAt":726753600.5,)"
        R"("discoveryChoices":[{"value":{"learning":{"_0":false}}},{"value":{"reset":{"_0":9.5}}}]})";
    expectRoundTrip(text, snapshot);
}

TEST(UserSnapshot, MissingOrNullOptionalKeysReadAsTheirDefaults) {
    // Three ways to lack the optional values: keys absent, keys null, and keys absent from a
    // reordered object that also has an unknown key.
    const char* texts[] = {
        R"({"schemaVersion":1,"preferences":[],"playlists":[],"pins":[],"history":[],"library":[]})",
        R"({"schemaVersion":1,"preferences":[],"playlists":[],"pins":[],"history":[],"library":[],)"
        R"("libraryResources":null,"librarySyncedAt":null,"discoveryChoices":null})",
        R"({"library":[],"history":[],"pins":[],"playlists":[],"preferences":[],"schemaVersion":1,"cloudRevision":12})",
    };
    for (const char* text : texts) {
        const auto snapshot = json::decodeText<UserSnapshot>(text);
        EXPECT_EQ(snapshot, UserSnapshot{}) << text;
        // Reading fills in the defaults, so writing back gives the complete current form: both
        // optional lists appear as [] and "cloudRevision" is gone.
        EXPECT_EQ(json::encodeText(snapshot), emptyText) << text;
    }
}

TEST(UserSnapshot, SchemaVersionIsKeptAsRead) {
    // Versions other than 1 are accepted unchanged, even zero and negative ones. The last value is
    // 2^53 + 1, which a double cannot hold, so parsing it through floating point would give
    // 9007199254740992.
    for (std::int64_t version : {std::int64_t{0}, std::int64_t{2}, std::int64_t{-3}, std::int64_t{9007199254740993}}) {
        const auto text = R"({"schemaVersion":)" + std::to_string(version) +
                          R"(,"preferences":[],"playlists":[],"pins":[],"history":[],"library":[]})";
        const auto snapshot = json::decodeText<UserSnapshot>(text);
        EXPECT_EQ(snapshot.schemaVersion, version);
        // Only the part up to the first comma is compared, for example {"schemaVersion":2, because
        // the output also contains the optional lists that the input lacks. It relies on
        // schemaVersion being written first.
        EXPECT_EQ(json::encodeText(snapshot).substr(0, text.find(',') + 1), text.substr(0, text.find(',') + 1));
    }
}

TEST(UserSnapshot, StrictReadingFailsTheWholeSnapshot) {
    // Leaves out "library" on purpose, so that a row can omit it, set it to null or give it a
    // value.
    const std::string lists = R"("preferences":[],"playlists":[],"pins":[],"history":[])";
    struct Row {
        std::string text;
        Kind kind;
        std::string path;
    };
    // Unlike the optional keys, the required ones fail when absent or null. The version 1.5 is a
    // number but no integer, hence dataCorrupted, while "1" is a typeMismatch. In the affinity row
    // the first item is valid and the second has a capital L, so the path names Index 1. A root
    // that is not an object fails with an empty path.
    const Row rows[] = {
        {R"({"schemaVersion":1,)" + lists + R"(,"libraryResources":[]})", Kind::keyNotFound, "library"},
        {R"({"schemaVersion":1,)" + lists + R"(,"library":null})", Kind::valueNotFound, "library"},
        {R"({"preferences":[],"playlists":[],"pins":[],"history":[],"library":[]})", Kind::keyNotFound, "schemaVersion"},
        {R"({"schemaVersion":1.5,)" + lists + R"(,"library":[]})", Kind::dataCorrupted, "schemaVersion"},
        {R"({"schemaVersion":"1",)" + lists + R"(,"library":[]})", Kind::typeMismatch, "schemaVersion"},
        {R"({"schemaVersion":1,"playlists":[],"pins":[],"history":[],"library":[]})", Kind::keyNotFound, "preferences"},
        {R"({"schemaVersion":1,"preferences":[],"pins":[],"history":[],"library":[]})", Kind::keyNotFound, "playlists"},
        {R"({"schemaVersion":1,"preferences":[],"playlists":[],"history":[],"library":[]})", Kind::keyNotFound, "pins"},
        {R"({"schemaVersion":1,"preferences":[],"playlists":[],"pins":[],"library":[]})", Kind::keyNotFound, "history"},
        {R"({"schemaVersion":1,"preferences":[{"track":)" + trackText +
             R"(,"affinity":"neutral"},{"track":)" + trackText +
             R"(,"affinity":"Liked"}],"playlists":[],"pins":[],"history":[],"library":[]})",
         Kind::dataCorrupted, "preferences.Index 1.affinity"},
        {R"({"schemaVersion":1,)" + lists + R"(,"library":[],"libraryResources":{}})", Kind::typeMismatch, "libraryResources"},
        {R"({"schemaVersion":1,)" + lists + R"(,"library":[],"librarySyncedAt":"2024"})", Kind::typeMismatch, "librarySyncedAt"},
        {R"({"schemaVersion":1,)" + lists + R"(,"library":[],"discoveryChoices":[1]})", Kind::typeMismatch, "discoveryChoices.Index 0"},
        {R"({"schemaVersion":1,)" + lists + R"(,"library":[{"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A"}]})",
         Kind::keyNotFound, "library.Index 0.album"},
        {R"([])", Kind::typeMismatch, ""},
    };
    for (const auto& row : rows) expectDecodeFailure<UserSnapshot>(row.text, row.kind, row.path);
}

TEST(UserSnapshot, EqualityFollowsListOrder) {
    // Both preferences concern the same song and differ only in affinity, so the two lists hold
    // equal items and only their order can tell them apart.
    const TrackPreference liked{song, TrackAffinity::liked, std::nullopt, std::nullopt, std::nullopt};
    TrackPreference disliked = liked;
    disliked.affinity = TrackAffinity::disliked;
    UserSnapshot a, b;
    a.preferences = {liked, disliked};
    b.preferences = {disliked, liked};
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<UserSnapshot>{}(a), std::hash<UserSnapshot>{}(b));
    // Makes the snapshots equal again, so that the next inequality can come only from the sync
    // date.
    b.preferences = a.preferences;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<UserSnapshot>{}(a), std::hash<UserSnapshot>{}(b));
    // Date(0) is a set value and must not be taken for a missing one.
    b.librarySyncedAt = Date(0);
    EXPECT_NE(a, b);
    // Undoes the sync date, leaving discoveryChoices as the single difference.
    b = a;
    b.discoveryChoices = {DiscoveryChoice::learning(true)};
    EXPECT_NE(a, b);
}

TEST(UserDataCounts, CountsEachFigureFromTheSnapshot) {
    // The moment that decides which rests still run; the dates below are placed around it.
    const Date now(1000);
    auto preference = [](TrackAffinity affinity, std::optional<Date> restingUntil) {
        return TrackPreference{song, affinity, std::nullopt, std::nullopt, restingUntil};
    };
    auto resource = [](ResourceKind kind, ResourceOrigin origin) {
        return MusicResource{.id = {"x", kind, origin}};
    };
    UserSnapshot snapshot;
    // The same song three times counts as three, since the figure is the length of the list.
    snapshot.library = {song, song, song};
    // Albums count whatever their origin, which gives 2. The station and the song add to no
    // figure, so songs stays at 3 and does not become 4.
    snapshot.libraryResources = {resource(ResourceKind::album, ResourceOrigin::library),
                                 resource(ResourceKind::album, ResourceOrigin::catalog),
                                 resource(ResourceKind::artist, ResourceOrigin::library),
                                 resource(ResourceKind::playlist, ResourceOrigin::library),
                                 resource(ResourceKind::station, ResourceOrigin::catalog),
                                 resource(ResourceKind::song, ResourceOrigin::library)};
    snapshot.playlists = {LocalPlaylist{firstUUID, "A", {}, Date(0), Date(0)}, LocalPlaylist{secondUUID, "B", {}, Date(0), Date(0)}};
    // Resting is counted independently of affinity: the rests until 2000, 1001 and 5000 lie after
    // now, giving 3, and two of those preferences are also counted as liked or disliked.
    snapshot.preferences = {
        preference(TrackAffinity::liked, std::nullopt),
        preference(TrackAffinity::liked, Date(2000)),      // liked and resting
        preference(TrackAffinity::disliked, Date(1001)),   // disliked and resting
        preference(TrackAffinity::disliked, now),          // the rest ends now: not resting
        preference(TrackAffinity::neutral, Date(999)),     // rested in the past
        preference(TrackAffinity::neutral, Date(5000)),    // resting
    };
    snapshot.history = {ListeningSession{firstUUID, song, Date(0), std::nullopt, 0}};
    // Two pins of one album count as two.
    snapshot.pins = {PinnedResource{album, Date(0)}, PinnedResource{album, Date(1)}};

    UserDataCounts expected;
    expected.songs = 3;
    expected.albums = 2;
    expected.artists = 1;
    expected.applePlaylists = 1;
    expected.localPlaylists = 2;
    expected.liked = 2;
    expected.disliked = 2;
    expected.resting = 3;
    expected.history = 1;
    expected.pins = 2;
    const UserDataCounts counts(snapshot, now);
    EXPECT_EQ(counts, expected);
    // Adds both sorts of playlist: 1 from the library resources and 2 local ones.
    EXPECT_EQ(counts.playlists(), 3);
    // An empty snapshot has to give the same zero figures as default-constructed counts.
    EXPECT_EQ(UserDataCounts(UserSnapshot{}, now), UserDataCounts{});
}

}  // namespace
}  // namespace user_snapshot_test
}  // namespace lorvane
