// The catalog service over the web form against the fake web API serving the demo catalog's pages:
// the same answers as the demo form, and every fault from outside ending in an error or an empty
// answer that leaves the caches as they were.
#include <chrono>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Platform/music/DemoMusicService.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "CatalogFixture.h"
#include "WebCatalogFixture.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/FakeMusicAccount.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::testing {
namespace web_catalog_test {
namespace {

using namespace std::chrono_literals;
using Answer = FakeAppleMusicAPI::Answer;

// What the four reads of the end-to-end walk answered, as comparable text.
struct Walk {
    std::vector<std::string> home;
    std::vector<std::string> search;
    std::string song;
    std::string station;
    friend bool operator==(const Walk&, const Walk&) = default;
};

std::vector<std::string> describe(const CatalogResults& results) {
    std::vector<std::string> lines;
    for (const auto& track : results.tracks) {
        lines.push_back("track " + track.id.rawValue + " " + track.title + " / " + track.album + " " +
                        (track.artworkURL ? track.artworkURL->absoluteString() : "-"));
    }
    for (const auto& resource : results.resources) {
        lines.push_back(std::string(rawValue(resource.id.kind)) + " " + std::string(rawValue(resource.id.origin)) + " " +
                        resource.id.rawValue + " " + resource.title + " / " + resource.subtitle);
    }
    return lines;
}

async::Task<Walk> walk(MusicCatalogService& service, Track song) {
    Walk result;
    result.home = describe(co_await service.home());
    result.search = describe(co_await service.search("night", 0));
    result.song = (co_await service.song(song, CatalogReadPacing::interactive)).title;
    const ResourceID live{"ra.live1", ResourceKind::station, ResourceOrigin::catalog};
    const platform::Station station = co_await service.station(live);
    result.station = station.name;
    co_return result;
}

Track catalogTrack(const std::string& id) {
    return Track(Track::Parts{.id = ResourceID{id, ResourceKind::song, ResourceOrigin::catalog}, .title = "", .artist = "",
                              .album = "", .duration = std::nullopt, .artworkURL = std::nullopt, .isrc = std::nullopt,
                              .catalogID = std::nullopt, .trackNumber = std::nullopt, .discNumber = std::nullopt,
                              .creditedArtists = std::nullopt, .libraryArtistCreditsCheckedAt = std::nullopt});
}

class WebCatalogTest : public ::testing::Test, protected WebCatalogFixture {
protected:
    // The demo's page for pathAndQuery, served by the fake API under route.
    void serve(const QByteArray& route, const std::string& pathAndQuery) {
        const auto answer = pages.answer("GET", *demoRoot.resolve(pathAndQuery), std::nullopt);
        api.route(route, Answer::json(QByteArray::fromStdString(answer.body), answer.status));
    }

    // Runs body on the event loop, moving the clocks whenever everything waits on them: the
    // network's silence timer by a minute while the fake API holds its answer, the traffic's
    // retry waits by ten seconds.
    template <class Body>
    auto run(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        for (int turn = 0; turn < 50 && !handle.isFinished(); ++turn) {
            const auto silent = [&] { return api.heldCount() > 0 && networkClock.sleeperCount() > 0; };
            spinUntil([&] { return handle.isFinished() || silent() || trafficClock.sleeperCount() > 0; });
            if (trafficClock.sleeperCount() > 0) trafficClock.advance(10s);
            if (silent()) networkClock.advance(60s);
        }
        spinUntil([&] { return handle.isFinished(); });
        EXPECT_TRUE(handle.isFinished());
        return handle;
    }
};

TEST_F(WebCatalogTest, TheWebFormAnswersHomeSearchAndLookupsAsTheDemoFormDoes) {
    const std::string songID = demo.songs.at(0).id;
    serve("/v1/me/recent/played", "/v1/me/recent/played?limit=10");
    serve("/v1/catalog/us/search", "/v1/catalog/us/search?term=night&types=songs,albums,artists,playlists,stations&limit=25&offset=0");
    serve("/v1/catalog/us/songs", "/v1/catalog/us/songs?ids=" + songID + "&include=artists");
    serve("/v1/catalog/us/stations", "/v1/catalog/us/stations?ids=ra.live1");
    const auto web = run([this, songID]() -> async::Task<Walk> { co_return co_await walk(service, catalogTrack(songID)); });

    // The demo form: its own service, account and data client over the same seed.
    platform::DemoMusicDataClient demoClient;
    platform::DemoMusicService demoMusic(demoClient);
    platform::DemoMusicAccount demoAccount;
    async::ManualClock demoClock;
    AppleTraffic demoTraffic{demoClock, executor, importLogger(sink)};
    MusicCatalogService demoService{demoMusic, demoAccount, demoTraffic, wallClock, executor, std::nullopt, [] { return "en_US"; }};
    const auto local = run([&demoService, songID]() -> async::Task<Walk> { co_return co_await walk(demoService, catalogTrack(songID)); });

    ASSERT_EQ(failureOf(web), "none");
    ASSERT_EQ(failureOf(local), "none");
    EXPECT_EQ(web.get(), local.get());
    EXPECT_EQ(web.get().home.size(), 9u);
    EXPECT_FALSE(web.get().search.empty());
    EXPECT_EQ(web.get().song, demo.songs.at(0).title);
    EXPECT_EQ(web.get().station, demo.station("ra.live1")->name);
    for (const auto& request : api.requests()) {
        EXPECT_EQ(request.header("Authorization"), QByteArray("Bearer developer"));
    }
}

// Each fault ends the search with an error, changes no cache, and the next search succeeds.
TEST_F(WebCatalogTest, EveryFaultFromOutsideEndsTheReadAndTheNextReadSucceeds) {
    const std::string good = "/v1/catalog/us/search?term=night&types=songs,albums,artists,playlists,stations&limit=25&offset=0";
    struct Case {
        const char* name;
        std::vector<Answer> answers;
        std::string failure;
    };
    const std::vector<Case> cases{
        {"429 without Retry-After", {Answer::tooManyRequests()}, "refused 429"},
        {"429 with a long Retry-After", {Answer::tooManyRequests(QByteArray("30"))}, "refused 429"},
        {"500", {Answer::serverError(500)}, "refused 500"},
        {"503", {Answer::serverError(503)}, "refused 503"},
        {"cut short", {Answer::truncated(R"({"results":{"songs":{"data":[)", 5000)}, "URLError"},
        {"over 8 MiB", {Answer::oversized(8 * 1024 * 1024 + 1)}, "URLError"},
        {"malformed JSON", {Answer::json(R"({"results":{"songs":)")}, "decoding"},
        {"a wrong type", {Answer::json(R"({"results":{"songs":{"data":[{"id":5}]}}})")}, "decoding"},
        {"no answer", {Answer::json("{}").holding()}, "URLError"},
    };
    int term = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = "fault" + std::to_string(term++);
        api.route(QByteArray("/v1/catalog/us/search"), c.answers);
        const std::size_t cached = service.cache().size();
        auto failed = run([this, text]() -> async::Task<CatalogResults> { co_return co_await service.search(text, 0); });
        EXPECT_EQ(failureOf(failed), c.failure);
        EXPECT_EQ(service.cache().size(), cached);
        api.releaseHeld();

        serve("/v1/catalog/us/search", good);
        traffic.throttle() = ImportThrottle();
        trafficClock.advance(120s);  // past any hold the refusal left
        auto next = run([this]() -> async::Task<CatalogResults> { co_return co_await service.search("night", 0); });
        EXPECT_EQ(failureOf(next), "none");
        EXPECT_FALSE(next.get().tracks.empty());
        service.invalidate();
    }
}

// A next reference off the API root is never followed: the read fails as a bad address.
TEST_F(WebCatalogTest, ABatchReferenceOffTheRootFailsWithoutARequest) {
    const auto& album = demo.libraryAlbums.at(3);
    serve("/v1/me/library/albums/" + QByteArray::fromStdString(album.id), "/v1/me/library/albums/" + album.id);
    std::string page = pages.answer("GET", *demoRoot.resolve("/v1/me/library/albums/" + album.id + "?include=tracks"), std::nullopt).body;
    const std::string next = "/v1/me/library/albums/" + album.id + "/tracks?offset=100";
    page.replace(page.find(next), next.size(), "https://elsewhere.example" + next);
    api.route(QByteArray::fromStdString("/v1/me/library/albums/" + album.id + "?include=tracks"), Answer::json(QByteArray::fromStdString(page)));
    const ResourceID id{album.id, ResourceKind::album, ResourceOrigin::library};
    auto read = run([this, id]() -> async::Task<std::vector<Track>> { co_return co_await service.libraryTracks(id); });
    EXPECT_EQ(failureOf(read), "URLError");
    EXPECT_EQ(api.requests().size(), 2u);  // the album, then the album with its tracks; nothing elsewhere
}

}  // namespace
}  // namespace web_catalog_test
}  // namespace lorvane::testing
