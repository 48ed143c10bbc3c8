// The library import and the library playlist reads over the web form against the fake web API
// serving the demo catalog's pages, and the bodies from outside that must end them as failures:
// cut short, too large, a next page off the API root, malformed JSON.
#include <algorithm>
#include <chrono>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "WebCatalogFixture.h"
#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/WebMusicDataClient.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::testing {
namespace web_library_reads_test {
namespace {

using namespace std::chrono_literals;
using Answer = FakeAppleMusicAPI::Answer;
using Request = FakeAppleMusicAPI::Request;

enum class Fault { cutShort, tooLarge, nextOffRoot, malformed };

// Searched for as part of a logged line, so it must follow the service's wording. The test of bad
// bodies expects it once per fallback and would notice a difference.
constexpr std::string_view fallbackLine = "Account playlists from the web API failed, using the native list";

class WebLibraryReadsTest : public ::testing::Test, protected WebCatalogFixture {
protected:
    WebLibraryReadsTest() {
        // The closure reads the fault member at each request, so a test can set or replace it
        // after construction. With no fault set, or one that returns nothing for this request, the
        // demo page answers.
        api.unrouted = [this](const Request& request) -> std::optional<Answer> {
            if (fault) {
                if (auto answer = fault(request)) return answer;
            }
            return FakeAppleMusicAPI::demoAnswer(pages, request);
        };
        // Both imports share the service's own account and traffic, so the clock that run() moves
        // and the throttle that settle() resets apply to them as well.
        service.webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
        service.webPlaylistImport = AppleLibraryPageGateway::makePlaylistImport(client, account, traffic);
    }

    platform::DemoWebAnswer demoPage(const Request& request) {
        const auto url = demoRoot.resolve(request.target.toStdString());
        // A target that does not resolve against the API root gets a 404 with an empty object
        // instead of a dereferenced empty result.
        if (!url) return {404, "{}"};
        return pages.answer(request.method.toStdString(), *url, std::nullopt);
    }

    Answer faulty(Fault kind, const Request& request) {
        switch (kind) {
        case Fault::cutShort: return Answer::truncated(R"({"data":[{"id":"p.1","type":"library-)", 5000);
        // One byte over 8 MiB, 8388609 bytes.
        case Fault::tooLarge: return Answer::oversized(8 * 1024 * 1024 + 1);
        case Fault::malformed: return Answer::json(R"({"data":[{"id":)");
        // The only fault that needs a real page, which is built below the switch.
        case Fault::nextOffRoot: break;
        }
        json::Json page = json::parse(demoPage(request).body);
        // The demo page keeps its data and changes only its next reference, so the failure can
        // come only from following that address.
        page["next"] = "https://elsewhere.example" + request.path.toStdString() + "?offset=100";
        return Answer::json(QByteArray::fromStdString(json::dump(page)));
    }

    // Runs body on the event loop, moving the traffic clock a second whenever something waits on it.
    template <class Body>
    auto run(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        // Each turn moves the clock by at most one second, so a read may spend up to 3000 seconds
        // in traffic waits before the loop gives up.
        for (int turn = 0; turn < 3000 && !handle.isFinished(); ++turn) {
            spinUntil([&] { return handle.isFinished() || trafficClock.sleeperCount() > 0; });
            // Asked again because the spin also ends when the read finishes, with nobody left
            // waiting on the clock.
            if (trafficClock.sleeperCount() > 0) trafficClock.advance(1s);
        }
        spinUntil([&] { return handle.isFinished(); });
        EXPECT_TRUE(handle.isFinished());
        return handle;
    }
    async::TaskHandle<CatalogResults> import() {
        return run([this]() -> async::Task<CatalogResults> {
            // The named callback lives in the coroutine frame, so it stays valid for the whole
            // import even if it is taken by reference.
            MusicCatalogService::ImportProgress progress = [](const LibraryImportUpdate&) {};
            co_return co_await service.importLibrary({}, progress);
        });
    }
    async::TaskHandle<std::vector<MusicResource>> accountPlaylists() {
        return run([this]() -> async::Task<std::vector<MusicResource>> { co_return co_await service.accountPlaylists(); });
    }
    async::TaskHandle<CatalogDetail> detailOf(MusicResource playlist) {
        return run([this, playlist]() -> async::Task<CatalogDetail> { co_return co_await service.detail(playlist); });
    }
    // Counts lines, not occurrences, over everything logged since the test began. Settling does
    // not clear the log, so a test that reads several times compares counts from before and after.
    std::size_t loggedCount(std::string_view text) const {
        const auto lines = sink->messages();
        return std::count_if(lines.begin(), lines.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Cache keys begin with the storefront in lower case and the language. The prefix must stay
    // the service's own, because the tests ask only for absence, which a wrong prefix would
    // satisfy too.
    bool cachedUnder(std::string_view readKey) const {
        return service.cache().count("us:en_US:" + std::string(readKey)) > 0;
    }
    // Forgets what the last read left: memory answers, traffic holds and throttling.
    void settle() {
        // The fault is left set; the next faultOn() replaces it.
        service.invalidate();
        traffic.throttle() = ImportThrottle();
        trafficClock.advance(120s);
    }

    // Answers a request in place of the demo's page when it gives one.
    std::function<std::optional<Answer>(const Request&)> fault;
};

TEST_F(WebLibraryReadsTest, AnImportOverTheWebAPIGivesTheWholeDemoLibrary) {
    auto imported = import();
    ASSERT_EQ(failureOf(imported), "none");
    const CatalogResults result = imported.get();
    ASSERT_EQ(result.tracks.size(), demo.librarySongs.size());
    for (std::size_t i = 0; i < result.tracks.size(); ++i) {
        const Track& track = result.tracks[i];
        EXPECT_EQ(track.id.rawValue, demo.librarySongs[i].id);
        // Only songs with a catalog song must have credited artists; the others are not checked.
        if (demo.librarySongs[i].catalogID) {
            EXPECT_TRUE(track.creditedArtists && !track.creditedArtists->empty()) << i;
        }
    }
    const std::size_t albums = demo.libraryAlbums.size(), playlists = demo.libraryPlaylists.size();
    // More than albums and playlists together means that resources of another kind came along. It
    // also keeps the subtraction below from wrapping around zero.
    ASSERT_GT(result.resources.size(), albums + playlists);
    for (std::size_t i = 0; i < playlists; ++i) {
        // Playlists come last, in the demo's order: with 10 resources and 3 playlists the loop
        // reads 7, 8 and 9.
        const MusicResource& playlist = result.resources[result.resources.size() - playlists + i];
        EXPECT_EQ(playlist.id.rawValue, demo.libraryPlaylists[i].id);
        EXPECT_EQ(playlist.playlistSource, LibraryPlaylistSource::appleMusicAPI);
    }
    EXPECT_EQ(loggedCount("Import failed"), 0u);
    EXPECT_EQ(loggedCount(fallbackLine), 0u);

    // The account playlists the import read answer the next five minutes from memory.
    const std::size_t asked = api.requests().size();
    auto again = accountPlaylists();
    ASSERT_EQ(failureOf(again), "none");
    EXPECT_EQ(again.get().size(), playlists);
    // An unchanged request count shows that the second read never reached the web API.
    EXPECT_EQ(api.requests().size(), asked);

    // A web playlist's page: its songs over two pages, each with its catalog song.
    const MusicResource first = result.resources[result.resources.size() - playlists];
    auto detail = detailOf(first);
    ASSERT_EQ(failureOf(detail), "none");
    const auto& record = demo.libraryPlaylists.front();
    ASSERT_EQ(detail.get().tracks.size(), record.songIDs.size());
    EXPECT_EQ(detail.get().trackCount, std::int64_t(record.songIDs.size()));
    for (std::size_t i = 0; i < record.songIDs.size(); ++i) {
        EXPECT_EQ(detail.get().tracks[i].id.rawValue, record.songIDs[i]);
        // Compares only whether a catalog song is present, not which one.
        EXPECT_EQ(detail.get().tracks[i].catalogID.has_value(), demo.librarySong(record.songIDs[i])->catalogID.has_value());
    }
}

TEST_F(WebLibraryReadsTest, AnEmptyWebPlaylistHasAnEmptyDetail) {
    api.route(QByteArray("/v1/me/library/playlists/p.empty/tracks"), Answer::json(R"({"data":[]})"));
    MusicResource playlist;
    playlist.id = ResourceID{"p.empty", ResourceKind::playlist, ResourceOrigin::library};
    playlist.title = "Nothing yet";
    playlist.playlistSource = LibraryPlaylistSource::appleMusicAPI;
    auto detail = detailOf(playlist);
    ASSERT_EQ(failureOf(detail), "none");
    // Comparing the whole value also catches stray tracks or other fields; the count must be a
    // stated zero.
    CatalogDetail expected;
    expected.resource = playlist;
    expected.trackCount = 0;
    EXPECT_EQ(detail.get(), expected);
}

// Each bad body ends the read that met it with an error and leaves no answer behind: the account
// playlists and a playlist's songs fail, an import fails on its web songs and falls back to the
// MusicKit list, whole, on its web playlists.
TEST_F(WebLibraryReadsTest, EveryBadBodyEndsItsReadAsAFailure) {
    struct Case {
        const char* name;
        Fault fault;
        std::string failure;
    };
    // An oversized body ends these library reads as resourceUnavailable, while the catalog search
    // in WebCatalogTest reports it as URLError.
    const std::vector<Case> cases{
        {"cut short", Fault::cutShort, "URLError"},
        {"over 8 MiB", Fault::tooLarge, "resourceUnavailable"},
        {"next page off the API root", Fault::nextOffRoot, "URLError"},
        {"malformed JSON", Fault::malformed, "decoding"},
    };
    // A request to the same path without include=catalog still gets the demo's page.
    const auto webPlaylists = [](const Request& r) {
        return r.path == "/v1/me/library/playlists" && r.query.contains("include=catalog");
    };
    // Only requests with an offset match, so the first page arrives whole and the read must drop
    // songs it already holds when the second fails.
    const auto secondTracksPage = [](const Request& r) {
        return r.path.endsWith("/tracks") && r.path.startsWith("/v1/me/library/playlists/") && r.query.contains("offset=");
    };
    const auto secondWebSongsPage = [](const Request& r) {
        return r.path == "/v1/me/library/songs" && r.query.contains("include=catalog") && r.query.contains("offset=");
    };
    // Kind and predicate are copied into the stored closure, which outlives this call. Setting a
    // fault replaces the one before it.
    const auto faultOn = [this](Fault kind, std::function<bool(const Request&)> where) {
        fault = [this, kind, where](const Request& request) -> std::optional<Answer> {
            if (!where(request)) return std::nullopt;
            return faulty(kind, request);
        };
    };
    MusicResource playlist;
    // The identifier and the web source are set and the title stays empty, as only the failure and
    // the cache are examined.
    playlist.id = ResourceID{demo.libraryPlaylists.front().id, ResourceKind::playlist, ResourceOrigin::library};
    playlist.playlistSource = LibraryPlaylistSource::appleMusicAPI;
    const std::string tracksKey = MusicCatalogService::libraryPlaylistTracksKey(playlist.id);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        faultOn(c.fault, webPlaylists);
        EXPECT_EQ(failureOf(accountPlaylists()), c.failure);
        EXPECT_FALSE(cachedUnder(MusicCatalogService::accountPlaylistsKey));
        settle();

        faultOn(c.fault, secondTracksPage);
        EXPECT_EQ(failureOf(detailOf(playlist)), c.failure);
        EXPECT_FALSE(cachedUnder(tracksKey));
        settle();

        // Taken anew in each case, since the failures of earlier cases stay in the log.
        const std::size_t failuresBefore = loggedCount("Import failed: phase=songs.web");
        faultOn(c.fault, secondWebSongsPage);
        EXPECT_EQ(failureOf(import()), c.failure);
        EXPECT_EQ(loggedCount("Import failed: phase=songs.web"), failuresBefore + 1);
        settle();

        const std::size_t fallbacksBefore = loggedCount(fallbackLine);
        faultOn(c.fault, webPlaylists);
        auto imported = import();
        // The same fault that failed the direct playlist read above must not fail the import.
        ASSERT_EQ(failureOf(imported), "none");
        const auto& resources = imported.get().resources;
        const std::size_t playlists = demo.libraryPlaylists.size();
        for (std::size_t i = 0; i < playlists; ++i) {
            EXPECT_EQ(resources[resources.size() - playlists + i].id.rawValue, demo.libraryPlaylists[i].id);
            // An empty source tells the fallback's playlists from web ones, which carry
            // appleMusicAPI.
            EXPECT_FALSE(resources[resources.size() - playlists + i].playlistSource);
        }
        EXPECT_EQ(loggedCount(fallbackLine), fallbacksBefore + 1);
        // The import succeeded, yet the fallback's list must not be kept as the web answer, or
        // later reads would take it from memory.
        EXPECT_FALSE(cachedUnder(MusicCatalogService::accountPlaylistsKey));
        settle();
    }
}

}  // namespace
}  // namespace web_library_reads_test
}  // namespace lorvane::testing
