// The songs a station plays next, in both forms of the music service: the demo form from its
// catalog, the web form from the seed's top songs and the chart on the fake web API serving the
// demo catalog's pages; and how each station's songs are handed out in turn.
#include <algorithm>
#include <set>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "Platform/music/DemoMusicService.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/StationRotation.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/FakeMusicAccount.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::testing {
namespace station_tracks_test {
namespace {

using platform::DemoCatalog;
using platform::PlayerSong;
using platform::PlayerStation;

// Reduces songs to their ids so that the order of a station's songs can be compared at a glance.
// The rotation is tested by itself first, then through the two music services that hand out songs
// by station. The demo form runs on a manual executor straight from the catalog. The web form runs
// on the event loop against a local fake API, whose answers are the demo's own pages, so the
// expected ids are read from those same pages.
std::vector<std::string> idsOf(const std::vector<PlayerSong>& songs) {
    std::vector<std::string> ids;
    for (const auto& song : songs) ids.push_back(song.id);
    return ids;
}

PlayerSong song(std::string id) { return PlayerSong{.id = std::move(id)}; }

TEST(StationRotationTest, HandsOutEachStationsSongsInTurnAndStartsOver) {
    platform::StationRotation rotation;
    // Song 1 is listed twice but takes one place, so the turn is 1, 2, 3. Asking for two gives 1,
    // 2; the next two give 3 and, starting over, 1; asking for nine then gives 2, 3, 1, since one
    // ask holds no song twice.
    rotation.set("a", {song("1"), song("2"), song("1"), song("3")});
    rotation.set("b", {song("x")});
    EXPECT_EQ(idsOf(rotation.next("a", 2)), (std::vector<std::string>{"1", "2"}));
    // Each station has its own position: this ask does not move a, and a station of one song gives
    // that song once, not four times.
    EXPECT_EQ(idsOf(rotation.next("b", 4)), std::vector<std::string>{"x"});
    EXPECT_EQ(idsOf(rotation.next("a", 2)), (std::vector<std::string>{"3", "1"}));
    EXPECT_EQ(idsOf(rotation.next("a", 9)), (std::vector<std::string>{"2", "3", "1"}));
    // An unknown station, a count of zero and a station set with no songs each give an empty list
    // and no error.
    EXPECT_TRUE(rotation.next("unknown", 4).empty());
    EXPECT_TRUE(rotation.next("a", 0).empty());
    rotation.set("empty", {});
    EXPECT_TRUE(rotation.next("empty", 4).empty());
}

TEST(StationRotationTest, ForgetsTheStationSetLongestAgoPastItsLimit) {
    platform::StationRotation rotation;
    // The loop includes the limit itself, so one station more than allowed is set and exactly the
    // first, 0, has to go.
    for (std::size_t k = 0; k <= platform::StationRotation::stationLimit; ++k) rotation.set(std::to_string(k), {song("s")});
    EXPECT_FALSE(rotation.contains("0"));
    EXPECT_TRUE(rotation.contains("1"));
    EXPECT_TRUE(rotation.contains(std::to_string(platform::StationRotation::stationLimit)));
}

// ---- The demo form

class DemoStationTracksTest : public ::testing::Test {
protected:
    std::vector<PlayerSong> next(const std::string& stationID, int count = 4) {
        // The demo form waits for nothing outside the executor, so running it until idle must
        // finish the task. An error in the task would come out of get.
        auto handle = async::spawn(executor, [&]() { return music.stationTracks(PlayerStation{stationID, ""}, count); });
        executor.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return handle.get();
    }

    // The artists a song belongs to, by name.
    std::string artistOf(const std::string& songID) const { return demo.artist(demo.song(songID)->artistID)->name; }

    async::ManualExecutor executor;
    DemoCatalog demo;
    // The client is built from the catalog and the service from the client, so these members must
    // stay in this order.
    platform::DemoMusicDataClient client{demo};
    platform::DemoMusicService music{client};
};

TEST_F(DemoStationTracksTest, AnArtistsStationPlaysItsSongsAndItsSimilarArtistsInTurn) {
    const DemoCatalog::ArtistRecord& seed = demo.artists.at(1);
    ASSERT_TRUE(seed.hasStation);
    std::set<std::string> allowed{seed.name};
    for (const auto& id : seed.similarArtistIDs) allowed.insert(demo.artist(id)->name);
    // The seed needs at least one similar artist under another name, or the later check for more
    // than one artist could not pass.
    ASSERT_GT(allowed.size(), 1u);

    const std::string station = DemoCatalog::artistStationID(seed.id);
    std::vector<PlayerSong> played;
    // Ten asks of four make 40 songs. The check at the end wants 40 different ids, so the station
    // needs at least that many songs before it starts over.
    for (int batch = 0; batch < 10; ++batch) {
        const auto songs = next(station);
        ASSERT_EQ(songs.size(), 4u);
        played.insert(played.end(), songs.begin(), songs.end());
    }
    EXPECT_EQ(played.front().artistName, seed.name);
    std::set<std::string> artists, ids;
    for (const auto& song : played) {
        const auto* record = demo.song(song.id);
        // Stops here for an id the catalog does not know, before the record is used below.
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->isMusicVideo);
        EXPECT_EQ(song.artistName, artistOf(song.id));
        EXPECT_EQ(song.title, record->title);
        // Only whether there is a duration is compared, not its value.
        EXPECT_EQ(song.duration.has_value(), record->durationMillis.has_value());
        EXPECT_TRUE(song.artworkURL.has_value());
        EXPECT_TRUE(allowed.contains(song.artistName)) << song.artistName;
        artists.insert(song.artistName);
        ids.insert(song.id);
    }
    EXPECT_GT(artists.size(), 1u);
    EXPECT_EQ(ids.size(), played.size()) << "a song came back before the station's turn was over";
}

TEST_F(DemoStationTracksTest, EachKindOfStationStartsWhereItShould) {
    const auto songStation = std::find_if(demo.songs.begin(), demo.songs.end(), [](const auto& s) { return s.hasStation; });
    ASSERT_NE(songStation, demo.songs.end());
    // Music videos are passed over, so the expected first song is the first entry in the catalog's
    // order that is not a video.
    const auto firstPlayable = std::find_if(demo.songs.begin(), demo.songs.end(), [](const auto& s) { return !s.isMusicVideo; });

    struct Case {
        std::string station;
        std::string firstSong;
    };
    const std::vector<Case> cases{
        {DemoCatalog::songStationID(songStation->id), songStation->id},
        // A station with no seed in the catalog plays the most played songs, live radio too.
        {"ra.nothing-here", firstPlayable->id},
        {"ra.live1", firstPlayable->id},
        {"pl.some-genre-station", firstPlayable->id},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        const auto songs = next(c.station);
        ASSERT_EQ(songs.size(), 4u);
        EXPECT_EQ(songs.front().id, c.firstSong);
        // Picks the song's station out of the rows, as the other ids do not begin this way. After
        // the seed song itself, the next song must still be by the same artist.
        if (c.station.starts_with("ra.s")) {
            EXPECT_EQ(songs.at(1).artistName, artistOf(c.firstSong));
        }
    }
}

TEST_F(DemoStationTracksTest, AnEmptyAskGivesNothing) {
    EXPECT_TRUE(next(DemoCatalog::artistStationID(demo.artists.at(0).id), 0).empty());
}

// ---- The web form

class WebStationTracksTest : public ::testing::Test {
protected:
    WebStationTracksTest() {
        // Requests to the local fake API must not go through a proxy set on the machine.
        manager.setProxy(QNetworkProxy::NoProxy);
        account.status = platform::MusicAuthorizationStatus::authorized;
    }

    // The demo's page for the request, served by the fake API for exactly that request.
    void serve(const std::string& pathAndQuery) {
        // The page is looked up under the demo's root, but routed by path and query alone. The
        // status goes along with the body, so a 404 from the demo pages is served as a 404 too.
        const auto answer = pages.answer("GET", *demoRoot.resolve(pathAndQuery), std::nullopt);
        api.route(QByteArray::fromStdString(pathAndQuery), Answer::json(QByteArray::fromStdString(answer.body), answer.status));
    }

    std::vector<PlayerSong> next(const std::string& stationID, int count = 4) {
        return runOnEventLoop(executor, [&]() { return music.stationTracks(PlayerStation{stationID, ""}, count); });
    }

    static std::string joined(const std::vector<std::string>& ids) {
        std::string text;
        // The comma goes before every id but the first, so a and b become a,b and an empty list
        // stays empty.
        for (const auto& id : ids) text += (text.empty() ? "" : ",") + id;
        return text;
    }

    // Sets up the two reads of an artist's station: the seed with both views, then all its similar
    // artists in a single request. The queries must match what the service sends to the letter,
    // with the ids in the record's order.
    void serveArtist(const DemoCatalog::ArtistRecord& artist) {
        serve("/v1/catalog/us/artists?ids=" + artist.id + "&views=top-songs,similar-artists");
        serve("/v1/catalog/us/artists?ids=" + joined(artist.similarArtistIDs) + "&views=top-songs");
    }

    // The demo's top songs of an artist, as the web API lists them.
    std::vector<std::string> topSongs(const std::string& artistID) {
        // Takes the artist's view page, not the artists page that is served to the service, and
        // keeps the order in which the page lists the songs.
        const auto answer = pages.answer("GET", *demoRoot.resolve("/v1/catalog/us/artists/" + artistID + "/view/top-songs"),
                                         std::nullopt);
        std::vector<std::string> ids;
        const json::Json page = json::Json::parse(answer.body);
        for (const auto& item : page.at("data")) ids.push_back(item.at("id").get<std::string>());
        return ids;
    }

    std::vector<std::string> chartSongs() {
        const auto answer = pages.answer("GET", *demoRoot.resolve(chartRequest), std::nullopt);
        std::vector<std::string> ids;
        const json::Json page = json::Json::parse(answer.body);
        // Albums and playlists are part of the same answer; only the first chart of songs counts
        // here.
        const auto& chart = page.at("results").at("songs").at(0);
        for (const auto& item : chart.at("data")) ids.push_back(item.at("id").get<std::string>());
        return ids;
    }

    using Answer = FakeAppleMusicAPI::Answer;
    // The fake is given this exact text as its route, so a changed limit or order of types in the
    // service has to be changed here too.
    static constexpr const char* chartRequest = "/v1/catalog/us/charts?types=songs,albums,playlists&chart=most-played&limit=25";

    async::QtExecutor executor;
    async::ManualClock networkClock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    // Built from the manager, the clock and the API's root, so those members must be declared
    // before it.
    platform::WebMusicDataClient client{manager, networkClock, platform::MusicTokens("developer", "user"), api.root()};
    FakeMusicAccount account;
    platform::WebMusicService music{client, account};
    DemoCatalog demo;
    platform::DemoWebPages pages{demo};
    platform::MusicAPIRoot demoRoot;
};

TEST_F(WebStationTracksTest, AnArtistsStationPlaysItsTopSongsThenItsSimilarArtistsAndReadsOnce) {
    const DemoCatalog::ArtistRecord& seed = demo.artists.at(1);
    serveArtist(seed);
    const std::vector<std::string> top = topSongs(seed.id);
    // With more than four top songs, one ask cannot use them up, and the order is checked across
    // several asks.
    ASSERT_GT(top.size(), 4u);

    std::vector<PlayerSong> played;
    // Plays at least four songs past the top songs. With ten of them the loop would stop at 16,
    // after four asks, so the index just behind the top songs exists.
    while (played.size() < top.size() + 4) {
        const auto songs = next("ra." + seed.id);
        ASSERT_EQ(songs.size(), 4u);
        played.insert(played.end(), songs.begin(), songs.end());
    }
    const auto ids = idsOf(played);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + std::ptrdiff_t(top.size())), top);
    const std::string similar = demo.artist(seed.similarArtistIDs.front())->name;
    // The first song after the seed's own must be by the first of its similar artists.
    EXPECT_EQ(played.at(top.size()).artistName, similar);
    const auto* first = demo.song(top.front());
    EXPECT_EQ(played.front().title, first->title);
    EXPECT_EQ(played.front().artistName, seed.name);
    EXPECT_TRUE(played.front().artworkURL.has_value());
    // The two are the seed's page and that of its similar artists; the later asks are answered
    // from the songs already read.
    EXPECT_EQ(api.requests().size(), 2u) << "the station's songs are read once";
}

TEST_F(WebStationTracksTest, ASongsStationPlaysItsArtistsTopSongsAndAnUnknownSeedTheChart) {
    const DemoCatalog::SongRecord& seedSong = demo.songs.at(0);
    const DemoCatalog::ArtistRecord& artist = *demo.artist(seedSong.artistID);
    // The station's id does not say whether its seed is an artist or a song. The song's id is
    // therefore served first as an artist, where the demo's answer is passed on as it is, then as
    // a song with its artists, which leads to the artist's pages. The chart is there for seeds
    // that lead nowhere.
    serve("/v1/catalog/us/artists?ids=" + seedSong.id + "&views=top-songs,similar-artists");
    serve("/v1/catalog/us/songs?ids=" + seedSong.id + "&include=artists");
    serveArtist(artist);
    serve(chartRequest);

    // Both lists come from the demo's pages, and each must hold at least four songs for the slices
    // below.
    const std::vector<std::string> top = topSongs(artist.id);
    const std::vector<std::string> chart = chartSongs();
    struct Case {
        std::string station;
        std::vector<std::string> first;
    };
    const std::vector<Case> cases{
        {"ra." + seedSong.id, std::vector<std::string>(top.begin(), top.begin() + 4)},
        // Artists and songs answer 404 for an id they do not know.
        {"ra.unknown", std::vector<std::string>(chart.begin(), chart.begin() + 4)},
        {"pl.genre", std::vector<std::string>(chart.begin(), chart.begin() + 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.station);
        // A first ask for four must give the first four of the list, in the list's order.
        EXPECT_EQ(idsOf(next(c.station)), c.first);
    }
}

TEST_F(WebStationTracksTest, AFailedReadFailsTheAskAndTheNextAskReadsAgain) {
    const DemoCatalog::ArtistRecord& seed = demo.artists.at(1);
    // The first read is answered with a server error, which must reach the caller instead of being
    // taken for an empty station or replaced by the chart.
    api.route(QByteArray::fromStdString("/v1/catalog/us/artists?ids=" + seed.id + "&views=top-songs,similar-artists"),
              Answer::serverError());
    EXPECT_ANY_THROW(next("ra." + seed.id));
    // Sets the same address again, now with a proper page. The next ask gets songs only if the
    // failure left nothing behind for this station.
    serveArtist(seed);
    EXPECT_EQ(next("ra." + seed.id).size(), 4u);
}

TEST_F(WebStationTracksTest, AStationWithNothingToPlayIsReadAgainNextTime) {
    // A valid answer without any chart gives an empty list, not an error.
    api.route(chartRequest, Answer::json(R"({"results": {}})"));
    EXPECT_TRUE(next("pl.genre").empty());
    EXPECT_TRUE(next("pl.genre").empty());
    // One read of the chart for each ask: an empty result is not kept, so a station can recover
    // once the chart has songs.
    EXPECT_EQ(api.requests().size(), 2u);
}

}  // namespace
}  // namespace station_tracks_test
}  // namespace lorvane::testing
