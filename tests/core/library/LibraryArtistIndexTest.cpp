// Library artists derived from song credits, songs without artist identity, and the per-track
// credits the song rows show.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/library/LibraryArtistCredits.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"

namespace lorvane {
namespace library_artist_index_test {
namespace {

ResourceID artistID(std::string raw, ResourceOrigin origin = ResourceOrigin::catalog) {
    return ResourceID{std::move(raw), ResourceKind::artist, origin};
}

MusicResource credit(std::string raw, std::string title = "Artist", std::optional<std::string> artwork = std::nullopt) {
    MusicResource artist = fixtures::resource(artistID(std::move(raw)), std::move(title));
    if (artwork) artist.artworkURL = URL::make(*artwork);
    return artist;
}

Track credited(std::string id, std::optional<std::vector<MusicResource>> credits) {
    Track track = fixtures::track(fixtures::librarySong(std::move(id)));
    track.creditedArtists = std::move(credits);
    return track;
}

std::vector<std::string> titles(const std::vector<MusicResource>& artists) {
    std::vector<std::string> result;
    for (const auto& artist : artists) result.push_back(artist.id.rawValue + " " + artist.title);
    return result;
}

std::vector<std::string> ids(const std::vector<Track>& tracks) {
    std::vector<std::string> result;
    for (const auto& track : tracks) result.push_back(track.id.rawValue);
    return result;
}

TEST(LibraryArtistIndexTest, EachArtistOnceAtItsFirstCreditWithTheBestCredit) {
    const std::vector<Track> tracks{
        credited("i.1", std::vector{credit("1", "One"), credit("2", "Two")}),
        credited("i.2", std::vector{credit("3", "Three"), credit("1", "One later", "https://is1.mzstatic.com/1.jpg")}),
        credited("i.3", std::vector{credit("1", "One last", "https://is1.mzstatic.com/x.jpg"), credit("2", "Two later")}),
    };
    const auto artists = LibraryArtistIndex::artists(tracks);
    EXPECT_EQ(titles(artists), (std::vector<std::string>{"1 One later", "2 Two later", "3 Three"}));
    for (const auto& artist : artists) EXPECT_EQ(artist.artistSource, LibraryArtistSource::songCredits);
    EXPECT_EQ(artists[0].artworkURL, URL::make("https://is1.mzstatic.com/1.jpg"));
    EXPECT_TRUE(LibraryArtistIndex::artists({}).empty());
}

TEST(LibraryArtistIndexTest, OneBadCreditLeavesTheWholeTrackWithoutArtistIdentity) {
    MusicResource libraryArtist = credit("9");
    libraryArtist.id.origin = ResourceOrigin::library;
    const std::vector<Track> tracks{
        credited("good", std::vector{credit("1")}),
        credited("library-origin", std::vector{credit("1"), libraryArtist}),
        credited("blank-title", std::vector{credit("1"), credit("2", " \n")}),
        credited("spaced-id", std::vector{credit("1 2")}),
        credited("long-id", std::vector{credit(std::string(257, '1'))}),
        credited("empty", std::vector<MusicResource>{}),
        credited("absent", std::nullopt),
        credited("absent", std::nullopt),
    };
    EXPECT_EQ(ids(LibraryArtistIndex::unidentifiedTracks(tracks)),
              (std::vector<std::string>{"library-origin", "blank-title", "spaced-id", "long-id", "empty", "absent",
                                        "absent"}));
    EXPECT_EQ(titles(LibraryArtistIndex::artists(tracks)), (std::vector<std::string>{"1 Artist"}));
    EXPECT_EQ(ids(LibraryArtistIndex::tracks(artistID("1"), tracks)), (std::vector<std::string>{"good"}));
    EXPECT_TRUE(LibraryArtistIndex::tracks(artistID("1", ResourceOrigin::library), tracks).empty());
}

TEST(LibraryArtistCreditsTest, StoredCreditsAnswerFirstWithoutValidityTests) {
    const MusicResource blank = credit("2", "  ");
    const std::vector<Track> tracks{
        credited("i.1", std::vector{credit("1", "Old")}),
        credited("i.1", std::vector{credit("1", "New")}),
        credited("i.2", std::vector{blank}),
        credited("i.3", std::vector<MusicResource>{}),
    };
    const LibraryArtistCredits credits(tracks);
    EXPECT_EQ(titles(*credits.artists(tracks[0])), (std::vector<std::string>{"1 New"}));
    EXPECT_EQ(credits.artists(tracks[2]), std::vector{blank});
    EXPECT_EQ(ids(credits.unidentifiedTracks), (std::vector<std::string>{"i.2", "i.3"}));
    const Track unknown = credited("i.9", std::nullopt);
    EXPECT_EQ(credits.artists(unknown), std::nullopt);
    EXPECT_EQ(credits.artists(credited("i.3", std::vector<MusicResource>{})), std::vector<MusicResource>{});
    EXPECT_TRUE(LibraryArtistCredits().byTrack.empty());
}

TEST(LibraryArtistCreditsTest, CreditsAreEqualWhenEverySongAnswersTheSame) {
    const std::vector<Track> library{credited("i.1", std::vector{credit("1", "One")}), credited("i.2", std::nullopt)};
    // Songs that differ in anything but their credits give equal credits; other credits do not.
    Track retitled = library[0];
    retitled.title = "Retitled";
    struct Case {
        const char* name;
        std::vector<Track> other;
        bool equal;
    } cases[] = {
        {"the same songs", library, true},
        {"a song retitled", {retitled, library[1]}, true},
        {"other credits", {credited("i.1", std::vector{credit("1", "Other")}), library[1]}, false},
        {"a song credited that was not", {library[0], credited("i.2", std::vector{credit("2")})}, false},
        {"a song without credits gone", {library[0]}, false},
    };
    const LibraryArtistCredits credits(library);
    for (const Case& row : cases) EXPECT_EQ(credits == LibraryArtistCredits(row.other), row.equal) << row.name;
}

}  // namespace
}  // namespace library_artist_index_test
}  // namespace lorvane
