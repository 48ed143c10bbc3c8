// The demo catalog: its size and shape, its determinism, the web pages it serves, and the web
// form's choices where the item requests have no web twin.
#include <set>

#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "Platform/music/DemoWebPages.h"

namespace lorvane::testing {
namespace demo_catalog_test {
namespace {

using platform::DemoCatalog;
using platform::MusicPropertySource;
using platform::MusicRelationship;

// Most of these are lower bounds, so the demo may grow freely. The number of Apple curators and of
// recently played items is exact and has to be changed together with the data.
TEST(DemoCatalogTest, EveryReadFamilyHasWork) {
    const DemoCatalog demo;
    EXPECT_GE(demo.artists.size(), 12u);
    std::size_t mostFullAlbums = 0;
    for (const auto& artist : demo.artists) {
        std::size_t full = 0;
        // Adds one for each full album. The lookup is dereferenced unchecked, so every album id an
        // artist lists must exist in the catalog. One artist with more than 25 full albums is
        // enough.
        for (const auto& id : artist.albumIDs) full += demo.album(id)->kind == DemoCatalog::AlbumKind::full;
        mostFullAlbums = std::max(mostFullAlbums, full);
    }
    EXPECT_GT(mostFullAlbums, 25u);
    EXPECT_TRUE(std::any_of(demo.artists.begin(), demo.artists.end(), [](const auto& a) { return !a.hasStation; }));
    EXPECT_TRUE(std::any_of(demo.artists.begin(), demo.artists.end(), [](const auto& a) { return !a.hasArtwork; }));

    EXPECT_GE(demo.albums.size(), 40u);
    std::size_t longest = 0;
    bool videos = false;
    for (const auto& album : demo.albums) {
        longest = std::max(longest, album.trackIDs.size());
        // Once a video has been found the lookup is no longer made, so this line checks that there
        // is a video, not that every track id resolves.
        for (const auto& id : album.trackIDs) videos = videos || demo.song(id)->isMusicVideo;
    }
    EXPECT_GT(longest, 100u);
    EXPECT_TRUE(videos);

    EXPECT_GE(demo.songs.size(), 300u);
    std::set<std::string> isrcs;
    std::size_t withoutDuration = 0, withoutAlbum = 0;
    for (const auto& song : demo.songs) {
        isrcs.insert(song.isrc);
        EXPECT_GE(song.trackNumber, 1);
        withoutDuration += !song.durationMillis;
        withoutAlbum += !song.albumName;
    }
    // A set drops repeats, so equal sizes mean that no two songs share an ISRC.
    EXPECT_EQ(isrcs.size(), demo.songs.size());
    EXPECT_GT(withoutDuration, 0u);
    EXPECT_GT(withoutAlbum, 0u);

    std::size_t longestPlaylist = 0;
    for (const auto& playlist : demo.playlists) {
        longestPlaylist = std::max(longestPlaylist, playlist.songIDs.size());
        EXPECT_FALSE(playlist.curatorName.empty());
    }
    EXPECT_GT(longestPlaylist, 230u);
    EXPECT_TRUE(std::any_of(demo.stations.begin(), demo.stations.end(), [](const auto& s) { return s.isLive; }));
    EXPECT_GT(demo.genres.size(), 25u);
    EXPECT_FALSE(demo.stationGenres.empty());
    for (const char* id : {"1558721971", "1697371065", "1697427390", "1441811365"}) {
        // Stops the test when the curator is missing, before the next line dereferences the
        // lookup.
        ASSERT_TRUE(demo.curator(id)) << id;
        EXPECT_FALSE(demo.curator(id)->playlistIDs.empty());
    }
    EXPECT_EQ(std::count_if(demo.curators.begin(), demo.curators.end(), [](const auto& c) { return c.isApple; }), 39);

    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test: "i.000001" gives 0, and an id with "i." further in gives npos.
    for (const auto& song : demo.librarySongs) EXPECT_EQ(song.id.rfind("i.", 0), 0u);
    for (const auto& playlist : demo.libraryPlaylists) EXPECT_EQ(playlist.id.rfind("p.", 0), 0u);
    EXPECT_TRUE(std::any_of(demo.librarySongs.begin(), demo.librarySongs.end(), [](const auto& s) { return !s.catalogID; }));
    EXPECT_TRUE(std::any_of(demo.libraryArtists.begin(), demo.libraryArtists.end(), [](const auto& a) { return a.inFavorites; }));
    EXPECT_EQ(demo.recentlyPlayed.size(), 10u);
}

TEST(DemoCatalogTest, TheSameSeedGivesTheSamePagesAndAnotherSeedOtherNames) {
    DemoCatalog first;
    DemoCatalog second;
    DemoCatalog other(7);
    platform::DemoWebPages a(first), b(second), c(other);
    const platform::MusicAPIRoot root;
    for (const std::string path : {"/v1/catalog/us/search?term=a&types=songs,albums,artists&limit=25",
                                   "/v1/me/library/songs?limit=100&include=catalog", "/v1/me/recent/played",
                                   "/v1/catalog/us/station-genres?limit=25"}) {
        const URL url = *root.resolve(path);
        // Whole bodies are compared, so the order of items and of fields has to repeat as well as
        // the values.
        EXPECT_EQ(a.answer("GET", url, std::nullopt).body, b.answer("GET", url, std::nullopt).body) << path;
    }
    EXPECT_NE(first.artists[0].name, other.artists[0].name);
}

// A grown library's lists, walked by their "next" references: every item once, in the library's
// order, each page no longer than asked, with the whole list's total on every library page.
TEST(DemoCatalogTest, AGrownLibrarysPagesWalkTheWholeListWithItsTotal) {
    DemoCatalog demo;
    // The argument is the size of the whole library, not the number of songs added: the totals
    // checked below are 1234.
    demo.growLibrary(1234);
    platform::DemoWebPages pages(demo);
    const platform::MusicAPIRoot root;
    const auto idsOf = [](const auto& records) {
        std::vector<std::string> ids;
        for (const auto& record : records) ids.push_back(record.id);
        return ids;
    };
    // hasTotal is false for a playlist's tracks, whose pages are not checked for a total.
    struct Case {
        std::string path;
        std::vector<std::string> expected;
        bool hasTotal;
    };
    // The library's songs are numbered in order, the grown ones after the library's own.
    std::vector<std::string> grownIDs;
    for (std::size_t n = 1; n <= 1234; ++n) {
        const std::string number = std::to_string(n);
        // Pads the number with zeros to six digits: 7 becomes "i.000007" and 1234 becomes
        // "i.001234".
        grownIDs.push_back("i." + std::string(6 - number.size(), '0') + number);
    }
    const auto& playlist = demo.libraryPlaylists.front();
    const std::vector<Case> cases{
        {"/v1/me/library/songs?limit=100&include=catalog", grownIDs, true},
        {"/v1/me/library/albums?limit=3", idsOf(demo.libraryAlbums), true},
        {"/v1/me/library/artists?limit=2&extend=inFavorites", idsOf(demo.libraryArtists), true},
        {"/v1/me/library/playlists?limit=3&include=tracks", idsOf(demo.libraryPlaylists), true},
        {"/v1/me/library/playlists/" + playlist.id + "/tracks?limit=40", playlist.songIDs, false},
    };
    for (const auto& [path, expected, hasTotal] : cases) {
        std::vector<std::string> ids;
        std::optional<std::string> next = path;
        std::size_t turns = 0;
        // Stops after 99 pages, so a next reference that leads back to an earlier page ends in a
        // failed comparison instead of an endless loop. The longest walk here, 1234 songs by 100,
        // takes 13 pages.
        while (next && ++turns < 100) {
            const auto answer = pages.answer("GET", *root.resolve(*next), std::nullopt);
            ASSERT_EQ(answer.status, 200) << *next;
            const json::Json page = json::parse(answer.body);
            EXPECT_LE(page.at("data").size(), std::size_t(100)) << *next;
            // Collected in the order served, so the one comparison after the walk catches a gap, a
            // repeat or a wrong order at a page's edge.
            for (const auto& item : page.at("data")) ids.push_back(item.at("id").get<std::string>());
            if (hasTotal) {
                EXPECT_EQ(page.at("meta").at("total").get<std::size_t>(), expected.size()) << *next;
            }
            next = json::optional<std::string>(page, "next");
        }
        EXPECT_EQ(ids, expected) << path;
    }
    // Past the end: an empty page, still with the total, and no next reference.
    const json::Json beyond = json::parse(pages.answer("GET", *root.resolve("/v1/me/library/songs?offset=5000"), std::nullopt).body);
    EXPECT_TRUE(beyond.at("data").empty());
    EXPECT_EQ(beyond.at("meta").at("total").get<std::size_t>(), 1234u);
    EXPECT_FALSE(beyond.contains("next"));
}

// A grown song is a saved copy of the catalog's songs taken in turn (music videos left out), the
// same whether it is reached by its position or by its id; ids the library does not hold are
// not found, however close to one they are written.
TEST(DemoCatalogTest, AGrownSongIsTheSameByPositionAndByIdAndCopiesTheCatalogInTurn) {
    DemoCatalog demo;
    // Read before growing, since both the new total and the position of the first grown song are
    // worked out from it.
    const std::size_t own = demo.librarySongs.size();
    demo.growLibrary(own + 2000);
    ASSERT_EQ(demo.librarySongCount(), own + 2000);
    // Pointers into demo.songs, valid as long as that list is not changed. Leaving the videos out
    // here has to match what the library does, or each source after the first video would be off
    // by one.
    std::vector<const DemoCatalog::SongRecord*> sources;
    for (const auto& song : demo.songs) {
        if (!song.isMusicVideo) sources.push_back(&song);
    }
    // The first and last of the library's own songs, the first grown one, the one a full round
    // later, and the last. At own + sources.size() the remainder is 0 again, so that song copies
    // the first source a second time.
    for (const std::size_t position : {std::size_t(0), own - 1, own, own + sources.size(), own + 1999}) {
        const DemoCatalog::LibrarySongRecord record = demo.librarySongAt(position);
        const auto byID = demo.librarySong(record.id);
        ASSERT_TRUE(byID) << record.id;
        EXPECT_EQ(byID->title, record.title) << record.id;
        EXPECT_EQ(byID->catalogID, record.catalogID) << record.id;
        // The library's own songs are not copies taken in turn, so for them only the two lookups
        // are compared.
        if (position < own) continue;
        const DemoCatalog::SongRecord& source = *sources[(position - own) % sources.size()];
        EXPECT_EQ(record.catalogID, source.id) << position;
        EXPECT_EQ(record.title, source.title) << position;
        EXPECT_EQ(record.libraryAlbumID, demo.libraryAlbums.front().id) << position;
    }
    const std::string last = demo.librarySongAt(own + 1999).id;
    // Ids count from 1 and positions from 0, so the last position, own + 1999, has number own +
    // 2000 and the next number is the first not held. Were own 40, the last id would be "i.002040"
    // and this one "i.002041".
    const std::string past = "i." + std::to_string(own + 2001).insert(0, 6 - std::to_string(own + 2001).size(), '0');
    // After the number past the end come a zero too many, a zero too few, a letter among the
    // digits, no digits, number zero and another prefix. From "i.002040" these give "i.0002040"
    // and "i.02040", which read as the same number, so a lookup that only parsed the digits would
    // wrongly find them.
    for (const std::string& id : {past, "i.0" + last.substr(2), "i." + last.substr(3), std::string("i.00x100"),
                                  std::string("i."), std::string("i.000000"), "l." + last.substr(2)}) {
        EXPECT_FALSE(demo.librarySong(id)) << id;
    }
}

// Test bodies derive from this class and so reach demo, music, run and start directly. Each test
// gets its own instance, so ratings set in one do not carry over to another.
class DemoPagesTest : public ::testing::Test, public CatalogFixture {};

TEST_F(DemoPagesTest, UnknownPathsAre404AndUnknownIdsAnEmptyList) {
    platform::DemoMusicDataClient pages(demo);
    const platform::MusicAPIRoot root;
    for (const std::string path : {"/v1/catalog/us/nothing", "/v1/me/library/songs/i.none", "/v2/anything",
                                   "/v1/catalog/de/songs?ids=1"}) {
        auto handle = start([&pages, url = *root.resolve(path)]() -> async::Task<platform::MusicDataResponse> {
            co_return co_await pages.response(platform::MusicDataRequest(url));
        });
        // The task has to be finished before failureOf reads it. The manual executor runs nothing
        // until told to.
        executor.runUntilIdle();
        EXPECT_EQ(failureOf(handle), "refused 404") << path;
    }
    const auto songs = run([this]() -> async::Task<std::size_t> {
        // The unknown id is dropped without an error while the known one is still answered, hence
        // a size of 1.
        std::vector<std::string> ids{"nope", demo.songs[1].id};
        co_return (co_await music.catalogSongs(std::move(ids), {})).size();
    });
    EXPECT_EQ(songs, 1u);
}

// Search batches follow the answer's next reference, also for a term that needs encoding.
TEST_F(DemoPagesTest, SearchBatchesFollowTheNextReference) {
    const auto pages = run([this]() -> async::Task<std::vector<std::string>> {
        std::vector<platform::MusicCatalogSearchType> types{platform::MusicCatalogSearchType::songs};
        auto response = co_await music.searchCatalog("e", std::move(types), 5, 0);
        std::vector<std::string> ids;
        for (const auto& song : response.songs) ids.push_back(song.id);
        auto next = co_await response.songs.nextBatch(5);
        for (const auto& song : *next) ids.push_back(song.id);
        // A new list, since the first one was moved into the earlier search.
        std::vector<platform::MusicCatalogSearchType> again{platform::MusicCatalogSearchType::songs};
        auto spaced = co_await music.searchCatalog("night ", std::move(again), 1, 0);
        if (spaced.songs.hasNextBatch()) {
            auto more = co_await spaced.songs.nextBatch(1);
            ids.push_back(std::to_string(more->size()));
        }
        co_return ids;
    });
    // Five ids, five more from the next batch, and the size of the spaced term's second batch as
    // text. If that term had no second batch there would be only 10 items, so the condition above
    // cannot quietly skip the check.
    ASSERT_EQ(pages.size(), 11u);
    // Ten different ids among the first ten: the second batch goes on from the first rather than
    // repeating it.
    EXPECT_EQ(std::set<std::string>(pages.begin(), pages.begin() + 10).size(), 10u);
    EXPECT_EQ(pages.back(), "1");
}

TEST_F(DemoPagesTest, RatingsAreKeptUntilDeleted) {
    platform::DemoMusicDataClient pages(demo);
    const platform::MusicAPIRoot root;
    // "DISLIKE" is a name local to this helper: it is sent as a PUT with value -1, while "PUT"
    // sends 1. A refused request throws instead of returning a status, so a failed task is
    // reported here as 404.
    const auto send = [&](std::string method) {
        platform::MusicDataRequest request(*root.resolve("/v1/me/ratings/songs/" + demo.songs[0].id));
        request.method = method;
        if (method == "PUT") request.setJSONBody(R"({"type":"rating","attributes":{"value":1}})");
        if (method == "DISLIKE") {
            request.method = "PUT";
            request.setJSONBody(R"({"type":"rating","attributes":{"value":-1}})");
        }
        auto handle = start([&pages, request]() -> async::Task<int> { co_return (co_await pages.response(request)).status; });
        executor.runUntilIdle();
        return failureOf(handle) == "none" ? handle.get() : 404;
    };
    // The order matters: the first GET must come before any rating is set, the PUT after the
    // dislike shows that a rating is replaced, and the last GET shows that the deletion took
    // effect.
    EXPECT_EQ(send("GET"), 404);
    EXPECT_EQ(send("DISLIKE"), 200);
    EXPECT_EQ(demo.ratings.at("songs/" + demo.songs[0].id), -1);
    EXPECT_EQ(send("PUT"), 200);
    EXPECT_EQ(send("GET"), 200);
    EXPECT_EQ(demo.ratings.at("songs/" + demo.songs[0].id), 1);
    EXPECT_EQ(send("DELETE"), 204);
    EXPECT_EQ(send("GET"), 404);
}

// A library song with a catalog twin loads its relationships from the catalog; one without keeps
// them absent. The songs of a library artist are the tracks of its library albums.
TEST_F(DemoPagesTest, WebFormChoicesWhereTheRequestsHaveNoWebTwin) {
    // The test relies on the order of the library's songs: the first has a catalog twin and the
    // last has none. The two assertions stop it if the demo's data no longer keeps to that.
    const auto& twin = demo.librarySongs.front();
    const auto& upload = demo.librarySongs.back();
    ASSERT_TRUE(twin.catalogID);
    ASSERT_FALSE(upload.catalogID);
    const auto relationshipsOf = [this](std::string id) {
        return run([this, id]() -> async::Task<std::string> {
            auto songs = co_await music.librarySongs(id, std::nullopt);
            platform::MusicRelationships properties{MusicRelationship::artists, MusicRelationship::albums};
            const platform::Song song = co_await music.with(songs.items().at(0), std::move(properties), MusicPropertySource::catalog);
            // An absent relationship and an empty one read differently: " no artists" against "
            // artists 0". The song without a twin has to give the first.
            co_return song.id + (song.artists ? " artists " + std::to_string(song.artists->size()) : " no artists") +
                (song.albums ? " albums " + std::to_string(song.albums->size()) : " no albums");
        });
    };
    EXPECT_EQ(relationshipsOf(twin.id), twin.id + " artists 1 albums 1");
    EXPECT_EQ(relationshipsOf(upload.id), upload.id + " no artists no albums");

    const auto& artist = demo.libraryArtists.front();
    const std::vector<std::string> songs = run([this, id = artist.id]() -> async::Task<std::vector<std::string>> {
        auto artists = co_await music.libraryArtists(id, std::nullopt);
        auto collection = co_await music.librarySongsOfArtist(artists.items().at(0), 100);
        std::vector<std::string> ids;
        for (;;) {
            for (const auto& song : collection) ids.push_back(song.id);
            // Asked before nextBatch, whose result is dereferenced without a check. Each new batch
            // replaces the collection, so the loop reads it and then asks it in turn whether more
            // follow.
            if (!collection.hasNextBatch()) break;
            auto next = co_await collection.nextBatch(100);
            collection = std::move(*next);
        }
        co_return ids;
    });
    std::vector<std::string> expected;
    // Built from the raw records, album by album and in each album's own song order, so the
    // service has to keep that order across batches.
    for (const auto& albumID : artist.albumIDs) {
        for (const auto& songID : demo.libraryAlbum(albumID)->songIDs) expected.push_back(songID);
    }
    EXPECT_EQ(songs, expected);
}

// The demo draws a cover from its address, so a saved album, its songs, the catalog album and the
// catalog's songs of it must all name one address; an upload keeps one of its own album's.
TEST_F(DemoPagesTest, OneAlbumHasOneCoverAddressWhereverItsArtworkIsRead) {
    const auto& saved = demo.libraryAlbums.front();
    const auto& uploads = demo.libraryAlbums.back();
    ASSERT_TRUE(saved.catalogID);
    ASSERT_FALSE(uploads.catalogID);
    const std::string catalogAlbum = *saved.catalogID;
    // The twin of the album's last song, while the saved song read below is the first, so the
    // shared address is checked on two different tracks.
    const std::string catalogSong = *demo.librarySong(saved.songIDs.back())->catalogID;
    const auto addresses = run([this, savedID = saved.id, savedSong = saved.songIDs.front(), catalogAlbum, catalogSong,
                                uploadsID = uploads.id, upload = uploads.songIDs.front()]() -> async::Task<std::vector<std::string>> {
        // Filled in a fixed order that the checks rely on: 0 the saved album, 1 its song, 2 the
        // catalog album, 3 the catalog song, 4 the uploads album, 5 its song.
        std::vector<std::optional<platform::Artwork>> found;
        found.push_back((co_await music.libraryAlbums(savedID, std::nullopt)).items().at(0).artwork);
        found.push_back((co_await music.librarySongs(savedSong, std::nullopt)).items().at(0).artwork);
        std::vector<std::string> albumIDs{catalogAlbum};
        found.push_back((co_await music.catalogAlbums(std::move(albumIDs), {})).items().at(0).artwork);
        std::vector<std::string> songIDs{catalogSong};
        found.push_back((co_await music.catalogSongs(std::move(songIDs), {})).items().at(0).artwork);
        found.push_back((co_await music.libraryAlbums(uploadsID, std::nullopt)).items().at(0).artwork);
        found.push_back((co_await music.librarySongs(upload, std::nullopt)).items().at(0).artwork);
        std::vector<std::string> templates;
        for (const auto& artwork : found) templates.push_back(artwork ? artwork->urlTemplate : std::string("none"));
        co_return templates;
    });
    ASSERT_EQ(addresses.size(), 6u);
    for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(addresses[k], addresses[0]) << k;
    EXPECT_EQ(addresses[5], addresses[4]);
    // This also rules out the case where no artwork is found at all: every entry would then be
    // "none", the equalities above would hold, and this check would fail.
    EXPECT_NE(addresses[4], addresses[0]);
}

// Release dates: a full day is midnight UTC of that day; a bare year or another form is none.
TEST_F(DemoPagesTest, ReleaseDatesOfAFullDayAreMidnightUTC) {
    // Answers each request with the same body and status 200, whatever was asked, so the date text
    // reaches the service's parsing exactly as written.
    struct Fixed final : platform::MusicDataClient {
        std::string body;
        platform::MusicAPIRoot root;
        const platform::MusicAPIRoot& apiRoot() const override { return root; }
        async::Task<platform::MusicDataResponse> response(platform::MusicDataRequest) override {
            co_return platform::MusicDataResponse{body, 200, {}};
        }
    };
    // Seconds count from midnight UTC on 1 January 2001, so the next day is 86400 and 1 January
    // 1970 is negative. "2001-13-01" has the right form but no such month, and gives none too.
    const std::vector<std::pair<std::string, std::optional<double>>> cases{
        {"2001-01-02", 86400.0},
        {"1970-01-01", -978307200.0},
        {"2001", std::nullopt},
        {"2001-13-01", std::nullopt},
        {"2001-01-02T10:00:00Z", std::nullopt},
    };
    for (const auto& [text, seconds] : cases) {
        Fixed fixed;
        fixed.body = R"({"data":[{"id":"1","type":"albums","attributes":{"name":"A","artistName":"B","releaseDate":")" + text + R"("}}]})";
        platform::WebMusicService web(fixed, account);
        const auto date = run([&web]() -> async::Task<std::optional<Date>> {
            std::vector<std::string> ids{"1"};
            co_return (co_await web.catalogAlbums(std::move(ids), {})).items().at(0).releaseDate;
        });
        EXPECT_EQ(date.has_value(), seconds.has_value()) << text;
        // Both are dereferenced below, so a mismatch already reported by the check above must not
        // get that far.
        if (date && seconds) {
            EXPECT_EQ(date->timeIntervalSinceReferenceDate(), *seconds) << text;
        }
    }
    platform::Artwork artwork{"https://a.mzstatic.com/x/{w}x{h}{c}.{f}", std::nullopt, std::nullopt};
    // Width and height fill {w} and {h}; with nothing else given, {c} becomes "bb" and {f} becomes
    // "jpg".
    EXPECT_EQ(artwork.url(320, 240)->absoluteString(), "https://a.mzstatic.com/x/320x240bb.jpg");
}

}  // namespace
}  // namespace demo_catalog_test
}  // namespace lorvane::testing
