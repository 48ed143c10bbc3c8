// The Explore page model over the web form: the catalog service's web reads against the fake web
// API serving the demo catalog's pages. Every section loads as in the demo form, an oversized
// answer is given up while it arrives, and a refusal keeps its status and Retry-After.
#include <chrono>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

#include "Lorvane/explore/CatalogExploreReads.h"
#include "Lorvane/explore/Explore.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/URLError.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "catalog/WebCatalogFixture.h"
#include "navigation/NavigationDoubles.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/FakeMusicAccount.h"
#include "support/RunOnEventLoop.h"

namespace lorvane::testing {
namespace explore_web_test {
namespace {

using namespace std::chrono_literals;
using Answer = FakeAppleMusicAPI::Answer;

// Takes the Explore model through the catalog service's web reads to a fake web API, with answers
// arriving on the event loop and waits kept on manual clocks. The constructor serves the demo
// catalog, and a test that needs another answer sets its route before it reads. run() moves both
// the event loop and the traffic's clock until a task is done, and load() and fetchFailure() build
// on it. fetchFailure() goes below the page model and turns the end of a single GET into a short
// text, so that bounds, refusals and decoding failures can be compared directly.
class ExploreWebTest : public ::testing::Test, protected WebCatalogFixture {
protected:
    ExploreWebTest() : WebCatalogFixture(ArtworkTrust{std::string(platform::DemoCatalog::artworkHost)}) {
        service.webAPI = &client;
        api.serveDemo(pages);
    }

    template <class Body>
    auto run(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        for (int turn = 0; turn < 50 && !handle.isFinished(); ++turn) {
            // A task may wait for an answer, which needs the event loop, or for its turn in the
            // traffic, which needs the manual clock. The spin ends at the first sleeper or at the
            // finish, and the clock moves only if something sleeps on it; without that step a
            // paced request would never go out.
            spinUntil([&] { return handle.isFinished() || trafficClock.sleeperCount() > 0; });
            if (trafficClock.sleeperCount() > 0) trafficClock.advance(10s);
        }
        EXPECT_TRUE(handle.isFinished());
        return handle;
    }

    void load(bool more = false) {
        run([this, more]() -> async::Task<void> { co_await explore.loadSection(more); });
    }

    // The error a GET of the station genres ended with.
    std::string fetchFailure() {
        auto handle = run([this]() -> async::Task<void> {
            co_await service.fetchJSON("/v1/catalog/us/station-genres?limit=25", "/v1/catalog/us/station-genres");
        });
        // get() throws again what the task ended with. An error of a type not caught here leaves
        // the helper and fails the test, so an unexpected kind cannot pass as "none".
        try {
            handle.get();
        } catch (const CatalogError& error) {
            return std::string(rawValue(error.errorCase()));
        } catch (const MusicDataRequestError& error) {
            // A missing Retry-After is written as "-", so a 429 with 7 reads "refused 429 after 7"
            // and a 503 without one "refused 503 after -".
            return "refused " + std::to_string(error.status()) + " after " + error.retryAfter().value_or("-");
        } catch (const URLError& error) {
            return "URLError " + std::to_string(error.code());
        } catch (const json::DecodingError&) {
            return "decoding";
        }
        return "none";
    }

    // No test here moves this clock, so the page model's slow mark does not come up. The waits of
    // the traffic are on trafficClock, and the age of saved answers goes by wallClock.
    async::ManualClock clock;
    CatalogExploreReads reads{service};
    FakeCatalog catalogPages{clock};
    FakeUserData userData;
    FakeLibrary library;
    FakePlayback playback;
    AccessState access{true};
    // Built from the members above it, as explore is from reads and navigation, so the order of
    // these declarations has to stay.
    Navigation navigation{catalogPages, userData, library, playback, access, executor, clock, wallClock};
    Explore explore{reads, navigation, executor, clock};
};

TEST_F(ExploreWebTest, EverySectionLoadsFromTheWebAPI) {
    struct Case {
        CatalogExploreSection section;
        std::size_t items;
        std::size_t resources;
        std::size_t tracks;
    };
    // The same row counts as for the demo form, so a difference points to the web reads or the
    // decoding of their answers.
    const Case cases[] = {
        {CatalogExploreSection::charts, 0, 40, 20},  {CatalogExploreSection::genres, 25, 0, 0},
        {CatalogExploreSection::curators, 2, 0, 0},  {CatalogExploreSection::stations, 6, 3, 0},
        {CatalogExploreSection::djMixes, 0, 6, 0},   {CatalogExploreSection::electronicLabels, 25, 0, 0},
    };
    for (const auto& c : cases) {
        explore.selectSection(c.section);
        load();
        SCOPED_TRACE(std::string(rawValue(c.section)));
        EXPECT_EQ(explore.load(), PageLoad::ready());
        EXPECT_EQ(explore.items().size(), c.items);
        EXPECT_EQ(explore.resources().size(), c.resources);
        EXPECT_EQ(explore.tracks().size(), c.tracks);
    }
    explore.selectSection(CatalogExploreSection::electronicLabels);
    load();
    // The selected label comes from the list just loaded; the load after it reads that label's
    // playlists in place of the list.
    explore.setSelected(explore.items().front());
    load();
    EXPECT_EQ(explore.resources().size(), 2u);

    const CatalogExploreItem editors{"976439548", CatalogExploreItem::Kind::appleCurator, "Editors", std::nullopt};
    run([this, editors]() -> async::Task<void> { co_await explore.albumDiscovery().load(editors, reads); });
    EXPECT_FALSE(explore.albumDiscovery().albums().empty());
    EXPECT_TRUE(explore.albumDiscovery().hasMore());
}

TEST_F(ExploreWebTest, AnOversizedAnswerIsGivenUpWhileItArrives) {
    // No length is announced: only counting what arrives tells the answer is too long.
    api.route("/v1/catalog/us/station-genres", Answer::unannounced(QByteArray(9 * 1024 * 1024, ' ')));
    // 9 MiB are 9437184 bytes, over the bound of 8388608 that the next test meets exactly.
    EXPECT_EQ(fetchFailure(), "resourceUnavailable");
    // The client has to close the connection itself, which shows that it did not read on to the
    // end. The fake server may notice this only after the read has failed, hence the spin.
    EXPECT_TRUE(spinUntil([&] { return api.closedByClientCount() == 1; }));
}

TEST_F(ExploreWebTest, AnAnswerOfExactlyTheBoundIsRead) {
    QByteArray body = R"({"data":[]})";
    // The JSON is 11 bytes long, so 8388597 spaces fill it up to exactly 8388608. Space after the
    // value is allowed in JSON, so the length alone decides: this body is read, and one space more
    // is refused.
    body.append(QByteArray(8388608 - body.size(), ' '));
    api.route("/v1/catalog/us/station-genres", Answer::json(body));
    EXPECT_EQ(fetchFailure(), "none");
    body.append(' ');
    api.route("/v1/catalog/us/station-genres", Answer::json(body));
    EXPECT_EQ(fetchFailure(), "resourceUnavailable");
}

TEST_F(ExploreWebTest, ARefusalKeepsItsStatusAndRetryAfter) {
    api.route("/v1/catalog/us/station-genres", Answer::tooManyRequests(QByteArray("7")));
    EXPECT_EQ(fetchFailure(), "refused 429 after 7");
    api.route("/v1/catalog/us/station-genres", Answer::serverError(503));
    EXPECT_EQ(fetchFailure(), "refused 503 after -");
    // The item has no attributes. The answer arrives but cannot be decoded, and must be told apart
    // from a refusal.
    api.route("/v1/catalog/us/station-genres", Answer::json(R"({"data":[{"id":"1","type":"station-genres"}]})"));
    EXPECT_EQ(fetchFailure(), "decoding");
}

TEST_F(ExploreWebTest, AThrottledCoverIsLeftOutAndThePageKeptBriefly) {
    // Every station genre's cover lookup is refused for now.
    api.route("/v1/catalog/us/station-genres", Answer::json(R"({"data":[{"id":"5000","type":"station-genres","attributes":{"name":"Jazz"}}]})"));
    // The cover of a station genre is looked up among its stations, so refusing this path leaves
    // the list itself readable and only the cover missing.
    api.route("/v1/catalog/us/station-genres/5000/stations", Answer::tooManyRequests());
    // The catalog is read directly and not through the page model, because the mark for covers
    // left out sits on the returned page.
    auto handle = run([this]() -> async::Task<CatalogExplorePage> {
        co_return co_await reads.explore(CatalogExploreSection::stations, std::nullopt, "", 0, std::nullopt);
    });
    const CatalogExplorePage page = handle.get();
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_FALSE(page.items.front().artworkURL);
    // The row is kept without its cover, and the mark tells that asking again later may still
    // bring one.
    EXPECT_TRUE(page.coversLeftOutForWait);
    const auto saved = service.savedExplore(CatalogExploreSection::stations, std::nullopt, "");
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->isFresh);
    // The page is fresh right after the read and must no longer be so 31 seconds later. It is
    // still there as a saved answer, so it can be painted while the covers are asked for again.
    wallClock.advance(31);
    EXPECT_FALSE(service.savedExplore(CatalogExploreSection::stations, std::nullopt, "")->isFresh);
}

}  // namespace
}  // namespace explore_web_test
}  // namespace lorvane::testing
