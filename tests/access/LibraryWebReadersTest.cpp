// The library web readers on the real data client against the fake web API: holds under the
// manual clock, addresses sent, refused and repeated links, oversized answers, authorization.
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "support/RunOnEventLoop.h"
#include "support/WebClientFixture.h"

namespace lorvane::testing {
namespace library_web_readers_test {
namespace {

using namespace std::chrono_literals;
using Answer = FakeAppleMusicAPI::Answer;

// A sent request as its path and decoded query items.
std::string sentAs(const FakeAppleMusicAPI::Request& request) {
    // The recorded target holds only a path and query, so a placeholder scheme and host make it
    // parseable; neither reaches the returned text.
    const auto url = URL::make("http://host" + request.target.toStdString());
    if (!url) return "unreadable target " + request.target.toStdString();
    std::string text = url->path();
    const auto items = url->queryItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Names and values come out decoded, so a sent include%5Bsongs%5D=artists reads
        // include[songs]=artists in the expectations.
        text += (i == 0 ? "?" : "&") + items[i].name;
        // An item without a value is written as its bare name, which keeps "a" apart from "a=".
        if (items[i].value) text += "=" + *items[i].value;
    }
    return text;
}

// Builds one page of library songs in the order of ids. An empty next leaves the link out, which
// makes the page the last one. Ids and next go into the JSON unescaped, so they must hold no
// quotes or backslashes.
QByteArray songsPage(const std::vector<std::string>& ids, const std::string& next = "") {
    std::string text = R"({"data":[)";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += std::string(i == 0 ? "" : ",") + R"({"id":")" + ids[i] + R"(","type":"library-songs","attributes":{"name":"Song"}})";
    }
    text += "]";
    if (!next.empty()) text += R"(,"next":")" + next + R"(")";
    return QByteArray::fromStdString(text + "}");
}

// Every test drives a real reader through run() and then compares what the fake API received with
// the holds noted in waits. Both readers are built on the same client, account and traffic, so a
// change to the account or the throttle reaches them without rebuilding.
class LibraryWebReadersTest : public ::testing::Test, protected WebClientFixture {
protected:
    // Runs body on the event loop; whenever it waits for its turn, notes how long the traffic
    // holds it and moves the traffic's clock there.
    template <class Body>
    auto run(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        // The bound turns a read that never stops waiting into a failed expectation instead of an
        // endless loop.
        for (int turn = 0; turn < 100; ++turn) {
            // Two things can stop progress: the task has finished, or it sleeps on the manual
            // clock and needs that clock moved.
            const bool settled = spinUntil([&] { return handle.isFinished() || trafficClock.sleeperCount() > 0; });
            if (!settled || handle.isFinished()) break;
            // Must be noted before the advance: once the clock stands at nextStart(), the
            // difference is gone.
            waits.push_back(traffic.nextStart() - trafficClock.now());
            trafficClock.advance(traffic.nextStart());
        }
        EXPECT_TRUE(handle.isFinished());
        // Rethrows the error the task ended with, which songsFailure() relies on to sort failures.
        return handle.get();
    }

    std::vector<Track> readSongs() {
        auto read = [this]() -> async::Task<std::vector<Track>> { co_return co_await songs.readSongsQuietly(); };
        return run(read);
    }

    // The error a songs read ends with, as its description's owner type and case.
    std::string songsFailure() {
        try {
            readSongs();
        } catch (const URLError& error) {
            // Only badURL is told apart; other URL errors share one label. An exception of a type
            // not caught here leaves the function and fails the test.
            return error.errorCase() == URLError::Case::badURL ? "badURL" : "URLError";
        } catch (const CatalogError& error) {
            return std::string(rawValue(error.errorCase()));
        } catch (const MusicDataRequestError& error) {
            return "refused " + std::to_string(error.status());
        }
        return "no failure";
    }

    std::vector<std::string> sent() const {
        std::vector<std::string> texts;
        for (const auto& request : api.requests()) texts.push_back(sentAs(request));
        return texts;
    }

    // The fixture base is constructed before these members, so client, account and traffic already
    // exist here. Tests that need another server assign a new import to songs.
    LibrarySongImport songs = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    LibraryPlaylistImport playlists = AppleLibraryPageGateway::makePlaylistImport(client, account, traffic);
    std::vector<async::Duration> waits;
};

TEST_F(LibraryWebReadersTest, ThreeRateLimitsHoldFifteenThirtyAndSixtySecondsAndTheAnswerClearsBothCounters) {
    // Starting from a nonzero count lets the comparison with a fresh ImportThrottle below show
    // that the success reset this counter too.
    traffic.throttle().exhaustedInARow = 2;
    // The listed answers are served one per request, so the fourth request is the first to
    // succeed. The holds add up to 105 seconds, passed on the manual clock alone.
    api.route("/v1/me/library/songs",
              std::vector<Answer>{Answer::tooManyRequests(), Answer::tooManyRequests(), Answer::tooManyRequests(),
                                  Answer::json(songsPage({"i.1"}))});
    EXPECT_EQ(readSongs().size(), 1u);
    EXPECT_EQ(waits, (std::vector<async::Duration>{15s, 30s, 60s}));
    EXPECT_EQ(api.requests().size(), 4u);
    EXPECT_EQ(traffic.throttle(), ImportThrottle{});
    EXPECT_EQ(sink->messages().size(), 3u);
}

TEST_F(LibraryWebReadersTest, FourServerErrorsHoldTwoFourAndEightSecondsThenTheReadFails) {
    // A single answer is repeated for each request. The first three failures are each followed by
    // a hold, the fourth ends the read at once: four requests, three waits.
    api.route("/v1/me/library/songs", Answer::serverError(503));
    EXPECT_EQ(songsFailure(), "refused 503");
    EXPECT_EQ(waits, (std::vector<async::Duration>{2s, 4s, 8s}));
    EXPECT_EQ(api.requests().size(), 4u);
    // The whole abandoned read counts once, not once per 503.
    EXPECT_EQ(traffic.throttle().exhaustedInARow, 1);
}

TEST_F(LibraryWebReadersTest, SongPagesFollowTheirLinksWithTheReadersOwnIncludeItems) {
    // The link carries include values that differ from the reader's. The second address below
    // keeps the link's offset=100 but has catalog and artists in place of albums and composers,
    // and no limit, as the link named none.
    api.route("/v1/me/library/songs?limit=100&include=catalog&include%5Bsongs%5D=artists",
              Answer::json(songsPage({"i.1"}, "/v1/me/library/songs?offset=100&include=albums&include[songs]=composers")));
    api.route("/v1/me/library/songs", Answer::json(songsPage({"i.2"})));
    EXPECT_EQ(readSongs().size(), 2u);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/v1/me/library/songs?limit=100&include=catalog&include[songs]=artists",
                                                "/v1/me/library/songs?offset=100&include=catalog&include[songs]=artists"}));
    // The first page goes out without a hold; the single 400 ms wait lies between the two pages.
    EXPECT_EQ(waits, (std::vector<async::Duration>{400ms}));
}

TEST_F(LibraryWebReadersTest, LinksOffTheSongsPathHostPortOrSchemeSendNothing) {
    const std::string port = std::to_string(api.port());
    // Each link breaks one rule only: path, host, port, then scheme. The port case uses 1, or 2
    // should the API itself listen on 1, so it can't match by chance.
    const std::vector<std::string> links{
        "/v1/me/library/albums?offset=100",
        "http://localhost:" + port + "/v1/me/library/songs?offset=100",
        "http://127.0.0.1:" + std::to_string(api.port() == 1 ? 2 : 1) + "/v1/me/library/songs?offset=100",
        "https://127.0.0.1:" + port + "/v1/me/library/songs?offset=100",
    };
    for (const std::string& link : links) {
        // A new server for each link starts the request count at zero, and songs is rebuilt
        // because an import is tied to the client it was made with.
        FakeAppleMusicAPI server;
        platform::WebMusicDataClient serverClient{manager, networkClock, platform::MusicTokens("d", "u"), server.root()};
        songs = AppleLibraryPageGateway::makeSongImport(serverClient, account, traffic);
        std::string next = link;
        if (link.starts_with("http")) {
            // The links were written with the fixture API's port. Without this swap the localhost
            // and https links would also differ in port, and a port check alone could refuse them.
            const std::string ownPort = std::to_string(server.port());
            // The search resumes behind the inserted port, so text just written is not matched
            // again.
            for (auto at = next.find(port); at != std::string::npos; at = next.find(port, at + ownPort.size())) {
                next.replace(at, port.size(), ownPort);
            }
        }
        server.route("/v1/me/library/songs", Answer::json(songsPage({"i.1"}, next)));
        try {
            readSongs();
            ADD_FAILURE() << "read succeeded with " << next;
        } catch (const URLError& error) {
            EXPECT_EQ(error.errorCase(), URLError::Case::badURL) << next;
        }
        // The one request is the first page; the link in its answer was refused before anything
        // was sent.
        EXPECT_EQ(server.requests().size(), 1u) << next;
    }
}

TEST_F(LibraryWebReadersTest, ARepeatedLinkIsRefusedAndAnOversizedAnswerIsGivenUp) {
    // The second link differs from the first by include=x, yet counts as repeated: the reader puts
    // its own include items in place of the link's, so both lead to the same address.
    api.route("/v1/me/library/songs",
              std::vector<Answer>{Answer::json(songsPage({"i.1"}, "/v1/me/library/songs?offset=100")),
                                  Answer::json(songsPage({"i.2"}, "/v1/me/library/songs?offset=100&include=x"))});
    EXPECT_EQ(songsFailure(), "resourceUnavailable");
    EXPECT_EQ(api.requests().size(), 2u);

    // A separate server keeps the two requests above out of the second count.
    FakeAppleMusicAPI server;
    platform::WebMusicDataClient serverClient{manager, networkClock, platform::MusicTokens("d", "u"), server.root()};
    songs = AppleLibraryPageGateway::makeSongImport(serverClient, account, traffic);
    server.route("/v1/me/library/songs", Answer::oversized(8388609));
    EXPECT_EQ(songsFailure(), "resourceUnavailable");
    // Unlike a 429 or 503, an oversized answer is not asked for again.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(LibraryWebReadersTest, WithoutAuthorizationNothingIsSent) {
    // Set after the readers were built, so this also shows that the status is looked up when a
    // read begins.
    account.status = platform::MusicAuthorizationStatus::denied;
    EXPECT_EQ(songsFailure(), "authorizationRequired");
    EXPECT_TRUE(api.requests().empty());
}

TEST_F(LibraryWebReadersTest, PlaylistTracksAskForTheCatalogFromTheFirstPage) {
    // The library song itself has only a name; the catalog ID and ISRC expected below can come
    // only from the related catalog song. The next link lacks include=catalog, which the reader
    // must add again.
    api.route("/v1/me/library/playlists/p.1/tracks?limit=100&include=catalog",
              Answer::json(R"({"data":[{"id":"i.1","type":"library-songs","attributes":{"name":"S"},
                  "relationships":{"catalog":{"data":[{"id":"100","type":"songs","attributes":{"isrc":"USRC17607839"}}]}}}],
                  "next":"/v1/me/library/playlists/p.1/tracks?offset=100"})"));
    // An empty page without a link ends the read and adds no track.
    api.route("/v1/me/library/playlists/p.1/tracks", Answer::json(R"({"data":[]})"));
    auto read = [this]() -> async::Task<std::vector<Track>> {
        const ResourceID playlist{"p.1", ResourceKind::playlist, ResourceOrigin::library};
        co_return co_await playlists.readTracks(playlist);
    };
    const auto tracks = run(read);
    EXPECT_EQ(sent(), (std::vector<std::string>{"/v1/me/library/playlists/p.1/tracks?limit=100&include=catalog",
                                                "/v1/me/library/playlists/p.1/tracks?offset=100&include=catalog"}));
    // Asserted rather than expected, as the lines below index the first track.
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].catalogID, (ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog}));
    EXPECT_EQ(tracks[0].isrc, "USRC17607839");
}

TEST_F(LibraryWebReadersTest, PlaylistsAreReadWithTheCatalogIncluded) {
    // This route has no query and still answers a request with one, so the query is checked
    // through sent().
    api.route("/v1/me/library/playlists",
              Answer::json(R"({"data":[{"id":"p.1","type":"library-playlists","attributes":{"name":"Mix"}}]})"));
    auto read = [this]() -> async::Task<std::vector<MusicResource>> { co_return co_await playlists.readPlaylists(); };
    const auto resources = run(read);
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].title, "Mix");
    EXPECT_EQ(sent(), (std::vector<std::string>{"/v1/me/library/playlists?limit=100&include=catalog"}));
}

}  // namespace
}  // namespace library_web_readers_test
}  // namespace lorvane::testing
