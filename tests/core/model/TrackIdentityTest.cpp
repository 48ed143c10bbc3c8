// Recording identity: the catalog-identifier and ISRC rules pinned by tables, the same-recording
// test, and enrichment of tracks from other copies with the same id.
#include <gtest/gtest.h>

#include <string>

#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {
namespace track_identity_test {
namespace {

// The braces fill ResourceID by position, so the order of text, kind and origin here has to follow
// the order of its fields.
ResourceID id(std::string raw, ResourceKind kind, ResourceOrigin origin) { return {std::move(raw), kind, origin}; }
ResourceID catalogSongID(std::string raw) { return id(std::move(raw), ResourceKind::song, ResourceOrigin::catalog); }
ResourceID librarySongID(std::string raw) { return id(std::move(raw), ResourceKind::song, ResourceOrigin::library); }

// Title, artist and album are the same for each track made here, so two such tracks differ only in
// their identity facts unless a test changes more.
Track track(ResourceID trackID, std::optional<ResourceID> catalogID = std::nullopt,
            std::optional<std::string> isrc = std::nullopt) {
    return Track(Track::Parts{.id = std::move(trackID), .title = "Title", .artist = "Artist", .album = "Album",
                              .isrc = std::move(isrc), .catalogID = std::move(catalogID)});
}

// The code is trimmed and upper-cased, and what is left must be exactly two ASCII letters, three
// ASCII letters or digits and seven digits. For example "US1231234567" reads as US, 123, 1234567
// and passes. Anything else gives an absent result, as does absent input.
TEST(TrackIdentity, NormalizedISRC) {
    struct Row {
        std::optional<std::string> input;
        std::optional<std::string> expected;
    };
    // Blanks go from the ends only, the ideographic space U+3000 included; a space or zero-width
    // space inside the code rejects it. Hyphens are not removed either, so the printed form
    // "US-RC1-76-07839" fails. The rows with one character too few or too many and those with a
    // letter or digit in the wrong place hold the pattern from each side.
    const Row rows[] = {
        {" usrc17607839 ", "USRC17607839"},
        {"USRC17607839", "USRC17607839"},
        {"usRC17607839", "USRC17607839"},
        {"\n\tgbAYE0601498\u3000", "GBAYE0601498"},
        {"US1231234567", "US1231234567"},
        {"US-RC1-76-07839", std::nullopt},
        {"USRC1760783", std::nullopt},
        {"USRC176078399", std::nullopt},
        {"U1RC17607839", std::nullopt},
        {"USRC1760783X", std::nullopt},
        {"USRC 7607839", std::nullopt},
        {"1SRC17607839", std::nullopt},
        {"USR_17607839", std::nullopt},
        {"ÜSRC17607839", std::nullopt},
        {"US\u200BRC17607839", std::nullopt},
        // Full case mapping: the ligature "ﬁ" upper-cases to the two letters "FI".
        {"\uFB01RC17607839", "FIRC17607839"},
        // Twelve bytes that are not all ASCII letters and digits still go through the full
        // mapping: "ß" (two bytes) upper-cases to "SS".
        {"\u00DFRC17607839", "SSRC17607839"},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        // The input is streamed with a placeholder for the absent row, since the row has no name
        // of its own to report.
        EXPECT_EQ(TrackIdentity::normalizedISRC(row.input), row.expected) << row.input.value_or("<absent>");
    }
}

TEST(TrackIdentity, CatalogSongIdentifier) {
    // These two texts sit on either side of the length limit: 256 characters are accepted, while
    // 255 plus 2 makes 257 and is refused. Their characters are all allowed ones, so only the
    // length can decide.
    const std::string longest(256, '7');
    const std::string tooLong = std::string(255, 'a') + "b7";
    struct Row {
        const char* name;
        Track input;
        std::optional<ResourceID> expected;
    };
    // The kind and origin of the track choose which id is looked at: a catalog song answers with
    // its own, a library song with its catalogID, and an album with none even when it carries a
    // catalog song. The chosen id must be a catalog song whose text is 1 to 256 ASCII letters,
    // digits, dots or hyphens. Nothing is trimmed, so a trailing line break is enough to refuse
    // it.
    const Row rows[] = {
        {"catalog song", track(catalogSongID("1440857781")), catalogSongID("1440857781")},
        {"256 characters", track(catalogSongID(longest)), catalogSongID(longest)},
        {"257 characters", track(catalogSongID(tooLong)), std::nullopt},
        {"letters, digits, dot and hyphen", track(catalogSongID("a.B-9")), catalogSongID("a.B-9")},
        {"underscore", track(catalogSongID("14408_57781")), std::nullopt},
        {"space", track(catalogSongID("1440 857781")), std::nullopt},
        {"line break", track(catalogSongID("1440857781\n")), std::nullopt},
        {"non-ASCII letter", track(catalogSongID("ü1")), std::nullopt},
        {"combining mark on an ASCII letter", track(catalogSongID("a\u0301")), std::nullopt},
        {"empty", track(catalogSongID("")), std::nullopt},
        {"library song with catalog song", track(librarySongID("i.1"), catalogSongID("99")), catalogSongID("99")},
        {"library song with catalog album",
         track(librarySongID("i.1"), id("99", ResourceKind::album, ResourceOrigin::catalog)), std::nullopt},
        {"library song with library song", track(librarySongID("i.1"), librarySongID("99")), std::nullopt},
        {"library song without catalog id", track(librarySongID("i.1")), std::nullopt},
        {"library song with bad catalog text", track(librarySongID("i.1"), catalogSongID("9 9")), std::nullopt},
        {"album carrying a catalog song",
         track(id("1", ResourceKind::album, ResourceOrigin::catalog), catalogSongID("99")), std::nullopt},
        {"library album carrying a catalog song",
         track(id("1", ResourceKind::album, ResourceOrigin::library), catalogSongID("99")), std::nullopt},
        {"catalog song ignores its catalog id", track(catalogSongID("1"), catalogSongID("2")), catalogSongID("1")},
    };
    // The qualified name matters: the unqualified catalogSongID is this file's helper that builds
    // an id, while this one is the function under test.
    for (const auto& row : rows) EXPECT_EQ(TrackIdentity::catalogSongID(row.input), row.expected) << row.name;
}

// Any one link is enough: the same full id, the same catalog song, or the same valid ISRC between
// two songs. A difference in one of them does not veto the others, so two catalog songs with
// different ids and one ISRC are the same recording.
TEST(TrackIdentity, IsSameRecording) {
    // The stations carry a valid ISRC, so the refusals below come from their kind and not from the
    // code. One station against another and a station against a song are both refused.
    const auto stationA = track(id("ra.1", ResourceKind::station, ResourceOrigin::catalog), std::nullopt, "USRC17607839");
    const auto stationB = track(id("ra.2", ResourceKind::station, ResourceOrigin::catalog), std::nullopt, "USRC17607839");
    struct Row {
        const char* name;
        Track a, b;
        bool expected;
    };
    // ISRCs are compared in normalised form: " usrc17607839" equals "USRC17607839", while two
    // identical but malformed codes prove nothing. Raw id text alone proves nothing either, since
    // library song 1 and catalog song 1 differ in origin.
    const Row rows[] = {
        {"same id", track(librarySongID("i.1"), std::nullopt, "x"), track(librarySongID("i.1")), true},
        {"same raw text, other origin", track(librarySongID("1")), track(catalogSongID("1")), false},
        {"library song and its catalog song", track(librarySongID("i.1"), catalogSongID("X")), track(catalogSongID("X")), true},
        {"two library copies of one catalog song", track(librarySongID("i.1"), catalogSongID("X")),
         track(librarySongID("i.2"), catalogSongID("X")), true},
        {"equal ISRCs across origins", track(librarySongID("i.1"), std::nullopt, " usrc17607839"),
         track(catalogSongID("5"), std::nullopt, "USRC17607839"), true},
        {"equal ISRCs on stations", stationA, stationB, false},
        {"song and station with one ISRC", track(catalogSongID("5"), std::nullopt, "USRC17607839"), stationA, false},
        {"equal invalid ISRCs", track(catalogSongID("1"), std::nullopt, "US-RC1-76-07839"),
         track(catalogSongID("2"), std::nullopt, "US-RC1-76-07839"), false},
        {"different catalog ids, same ISRC", track(catalogSongID("1"), std::nullopt, "USRC17607839"),
         track(catalogSongID("2"), std::nullopt, "USRC17607839"), true},
        {"nothing shared", track(catalogSongID("1")), track(catalogSongID("2")), false},
        {"no catalog ids on either", track(librarySongID("i.1")), track(librarySongID("i.2")), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(TrackIdentity::isSameRecording(row.a, row.b), row.expected) << row.name;
        // The relation has to be symmetric, so each row is asked both ways round. That matters for
        // mixed pairs, where one side offers its own id and the other its catalogID.
        EXPECT_EQ(TrackIdentity::isSameRecording(row.b, row.a), row.expected) << row.name << " (swapped)";
    }
}

TEST(TrackIdentity, EnrichedFillsMissingIdentityFromTheSourceOfTheSameID) {
    const MusicResource artist{id("657515", ResourceKind::artist, ResourceOrigin::catalog), "Band", "", {}, {}, {}, {}};
    const MusicResource otherArtist{id("1", ResourceKind::artist, ResourceOrigin::catalog), "Other", "", {}, {}, {}, {}};

    // The source's ISRC is in lower case on purpose: the track that receives it must get the
    // upper-case form, not the text as stored.
    Track source = track(librarySongID("i.1"), catalogSongID("X"), "usrc17607839");
    source.creditedArtists = std::vector<MusicResource>{artist};
    source.libraryArtistCreditsCheckedAt = Date(500);
    // The title is made to differ so that the comparison below fails if more than the identity
    // facts and artist credits were copied over.
    source.title = "Source title";

    Track bare = track(librarySongID("i.1"));
    Track expected = bare;
    expected.isrc = "USRC17607839";
    expected.catalogID = catalogSongID("X");
    expected.creditedArtists = std::vector<MusicResource>{artist};
    expected.libraryArtistCreditsCheckedAt = Date(500);
    EXPECT_EQ(TrackIdentity::enriched({bare}, {source}), std::vector<Track>{expected});

    // Its own valid metadata wins, a present empty credit list included.
    Track own = track(librarySongID("i.1"), catalogSongID("Y"), " gbaye0601498 ");
    // An empty list that is present differs from an absent one: it counts as an answer, so the
    // source's artist does not replace it. The check date beside it stays at Date(1) as well.
    own.creditedArtists = std::vector<MusicResource>{};
    own.libraryArtistCreditsCheckedAt = Date(1);
    Track ownExpected = own;
    // Winning over the source does not mean staying untouched: the track's own code is still
    // trimmed and upper-cased.
    ownExpected.isrc = "GBAYE0601498";
    EXPECT_EQ(TrackIdentity::enriched({own}, {source}), std::vector<Track>{ownExpected});

    // An invalid ISRC and a catalog id that names no catalog song give way to the source's.
    Track invalid = track(librarySongID("i.1"), id("Y", ResourceKind::album, ResourceOrigin::catalog), "US-RC1-76-07839");
    // The album id Y and the hyphenated code are treated as if they were absent, so the result is
    // the same as for the bare track, credits included.
    Track invalidExpected = expected;
    EXPECT_EQ(TrackIdentity::enriched({invalid}, {source}), std::vector<Track>{invalidExpected});
}

// Without a source of the same id a track is not even cleaned: the malformed ISRC and the album in
// catalogID both stay. An empty source list behaves the same way, and no tracks give no tracks.
TEST(TrackIdentity, EnrichedLeavesTracksWithoutASourceUnchanged) {
    const Track invalid = track(librarySongID("i.1"), id("Y", ResourceKind::album, ResourceOrigin::catalog), "usrc 1760");
    const Track source = track(librarySongID("i.2"), catalogSongID("X"), "usrc17607839");
    EXPECT_EQ(TrackIdentity::enriched({invalid}, {source}), std::vector<Track>{invalid});
    EXPECT_EQ(TrackIdentity::enriched({invalid}, {}), std::vector<Track>{invalid});
    EXPECT_EQ(TrackIdentity::enriched({}, {source}), std::vector<Track>{});
}

TEST(TrackIdentity, EnrichedOnASourceNormalisesOrDropsItsOwnIdentity) {
    // A catalog song gains its own id as catalogID; a non-song loses its catalogID; an invalid
    // ISRC with no valid one in the source is dropped.
    const Track catalogSong = track(catalogSongID("5"), std::nullopt, "bad");
    Track catalogExpected = catalogSong;
    catalogExpected.catalogID = catalogSongID("5");
    catalogExpected.isrc = std::nullopt;

    const auto albumID = id("7", ResourceKind::album, ResourceOrigin::catalog);
    // The album carries the very id of the song above. It must still lose it, because only a song
    // may name a catalog song.
    const Track album = track(albumID, catalogSongID("5"));
    Track albumExpected = album;
    albumExpected.catalogID = std::nullopt;

    // Passing the list as its own source gives each track a match for its id, and that match is
    // what sets off the cleaning. The test before this one shows the same kind of bad data left
    // alone when there is no match.
    EXPECT_EQ(TrackIdentity::enriched({catalogSong, album}, {catalogSong, album}),
              (std::vector<Track>{catalogExpected, albumExpected}));
}

TEST(TrackIdentity, EnrichedFoldsSourcesOfOneIDIntoTheFirst) {
    const MusicResource artist{id("657515", ResourceKind::artist, ResourceOrigin::catalog), "Band", "", {}, {}, {}, {}};
    // The first source has neither an ISRC nor a catalog id, so later sources of the same id may
    // fill those two. The second supplies both, and the valid facts of the third then come too
    // late.
    Track first = track(librarySongID("i.1"));
    first.libraryArtistCreditsCheckedAt = Date(10);
    Track second = track(librarySongID("i.1"), catalogSongID("X"), "usrc17607839");
    // These credits must not reach the target, although the first source has none of its own.
    second.creditedArtists = std::vector<MusicResource>{artist};
    second.libraryArtistCreditsCheckedAt = Date(20);
    Track third = track(librarySongID("i.1"), catalogSongID("Z"), "GBAYE0601498");

    const Track target = track(librarySongID("i.1"));
    Track expected = target;
    expected.isrc = "USRC17607839";
    expected.catalogID = catalogSongID("X");
    // Credits and their date come from the first source only.
    expected.libraryArtistCreditsCheckedAt = Date(10);
    // The target is listed twice to show that each track is enriched on its own: the sources are
    // folded by id, the targets are not, and the result keeps both.
    EXPECT_EQ(TrackIdentity::enriched({target, target}, {first, second, third}), (std::vector<Track>{expected, expected}));
}

}  // namespace
}  // namespace track_identity_test
}  // namespace lorvane
