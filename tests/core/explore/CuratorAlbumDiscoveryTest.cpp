// The curator album walk over scripted loaders: a first step's three reads, pages of 25, failed
// reads skipped, the read and repeat limits, out-of-bounds cursors, and release dates.
#include <map>

#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneCore/explore/CuratorAlbumDiscovery.h"
#include "LorvaneCore/explore/CuratorAlbumRESTPage.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {
namespace curator_album_discovery_test {
namespace {

// Runs the curator album walk one step at a time against scripted loaders, then looks at the page,
// its cursor and the reads made. Walk holds the scripted answers and logs each loader call; the
// fixture's step runs one discoverCuratorAlbums call on a manual executor, and a test may pass the
// returned cursor to another step. The script must be filled in before step is called, because the
// loaders look at it when they run. The two tests at the end use no walk: they check release date
// parsing and the reading of a song's albums from a web page answer.
struct LoadFailure : std::runtime_error {
    LoadFailure() : std::runtime_error("load failed") {}
};

ResourceID catalogID(std::string raw, ResourceKind kind) { return ResourceID{std::move(raw), kind, ResourceOrigin::catalog}; }

MusicResource album(const std::string& raw) { return MusicResource{.id = catalogID(raw, ResourceKind::album), .title = raw}; }

// Playlists "p0".."pN", each with songs whose albums the test chooses.
struct Walk {
    std::vector<ResourceID> playlists;
    std::optional<std::string> playlistsNext;
    std::map<std::string, CuratorAlbumLoaders::IDPage> tracks;  // "<playlist>:<reference>"
    // A song without an entry gets an empty album list, because operator[] creates one on lookup.
    std::map<std::string, std::vector<MusicResource>> albumsOfSong;
    bool failPlaylists = false;
    bool failTracks = false;
    // The log in call order. A read is entered before its failure flag is looked at, so failed
    // reads appear too.
    std::vector<std::string> reads;

    // The lambdas hold a pointer to this Walk, so it must outlive them and stay at the same
    // address. They are coroutines whose captures live in the closure and not in the coroutine
    // frame, so the returned loaders must also live until their tasks finish.
    CuratorAlbumLoaders loaders() {
        CuratorAlbumLoaders result;
        result.playlists = [this](std::optional<std::string> next) -> async::Task<CuratorAlbumLoaders::IDPage> {
            reads.push_back("playlists " + next.value_or("initial"));
            if (failPlaylists) throw LoadFailure();
            co_return CuratorAlbumLoaders::IDPage{playlists, playlistsNext};
        };
        result.tracks = [this](ResourceID playlist, std::optional<std::string> next) -> async::Task<CuratorAlbumLoaders::IDPage> {
            const std::string key = playlist.rawValue + ":" + next.value_or("initial");
            reads.push_back("tracks " + key);
            if (failTracks) throw LoadFailure();
            // A key that was not scripted gives a default-made page.
            co_return tracks[key];
        };
        result.albums = [this](std::vector<ResourceID> songs) -> async::Task<std::vector<CuratorSongAlbums>> {
            reads.push_back("albums " + std::to_string(songs.size()));
            std::vector<CuratorSongAlbums> answer;
            // Answers with one entry per song, in the order asked, even for a song without albums.
            for (const auto& song : songs) answer.push_back({song, albumsOfSong[song.rawValue]});
            co_return answer;
        };
        return result;
    }
};

// Leaves the progress fields at their defaults, so a step from here begins with the playlists
// read.
CuratorAlbumCursor freshCursor() {
    CuratorAlbumCursor cursor;
    cursor.curatorKind = CatalogExploreItem::Kind::appleCurator;
    cursor.curatorID = "976439548";
    cursor.storefront = "us";
    cursor.locale = "en_US";
    return cursor;
}

class CuratorAlbumDiscoveryTest : public ::testing::Test {
protected:
    // Runs one step to its end without threads: the task is spawned, the executor is drained, and
    // only then is the result taken. An error thrown by the walk comes out of get.
    CuratorAlbumDiscoveryPage step(CuratorAlbumCursor cursor) {
        // The coroutine reads this and cursor from the closure, so body stays a named local until
        // the result has been taken.
        auto body = [this, cursor]() -> async::Task<CuratorAlbumDiscoveryPage> {
            // The temporary loaders live until the end of this full expression, which includes the
            // co_await, so they outlast the reads made through them.
            co_return co_await CuratorAlbumDiscovery::discoverCuratorAlbums(cursor, walk.loaders(), Date(100));
        };
        auto handle = async::spawn(executor, body);
        executor.runUntilIdle();
        return handle.get();
    }

    // One playlist whose first tracks page holds count songs, each on its own album.
    void onePlaylist(std::size_t count) {
        walk.playlists = {catalogID("p0", ResourceKind::playlist)};
        CuratorAlbumLoaders::IDPage page;
        for (std::size_t i = 0; i < count; ++i) {
            const std::string song = "s" + std::to_string(i);
            page.ids.push_back(catalogID(song, ResourceKind::song));
            walk.albumsOfSong[song] = {album("a" + std::to_string(i))};
        }
        walk.tracks["p0:initial"] = page;
    }

    async::ManualExecutor executor;
    Walk walk;
};

TEST_F(CuratorAlbumDiscoveryTest, AFreshCursorReadsPlaylistsTracksAndAlbumsInOneStep) {
    onePlaylist(26);
    walk.albumsOfSong["s25"] = {album("a0")};  // a repeat of an album found earlier in the step
    // The library album beside a24 is not counted: s0 to s24 give 25 albums and 25 seen IDs, not
    // 26.
    walk.albumsOfSong["s24"] = {album("a24"), MusicResource{.id = ResourceID{"l1", ResourceKind::album, ResourceOrigin::library}}};
    walk.tracks["p0:initial"].next = "page2";
    const auto first = step(freshCursor());
    // The page lists 26 songs but only 25 are asked about in this step, which is why tracksChecked
    // is 25 below. The reference "page2" is kept in the cursor and not followed yet.
    EXPECT_EQ(walk.reads, (std::vector<std::string>{"playlists initial", "tracks p0:initial", "albums 25"}));
    EXPECT_EQ(first.albums.size(), 25u);
    EXPECT_EQ(first.evidence.front().playlistID.rawValue, "p0");
    EXPECT_EQ(first.evidence.front().checkedAt, Date(100));
    ASSERT_TRUE(first.cursor);
    EXPECT_EQ(first.cursor->apiCalls, 3);
    EXPECT_EQ(first.cursor->tracksChecked, 25);
    EXPECT_EQ(first.cursor->tracksNext, "page2");
    EXPECT_EQ(first.cursor->seenAlbumIDs.size(), 25u);
}

TEST_F(CuratorAlbumDiscoveryTest, MoreThanAPageOfAlbumsIsDeliveredWithoutAnotherRead) {
    walk.playlists = {catalogID("p0", ResourceKind::playlist)};
    CuratorAlbumLoaders::IDPage page;
    for (int s = 0; s < 3; ++s) {
        const std::string song = "s" + std::to_string(s);
        page.ids.push_back(catalogID(song, ResourceKind::song));
        // Three songs with ten albums each make 30: the first step delivers 25 and leaves 5
        // pending in the cursor.
        for (int a = 0; a < 10; ++a) walk.albumsOfSong[song].push_back(album(song + "a" + std::to_string(a)));
    }
    walk.tracks["p0:initial"] = page;
    const auto first = step(freshCursor());
    EXPECT_EQ(first.albums.size(), 25u);
    ASSERT_TRUE(first.cursor);
    EXPECT_EQ(first.cursor->pendingAlbums.size(), 5u);
    // Empties the log so that it shows the second step's reads alone.
    walk.reads.clear();
    const auto second = step(*first.cursor);
    EXPECT_TRUE(walk.reads.empty());
    EXPECT_EQ(second.albums.size(), 5u);
    // No cursor and no stop reason together mean that the walk ran out of material; a limit would
    // leave a reason.
    EXPECT_FALSE(second.cursor);
    EXPECT_FALSE(second.stopReason);
}

TEST_F(CuratorAlbumDiscoveryTest, FailedReadsAreSkippedAndMarked) {
    walk.failPlaylists = true;
    const auto playlistsFailed = step(freshCursor());
    EXPECT_TRUE(playlistsFailed.partialFailure);
    EXPECT_TRUE(playlistsFailed.albums.empty());
    // Without playlists there is nothing to go on with, so the failure ends the walk instead of
    // offering a retry.
    EXPECT_FALSE(playlistsFailed.cursor);

    // Assigns in place, which resets the script, the failure flags and the log while the fixture's
    // Walk keeps its address.
    walk = Walk{};
    onePlaylist(3);
    // A second playlist gives the walk somewhere to go after p0 fails. The failed one leaves the
    // pending list, so only p1 remains.
    walk.playlists.push_back(catalogID("p1", ResourceKind::playlist));
    walk.failTracks = true;
    const auto tracksFailed = step(freshCursor());
    EXPECT_TRUE(tracksFailed.partialFailure);
    ASSERT_TRUE(tracksFailed.cursor);
    EXPECT_EQ(tracksFailed.cursor->pendingPlaylistIDs.size(), 1u);
}

TEST_F(CuratorAlbumDiscoveryTest, ReadAndRepeatLimitsStopTheWalk) {
    onePlaylist(3);
    auto cursor = freshCursor();
    // Starts after the playlists read, so the steps below spend their calls on tracks and albums
    // only.
    cursor.loadedPlaylists = true;
    cursor.seenPlaylistIDs = {catalogID("p0", ResourceKind::playlist)};
    cursor.pendingPlaylistIDs = cursor.seenPlaylistIDs;

    auto last = cursor;
    // The walk may make 40 calls. From 39 the tracks read is the last one, and none is left to ask
    // for the albums.
    last.apiCalls = 39;
    const auto lastRead = step(last);
    EXPECT_EQ(lastRead.stopReason, CuratorAlbumStopReason::requestsLimit);
    EXPECT_EQ(walk.reads, (std::vector<std::string>{"tracks p0:initial"}));

    auto nearly = cursor;
    // From 38 the tracks read is call 39 and the albums read call 40, so the three albums are
    // still delivered, together with the stop reason and without a cursor.
    nearly.apiCalls = 38;
    const auto delivered = step(nearly);
    EXPECT_EQ(delivered.albums.size(), 3u);
    EXPECT_EQ(delivered.stopReason, CuratorAlbumStopReason::requestsLimit);
    EXPECT_FALSE(delivered.cursor);

    auto repeated = cursor;
    // References are remembered as "<playlist>:<reference>", with "initial" for a first page.
    // Meeting one again stops the walk, which could otherwise go round in a circle.
    repeated.visitedTrackReferences = {"p0:initial"};
    EXPECT_EQ(step(repeated).stopReason, CuratorAlbumStopReason::repeatedCursor);

    auto stopped = cursor;
    // A cursor that has already stopped hands its own reason back.
    stopped.stoppedReason = CuratorAlbumStopReason::tracksLimit;
    EXPECT_EQ(step(stopped).stopReason, CuratorAlbumStopReason::tracksLimit);
}

TEST_F(CuratorAlbumDiscoveryTest, ACursorOutOfBoundsIsRefusedWithoutARead) {
    auto cursor = freshCursor();
    for (int i = 0; i < 30; ++i) cursor.seenAlbumIDs.push_back(catalogID("a" + std::to_string(i), ResourceKind::album));
    for (int i = 0; i < 25; ++i) cursor.pendingAlbums.push_back({album("b" + std::to_string(i)), CuratorAlbumEvidence{}});
    auto body = [this, cursor]() -> async::Task<CuratorAlbumDiscoveryPage> {
        co_return co_await CuratorAlbumDiscovery::discoverCuratorAlbums(cursor, walk.loaders(), Date(100));
    };
    auto handle = async::spawn(executor, body);
    executor.runUntilIdle();
    // The error is kept in the handle and thrown by get. Reaching the next statement means nothing
    // was refused, and an exception of another type would leave this block and fail the test.
    try {
        handle.get();
        ADD_FAILURE() << "no error";
    } catch (const URLError& error) {
        EXPECT_EQ(error.errorCase(), URLError::Case::badServerResponse);
    }
    EXPECT_TRUE(walk.reads.empty());
}

TEST(CuratorReleaseDateTest, ABareDayIsMidnightUTC) {
    // 08:30 is 30600 seconds after midnight, so 1555027200 + 30600 = 1555057800, and 10:30 at
    // +02:00 is the same instant. A year or a month alone gives no date, and 30 February is
    // refused, not rolled over into March.
    struct Case {
        std::string text;
        std::optional<double> since1970;
    } cases[] = {
        {"2019-04-12", 1555027200},
        {"2019-04-12T08:30:00Z", 1555057800},
        {"2019-04-12T10:30:00+02:00", 1555057800},
        {"2019", std::nullopt},
        {"2019-04", std::nullopt},
        {"2019-02-30", std::nullopt},
        {"yesterday", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto date = parseReleaseDate(c.text);
        EXPECT_EQ(date ? std::optional(date->timeIntervalSince1970()) : std::nullopt, c.since1970) << c.text;
    }
}

TEST(CuratorAlbumRESTPageTest, OnlyNamedCatalogAlbumsOfASongCount) {
    // Only a1 passes: a2 has an empty name, a3 has no attributes, and the slash in "a/4" is not
    // allowed in an ID. Such albums are dropped without an error.
    const auto page = json::decodeText<CuratorAlbumRESTPage>(R"({"data":[{"id":"s1","type":"songs","relationships":{"albums":{"data":[
        {"id":"a1","type":"albums","attributes":{"name":"One","releaseDate":"2001-02-03"}},
        {"id":"a2","type":"albums","attributes":{"name":""}},
        {"id":"a3","type":"albums"},
        {"id":"a/4","type":"albums","attributes":{"name":"Slash"}}]}}},
        {"id":"s2","type":"songs"}]})");
    const auto first = CuratorAlbumRESTPage::songAlbums(page.data[0], ArtworkTrust{});
    ASSERT_EQ(first.albums.size(), 1u);
    EXPECT_EQ(first.albums[0].subtitle, "");
    EXPECT_TRUE(first.albums[0].releaseDate);
    // A song without relationships gives an empty list, while the entry without an ID below fails
    // the whole page.
    EXPECT_TRUE(CuratorAlbumRESTPage::songAlbums(page.data[1], ArtworkTrust{}).albums.empty());
    EXPECT_THROW(json::decodeText<CuratorAlbumRESTPage>(R"({"data":[{"type":"songs"}]})"), json::DecodingError);
}

}  // namespace
}  // namespace curator_album_discovery_test
}  // namespace lorvane
