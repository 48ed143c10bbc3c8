// Resource identifiers and their enumerations: exact raw texts, identity over all three fields,
// the identifier order and the strict JSON object form.
#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "JsonCases.h"
#include "LorvaneCore/model/LibraryArtistSource.h"
#include "LorvaneCore/model/LibraryPlaylistSource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {
namespace resource_id_test {
namespace {

using testing::expectDecodeFailure;
using testing::expectRoundTrip;
using Kind = json::DecodingError::Case;

// Checks the exact texts, equality and order of resource identifiers and the enumerations they
// use. Enumerations are converted through their raw texts and through JSON, where only an exact
// match is accepted. Whole identifiers are then read and written as JSON objects, with failures
// checked by their kind and by the path where they occur. The last tests build identifiers
// directly and look at hashing, equality and sorting, which must work on all three fields.
TEST(ResourceKind, RawTextsAreTheCaseNamesInOrder) {
    const auto cases = allCases<ResourceKind>();
    const std::vector<std::string_view> texts{"song", "album", "artist", "playlist", "station"};
    // The sizes must agree before the loop, since it uses one index for both lists.
    ASSERT_EQ(cases.size(), texts.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(rawValue(cases[i]), texts[i]);
        EXPECT_EQ(fromRawValue<ResourceKind>(texts[i]), cases[i]);
    }
    // Near misses in case, spacing and number, and the empty text: each gives an empty optional
    // instead of the closest case.
    for (std::string_view text : {"Song", "SONG", "song ", "", "songs"}) {
        EXPECT_EQ(fromRawValue<ResourceKind>(text), std::nullopt) << text;
    }
}

TEST(ResourceKind, EnumerationsCodeAsTheirExactRawTexts) {
    EXPECT_EQ(json::encodeText(ResourceOrigin::library), R"("library")");
    EXPECT_EQ(json::encodeText(LibraryPlaylistSource::appleMusicAPI), R"("appleMusicAPI")");
    EXPECT_EQ(json::encodeText(LibraryArtistSource::songCredits), R"("songCredits")");
    EXPECT_EQ(json::decodeText<LibraryPlaylistSource>(R"("appleMusicAPI")"), LibraryPlaylistSource::appleMusicAPI);
    EXPECT_EQ(json::decodeText<LibraryArtistSource>(R"("songCredits")"), LibraryArtistSource::songCredits);
    // Differs from the valid text only in its capital letters, which is enough to be refused.
    EXPECT_THROW(json::decodeText<LibraryPlaylistSource>(R"("applemusicapi")"), json::DecodingError);
    // A number is refused as well, so a case cannot be stored by its position.
    EXPECT_THROW(json::decodeText<LibraryArtistSource>(R"(0)"), json::DecodingError);
    EXPECT_THROW(json::decodeText<ResourceOrigin>(R"("CATALOG")"), json::DecodingError);
}

TEST(ResourceID, RoundTripsByteForByte) {
    struct Row {
        const char* text;
        ResourceID expected;
    };
    // The keys stand in the order in which an identifier is written: rawValue, kind, origin. The
    // first row shows that an empty raw value is valid, and another holds a slash, a space and a
    // letter outside ASCII that must come back unescaped.
    const Row rows[] = {
        {R"({"rawValue":"","kind":"album","origin":"library"})", {"", ResourceKind::album, ResourceOrigin::library}},
        {R"({"rawValue":"1440857781","kind":"song","origin":"catalog"})",
         {"1440857781", ResourceKind::song, ResourceOrigin::catalog}},
        {R"({"rawValue":"p.ZOAXx/2 ü","kind":"playlist","origin":"library"})",
         {"p.ZOAXx/2 ü", ResourceKind::playlist, ResourceOrigin::library}},
        {R"({"rawValue":"ra.978194965","kind":"station","origin":"catalog"})",
         {"ra.978194965", ResourceKind::station, ResourceOrigin::catalog}},
        {R"({"rawValue":"657515","kind":"artist","origin":"catalog"})",
         {"657515", ResourceKind::artist, ResourceOrigin::catalog}},
    };
    for (const auto& row : rows) expectRoundTrip(row.text, row.expected);
}

TEST(ResourceID, ReadingIgnoresKeyOrderAndUnknownKeys) {
    const ResourceID expected{"i.abc", ResourceKind::song, ResourceOrigin::library};
    // In the last text the key rawvalue differs only in case. It counts as unknown and must not
    // replace the real rawValue.
    for (const char* text : {
             R"({"origin":"library","kind":"song","rawValue":"i.abc"})",
             R"({"rawValue":"i.abc","kind":"song","origin":"library","extra":[1,2]})",
             R"({"rawValue":"i.abc","kind":"song","origin":"library","rawvalue":"other"})",
         }) {
        const auto decoded = json::decodeText<ResourceID>(text);
        EXPECT_EQ(decoded, expected) << text;
        // Whatever the order and extras on reading, writing gives the three known keys in their
        // fixed order, so equal identifiers have equal texts.
        EXPECT_EQ(json::encodeText(decoded), R"({"rawValue":"i.abc","kind":"song","origin":"library"})");
    }
}

TEST(ResourceID, StrictReadingFailsTheWholeValue) {
    // The path names the member that failed. It is empty when the value as a whole is not an
    // object, because no member was entered.
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    // Four kinds of failure are kept apart: a string that names no case is corrupted data, another
    // JSON type is a mismatch, an absent key is not found, and a key holding null has no value.
    const Row rows[] = {
        {R"({"rawValue":"1","kind":"Song","origin":"catalog"})", Kind::dataCorrupted, "kind"},
        {R"({"rawValue":"1","kind":"song","origin":"CATALOG"})", Kind::dataCorrupted, "origin"},
        {R"({"rawValue":"1","kind":"songs","origin":"catalog"})", Kind::dataCorrupted, "kind"},
        {R"({"rawValue":"1","kind":0,"origin":"catalog"})", Kind::typeMismatch, "kind"},
        {R"({"rawValue":1,"kind":"song","origin":"catalog"})", Kind::typeMismatch, "rawValue"},
        {R"({"kind":"song","origin":"catalog"})", Kind::keyNotFound, "rawValue"},
        {R"({"rawValue":"1","origin":"catalog"})", Kind::keyNotFound, "kind"},
        {R"({"rawValue":"1","kind":"song"})", Kind::keyNotFound, "origin"},
        {R"({"rawValue":null,"kind":"song","origin":"catalog"})", Kind::valueNotFound, "rawValue"},
        {R"({"rawValue":"1","kind":"song","origin":null})", Kind::valueNotFound, "origin"},
        {R"(["1","song","catalog"])", Kind::typeMismatch, ""},
        {R"("1")", Kind::typeMismatch, ""},
    };
    for (const auto& row : rows) expectDecodeFailure<ResourceID>(row.text, row.kind, row.path);
}

TEST(ResourceID, IdentityCoversAllThreeFields) {
    const ResourceID catalogSong{"42", ResourceKind::song, ResourceOrigin::catalog};
    const ResourceID librarySong{"42", ResourceKind::song, ResourceOrigin::library};
    const ResourceID catalogAlbum{"42", ResourceKind::album, ResourceOrigin::catalog};
    EXPECT_NE(catalogSong, librarySong);
    EXPECT_NE(catalogSong, catalogAlbum);
    // The extra parentheses keep the commas inside the braces from being taken as separators
    // between macro arguments.
    EXPECT_EQ(catalogSong, (ResourceID{"42", ResourceKind::song, ResourceOrigin::catalog}));

    std::unordered_map<ResourceID, int> map;
    map[catalogSong] = 1;
    map[librarySong] = 2;
    map[catalogAlbum] = 3;
    // All three fields equal the first key's, so this overwrites the 1 with 4 and adds no entry;
    // the map stays at three.
    map[ResourceID{"42", ResourceKind::song, ResourceOrigin::catalog}] = 4;
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(catalogSong), 4);
    EXPECT_EQ(map.at(librarySong), 2);
}

TEST(ResourceID, IdentifierOrderIsOriginThenKindThenRawText) {
    // Raw texts sort "album" < "artist" < "playlist" < "song" < "station" and "catalog" < "library",
    // which differs from the declaration order of the cases.
    const std::vector<ResourceID> expected{
        {"9", ResourceKind::album, ResourceOrigin::catalog},
        {"1", ResourceKind::artist, ResourceOrigin::catalog},
        {"1", ResourceKind::song, ResourceOrigin::catalog},
        {"10", ResourceKind::song, ResourceOrigin::catalog},
        {"2", ResourceKind::song, ResourceOrigin::catalog},
        {"Z", ResourceKind::song, ResourceOrigin::catalog},
        {"a", ResourceKind::song, ResourceOrigin::catalog},
        {"f", ResourceKind::song, ResourceOrigin::catalog},
        // "é" decomposed and precomposed sort together by code point of the composed form,
        // after "f"; their bytes decide between them.
        {"e\u0301", ResourceKind::song, ResourceOrigin::catalog},
        {"\u00e9", ResourceKind::song, ResourceOrigin::catalog},
        {"0", ResourceKind::station, ResourceOrigin::catalog},
        {"", ResourceKind::album, ResourceOrigin::library},
        {"0", ResourceKind::song, ResourceOrigin::library},
    };
    // The list is reversed and two pairs are swapped, so the input is neither sorted nor exactly
    // backwards. For example, the first swap exchanges the library album with the empty text and
    // the catalog song "a".
    std::vector<ResourceID> shuffled(expected.rbegin(), expected.rend());
    std::swap(shuffled[1], shuffled[6]);
    std::swap(shuffled[3], shuffled[8]);
    // std::sort does not keep the order of equivalent elements, so the two spellings of "é" need a
    // definite order between them for a repeatable result.
    std::sort(shuffled.begin(), shuffled.end());
    // Raw values compare as text and not as numbers, which puts "10" before "2".
    EXPECT_EQ(shuffled, expected);
}

}  // namespace
}  // namespace resource_id_test
}  // namespace lorvane
