// Tracks and music resources: the number rule of the constructor, exact JSON forms with absent
// optionals left out, strict reading, and identity over every field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "JsonCases.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {
namespace track_test {
namespace {

using testing::expectDecodeFailure;
using testing::expectRoundTrip;
using Kind = json::DecodingError::Case;

// These tests hold tracks and music resources against literal JSON: values are built in code,
// written and read back, and broken texts must fail with a given kind and path. The identifiers
// here appear again letter for letter inside those texts, so changing one means changing the texts
// too. Other tests copy a base value and alter one field at a time to see that equality and
// hashing notice it.
const ResourceID librarySong{"i.J4d5", ResourceKind::song, ResourceOrigin::library};
const ResourceID catalogSong{"1440857781", ResourceKind::song, ResourceOrigin::catalog};
const ResourceID catalogArtist{"657515", ResourceKind::artist, ResourceOrigin::catalog};

// The result of make is dereferenced without a check, so pass only literals that parse as a URL.
URL url(std::string_view text) { return *URL::make(text); }

// The smallest track text: the four required keys, in the order the writer uses and without
// spaces. It is compared with written output as well as read, so its spacing and key order matter.
constexpr const char* minimalTrackText =
    R"({"id":{"rawValue":"i.J4d5","kind":"song","origin":"library"},"title":"Song","artist":"Band","album":"Record"})";

// Zero or less means no number here, and the constructor turns it into an absent value, so code
// that builds a track need not filter such numbers first.
TEST(Track, ConstructorStoresNumbersOfZeroOrLessAsAbsent) {
    struct Row {
        std::optional<std::int64_t> trackNumber, discNumber;
        std::optional<std::int64_t> storedTrack, storedDisc;
    };
    // The two numbers are judged separately: 1 and 0 give a stored track number and no disc
    // number. The smallest 64-bit integer is included because negating it would overflow; it must
    // come out absent like other negatives.
    const Row rows[] = {
        {0, -1, std::nullopt, std::nullopt},
        {3, 1, 3, 1},
        {std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {std::numeric_limits<std::int64_t>::min(), 2, std::nullopt, 2},
        {1, 0, 1, std::nullopt},
    };
    for (const auto& row : rows) {
        const Track track(Track::Parts{.id = librarySong, .title = "Song", .artist = "Band", .album = "Record",
                                       .trackNumber = row.trackNumber, .discNumber = row.discNumber});
        EXPECT_EQ(track.trackNumber, row.storedTrack);
        EXPECT_EQ(track.discNumber, row.storedDisc);
    }
}

TEST(Track, RoundTripsByteForByte) {
    // With its optional fields filled, this track fixes the place of each optional key in the
    // text. The slashes in the title and the URL must be written unescaped, and the lower-case
    // ISRC must keep its case.
    Track full(Track::Parts{
        .id = librarySong,
        .title = "Song / Live",
        .artist = "Band",
        .album = "Record",
        .duration = 241.5,
        .artworkURL = url("https://is1-ssl.mzstatic.com/a/240x240bb.jpg"),
        .isrc = "usrc17607839",
        .catalogID = catalogSong,
        .trackNumber = 3,
        .discNumber = 1,
        .creditedArtists =
            std::vector<MusicResource>{{catalogArtist, "Band", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        .libraryArtistCreditsCheckedAt = Date(726753600.25)});
    // An empty credit list is not the same as an absent one: it is written as [] and must come
    // back as an empty list. The unset title, artist and album are written as empty strings, since
    // those keys are required, and the duration 240.0 is written as 240.
    Track emptyCredits(Track::Parts{.id = catalogSong, .duration = 240.0});
    emptyCredits.creditedArtists = std::vector<MusicResource>{};
    // The numbers are assigned after construction to get past the constructor's rule. The text
    // keeps 0 and -2, so reading must store what it finds instead of turning such numbers into
    // absent values.
    Track zeroNumbers(Track::Parts{.id = librarySong, .title = "Song", .artist = "Band", .album = "Record"});
    zeroNumbers.trackNumber = 0;
    zeroNumbers.discNumber = -2;

    struct Row {
        std::string text;
        Track expected;
    };
    // The adjacent raw strings join into one text, so the comma at the end of a piece is part of
    // the JSON.
    const Row rows[] = {
        {minimalTrackText, Track(Track::Parts{.id = librarySong, .title = "Song", .artist = "Band", .album = "Record"})},
        {R"({"id":{"rawValue":"i.J4d5","kind":"song","origin":"library"},"title":"Song / Live","artist":"Band","album":"Record",)"
         R"("duration":241.5,"artworkURL":"https://is1-ssl.mzstatic.com/a/240x240bb.jpg","isrc":"usrc17607839",)"
         R"("catalogID":{"rawValue":"1440857781","kind":"song","origin":"catalog"},"trackNumber":3,"discNumber":1,)"
         R"("creditedArtists":[{"id":{"rawValue":"657515","kind":"artist","origin":"catalog"},"title":"Band","subtitle":""}],)"
         R"("libraryArtistCreditsCheckedAt":726753600.25})",
         full},
        {R"({"id":{"rawValue":"1440857781","kind":"song","origin":"catalog"},"title":"","artist":"","album":"","duration":240,"creditedArtists":[]})",
         emptyCredits},
        {R"({"id":{"rawValue":"i.J4d5","kind":"song","origin":"library"},"title":"Song","artist":"Band","album":"Record","trackNumber":0,"discNumber":-2})",
         zeroNumbers},
    };
    for (const auto& row : rows) expectRoundTrip(row.text, row.expected);
}

// The text gives the keys in another order, sets the optional ones to null and adds two keys a
// track does not have.
TEST(Track, ReadingTreatsNullAsAbsentAndDropsUnknownKeys) {
    const char* text =
        R"({"album":"Record","artist":"Band","title":"Song","id":{"origin":"library","kind":"song","rawValue":"i.J4d5"},)"
        R"("duration":null,"artworkURL":null,"isrc":null,"catalogID":null,"trackNumber":null,"discNumber":null,)"
        R"("creditedArtists":null,"libraryArtistCreditsCheckedAt":null,"genre":"Rock","playCount":4})";
    const Track track = json::decodeText<Track>(text);
    EXPECT_EQ(track, Track(Track::Parts{.id = librarySong, .title = "Song", .artist = "Band", .album = "Record"}));
    // Writing the value again gives the minimal text: the nulls and unknown keys are gone and the
    // usual key order is back. Unknown data therefore does not survive reading and writing.
    EXPECT_EQ(json::encodeText(track), minimalTrackText);
    // A number written with a zero fraction is still a whole number.
    EXPECT_EQ(json::decodeText<Track>(
                  R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"","artist":"","album":"","trackNumber":4.0})")
                  .trackNumber,
              4);
}

// One bad field fails the whole track, even an optional one; it is not quietly read as absent.
TEST(Track, StrictReadingFailsTheWholeValue) {
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    // The kinds separate four faults: a required key that is missing, a required key that is null,
    // a value of the wrong JSON type, and a value of the right type that cannot be used. So a
    // track number of 1.5 is corrupted data, while a disc number of "2" is a type mismatch. Paths
    // join nested keys with dots and name an array element by its position, as in
    // creditedArtists.Index 0.subtitle, and a single bad credit is enough to fail the track.
    const Row rows[] = {
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A"})", Kind::keyNotFound, "album"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":null})", Kind::valueNotFound, "album"},
        {R"({"title":"T","artist":"A","album":"B"})", Kind::keyNotFound, "id"},
        {R"({"id":{"rawValue":"1","kind":"Song","origin":"catalog"},"title":"T","artist":"A","album":"B"})", Kind::dataCorrupted, "id.kind"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":7,"artist":"A","album":"B"})", Kind::typeMismatch, "title"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","duration":"240"})", Kind::typeMismatch, "duration"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","artworkURL":""})", Kind::dataCorrupted, "artworkURL"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","artworkURL":"not a url"})", Kind::dataCorrupted, "artworkURL"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","artworkURL":{}})", Kind::typeMismatch, "artworkURL"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","isrc":12})", Kind::typeMismatch, "isrc"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","catalogID":{"rawValue":"1","kind":"song"}})", Kind::keyNotFound, "catalogID.origin"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","trackNumber":1.5})", Kind::dataCorrupted, "trackNumber"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","discNumber":"2"})", Kind::typeMismatch, "discNumber"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","creditedArtists":{}})", Kind::typeMismatch, "creditedArtists"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","creditedArtists":[{"id":{"rawValue":"2","kind":"artist","origin":"catalog"},"title":"X"}]})",
         Kind::keyNotFound, "creditedArtists.Index 0.subtitle"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","creditedArtists":[{"id":{"rawValue":"2","kind":"artist","origin":"catalog"},"title":"X","subtitle":"","artistSource":"credits"}]})",
         Kind::dataCorrupted, "creditedArtists.Index 0.artistSource"},
        {R"({"id":{"rawValue":"1","kind":"song","origin":"catalog"},"title":"T","artist":"A","album":"B","libraryArtistCreditsCheckedAt":"2024-01-01"})", Kind::typeMismatch, "libraryArtistCreditsCheckedAt"},
    };
    for (const auto& row : rows) expectDecodeFailure<Track>(row.text, row.kind, row.path);
}

// JSON has no form for NaN or infinity, so writing must throw rather than produce text that no
// reader accepts. The constructor takes such a duration without complaint; the error comes at
// encoding.
TEST(Track, WritingANonFiniteDurationFails) {
    for (double duration : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(json::encodeText(Track(Track::Parts{.id = catalogSong, .title = "T", .artist = "A", .album = "B", .duration = duration})), json::EncodingError);
    }
}

TEST(Track, EqualityAndHashingCoverEveryField) {
    // The base carries a catalog ID because a variant below changes it through the optional, which
    // must hold a value.
    const Track base(Track::Parts{.id = librarySong, .title = "Song", .artist = "Band", .album = "Record",
                                  .duration = 200.0, .isrc = "USRC17607839", .catalogID = catalogSong,
                                  .trackNumber = 1, .discNumber = 1, .libraryArtistCreditsCheckedAt = Date(100)});
    // Each copy gets one change. Among them, an empty credit list must differ from an absent one,
    // an ISRC must differ from its lower-case form, and a catalog ID must differ when its origin
    // alone changes.
    std::vector<Track> variants(6, base);
    variants[0].libraryArtistCreditsCheckedAt = Date(101);
    variants[1].libraryArtistCreditsCheckedAt = std::nullopt;
    variants[2].creditedArtists = std::vector<MusicResource>{};
    variants[3].isrc = "usrc17607839";
    variants[4].catalogID->origin = ResourceOrigin::library;
    variants[5].duration = 200.5;
    const std::hash<Track> hash;
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        // Different hashes are not guaranteed for unequal values in general; the check holds for
        // these fixed values and catches a varied field that the hash leaves out.
        EXPECT_NE(hash(variant), hash(base));
    }
    // The other half of the rule, which hashed containers depend on: equal values must have equal
    // hashes, also after a field is assigned the value it already had.
    Track same = base;
    EXPECT_EQ(same, base);
    EXPECT_EQ(hash(same), hash(base));
    same.duration = 200.0;
    EXPECT_EQ(hash(same), hash(base));
}

// Resources are built by position: id, title, subtitle, artwork URL, playlist source, artist
// source, release date. The last four are optional and leave no key in the text when absent.
TEST(MusicResource, RoundTripsByteForByte) {
    const ResourceID libraryPlaylist{"p.ZOAXx", ResourceKind::playlist, ResourceOrigin::library};
    const ResourceID libraryArtist{"r.5fG", ResourceKind::artist, ResourceOrigin::library};
    struct Row {
        const char* text;
        MusicResource expected;
    };
    // The ampersand in the artwork URL must be written as it stands. The last row has a large
    // negative date, which must be written as a plain whole number, with no exponent or fraction.
    const Row rows[] = {
        {R"({"id":{"rawValue":"657515","kind":"artist","origin":"catalog"},"title":"Band","subtitle":""})",
         {catalogArtist, "Band", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        {R"({"id":{"rawValue":"p.ZOAXx","kind":"playlist","origin":"library"},"title":"Mix","subtitle":"Me","artworkURL":"https://example.com/a.jpg?w=320&h=320","playlistSource":"appleMusicAPI"})",
         {libraryPlaylist, "Mix", "Me", url("https://example.com/a.jpg?w=320&h=320"), LibraryPlaylistSource::appleMusicAPI,
          std::nullopt, std::nullopt}},
        {R"({"id":{"rawValue":"r.5fG","kind":"artist","origin":"library"},"title":"Band","subtitle":"","artistSource":"songCredits"})",
         {libraryArtist, "Band", "", std::nullopt, std::nullopt, LibraryArtistSource::songCredits, std::nullopt}},
        {R"({"id":{"rawValue":"1","kind":"album","origin":"catalog"},"title":"Record","subtitle":"Band","releaseDate":-63114076800})",
         {{"1", ResourceKind::album, ResourceOrigin::catalog}, "Record", "Band", std::nullopt, std::nullopt, std::nullopt,
          Date(-63114076800.0)}},
    };
    for (const auto& row : rows) expectRoundTrip(row.text, row.expected);
}

TEST(MusicResource, ReadingDefaultsAndFailures) {
    // A source given as null reads as absent, and the unknown key is ignored; written again, the
    // text holds neither.
    const auto resource = json::decodeText<MusicResource>(
        R"({"id":{"rawValue":"1","kind":"playlist","origin":"catalog"},"title":"T","subtitle":"S","playlistSource":null,"artistSource":null,"extra":true})");
    EXPECT_EQ(resource.playlistSource, std::nullopt);
    EXPECT_EQ(json::encodeText(resource), R"({"id":{"rawValue":"1","kind":"playlist","origin":"catalog"},"title":"T","subtitle":"S"})");

    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    // An unknown source name or kind fails the read instead of falling back to absent, and names
    // are case-sensitive, so AppleMusicAPI is refused where appleMusicAPI is read. The subtitle
    // may be empty but its key must be there.
    const Row rows[] = {
        {R"({"id":{"rawValue":"1","kind":"playlist","origin":"catalog"},"title":"T","subtitle":"S","playlistSource":"library"})", Kind::dataCorrupted, "playlistSource"},
        {R"({"id":{"rawValue":"1","kind":"playlist","origin":"catalog"},"title":"T","subtitle":"S","playlistSource":"AppleMusicAPI"})", Kind::dataCorrupted, "playlistSource"},
        {R"({"id":{"rawValue":"1","kind":"playlist","origin":"catalog"},"title":"T"})", Kind::keyNotFound, "subtitle"},
        {R"({"id":{"rawValue":"1","kind":"playlist","origin":"catalog"},"title":"T","subtitle":"S","releaseDate":"2020"})", Kind::typeMismatch, "releaseDate"},
        {R"({"id":{"rawValue":"1","kind":"curator","origin":"catalog"},"title":"T","subtitle":"S"})", Kind::dataCorrupted, "id.kind"},
    };
    for (const auto& row : rows) expectDecodeFailure<MusicResource>(row.text, row.kind, row.path);
}

TEST(MusicResource, EqualityCoversEveryField) {
    const MusicResource base{catalogArtist, "Band", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    MusicResource withSource = base;
    withSource.playlistSource = LibraryPlaylistSource::appleMusicAPI;
    EXPECT_NE(withSource, base);
    EXPECT_NE(std::hash<MusicResource>{}(withSource), std::hash<MusicResource>{}(base));
    MusicResource withDate = base;
    // A date of zero is a real date and must not compare equal to an absent one.
    withDate.releaseDate = Date(0);
    EXPECT_NE(withDate, base);
    EXPECT_EQ(MusicResource(base), base);
}

}  // namespace
}  // namespace track_test
}  // namespace lorvane
