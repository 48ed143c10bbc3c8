// The discovery pipeline on the manual clock: what a run fetches and publishes, its failures and
// their bookkeeping, the watchdog, the minimum loading time, and cancellation after every step.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneCore/access/LibraryGatewayHTTPError.h"
#include "taste/DiscoveryHarness.h"

namespace lorvane::testing {
namespace discovery_pipeline_test {
namespace {

using namespace std::chrono_literals;
using Phase = DiscoveryController::Phase;

// Drives whole discovery runs on manual time and compares the gateway's call log, the published
// state, the saved file and the pacer with what a run should leave. A test scripts the gateway's
// answers and failures, gives the controller a snapshot, calls load() and then steps or settles
// the harness. The clock moves 0.1 s in a step that finds no gateway call waiting, which sets how
// exactly a test can stop at a failure. The last test repeats one run with a reset after each
// possible step.
std::vector<std::string> bundleCalls(const ScriptedDiscoveryGateway& gateway) {
    std::vector<std::string> calls;
    for (const auto& call : gateway.calls) {
        if (call.starts_with("bundle ")) calls.push_back(call.substr(7));
    }
    return calls;
}

std::set<std::string> suggestedRoots(const DiscoveryController& controller) {
    std::set<std::string> roots;
    for (const auto& s : controller.suggestions()) roots.insert(s.root.artist.id);
    return roots;
}

TEST(DiscoveryPipeline, FetchesThePlannedRootsThenTheirRelatedArtistsAndPublishes) {
    DiscoveryHarness h;
    // Artist 13 and the repeated 1 probe the limits. A root offers its first two related artists,
    // so 13 is passed over although the seven calls leave room for two more out of nine. Root 3
    // lists 1, whose bundle has already been fetched, so only 31 is requested for it.
    h.gateway.related = {{"1", {"11", "12", "13"}}, {"2", {"21"}}, {"3", {"1", "31"}}, {"4", {"41"}}, {"5", {"51"}}};
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1", "2", "3", "4", "5"}), false);
    h.controller.load();
    EXPECT_EQ(h.controller.phase(), Phase::loading);
    h.settle();

    // Three planned roots, then the related artists of the enabled roots in id order, within
    // the remaining six requests.
    EXPECT_EQ(bundleCalls(h.gateway), (std::vector<std::string>{"1", "2", "3", "11", "12", "21", "31"}));
    EXPECT_EQ(h.controller.phase(), Phase::ready);
    EXPECT_FALSE(h.controller.isRunning());
    EXPECT_FALSE(h.controller.hasTimeout());
    EXPECT_EQ(suggestedRoots(h.controller), (std::set<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(h.controller.resources().contains("album:11"));
    EXPECT_EQ(h.controller.roots().size(), 5u);
    // Saved for the next start.
    const auto stored = h.store.load(h.gateway.current);
    EXPECT_EQ(stored.bundles.size(), 7u);
    EXPECT_EQ(stored.rootFetchedAt.size(), 3u);

    // The next run within a day fetches the two roots left, and no related artist again.
    h.gateway.calls.clear();
    h.controller.load();
    h.settle();
    EXPECT_EQ(bundleCalls(h.gateway), (std::vector<std::string>{"4", "5", "41", "51"}));
    EXPECT_EQ(suggestedRoots(h.controller), (std::set<std::string>{"1", "2", "3", "4", "5"}));
}

TEST(DiscoveryPipeline, ARunThatEndsEarlyPublishesAfterTheMinimumLoadingTime) {
    DiscoveryHarness h;
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    h.controller.load();
    h.executor.runUntilIdle();
    // The only bundle is answered without waiting in the gateway, yet the result is held back
    // until 0.6 s after load(): still loading at 500 ms, ready at 600 ms.
    h.clock.advance(500ms);
    EXPECT_EQ(h.controller.phase(), Phase::loading);
    h.clock.advance(100ms);
    EXPECT_EQ(h.controller.phase(), Phase::ready);
}

TEST(DiscoveryPipeline, APlannedServerErrorKeepsWhatArrivedAndHoldsThePacerFiveSeconds) {
    DiscoveryHarness h;
    h.gateway.related = {{"1", {"11"}}};
    h.gateway.bundleFailures["3"] = std::make_exception_ptr(LibraryGatewayHTTPError(503, std::nullopt, false));
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1", "2", "3"}), false);
    h.controller.load();
    // The loop below stops at the third bundle call, because settle() would carry the clock past
    // the failure from which retryAfter is measured. Each step drains the executor, so the failure
    // has been handled by then.
    h.executor.runUntilIdle();
    while (h.controller.isRunning() && bundleCalls(h.gateway).size() < 3) h.step();
    const Date failedAt = h.now();
    EXPECT_GE(h.traffic.holdUntil() - h.clock.now(), 4900ms);
    h.settle();

    EXPECT_EQ(bundleCalls(h.gateway), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(h.controller.phase(), Phase::failed);
    EXPECT_EQ(h.controller.retryAfter(), failedAt.addingTimeInterval(60));
    const auto stored = h.store.load(h.gateway.current);
    EXPECT_EQ(stored.bundles.size(), 2u);
    // Not recomputed in this run: what step 3 showed stays (nothing was cached then).
    EXPECT_TRUE(h.controller.suggestions().empty());
}

TEST(DiscoveryPipeline, RateLimitsHoldThePacerByTheThrottleAndABundleResetsIt) {
    struct Row {
        std::optional<std::int64_t> retryAfter;
        async::Duration hold;
    };
    // With a retryAfter of 10 in the error the hold is 10 s, and without one the first refusal
    // holds 15 s. The controller's own retryAfter is 60 s in both rows, so the two delays are
    // separate.
    const Row rows[] = {{10, 10s}, {std::nullopt, 15s}};
    for (const auto& row : rows) {
        DiscoveryHarness h;
        h.gateway.bundleFailures["2"] = std::make_exception_ptr(LibraryGatewayHTTPError(429, row.retryAfter, false));
        h.controller.updateSnapshot(DiscoveryHarness::pinning({"1", "2"}), false);
        h.controller.load();
        while (bundleCalls(h.gateway).size() < 2) h.step();
        h.executor.runUntilIdle();
        EXPECT_EQ(h.traffic.holdUntil() - h.clock.now(), row.hold);
        EXPECT_EQ(h.traffic.rateLimitUntil(), h.traffic.holdUntil());
        EXPECT_EQ(h.controller.retryAfter(), h.now().addingTimeInterval(60));
        EXPECT_EQ(h.traffic.throttle().consecutiveThrottles, 1);
        h.settle();
        EXPECT_EQ(h.controller.phase(), Phase::failed);

        // The next run waits out retryAfter, and its bundle clears the refusal count.
        h.controller.load();
        h.settle();
        EXPECT_EQ(h.traffic.throttle().consecutiveThrottles, 0);
        EXPECT_EQ(h.controller.phase(), Phase::ready);
    }
}

TEST(DiscoveryPipeline, ARefusalThatIsNoRateLimitOrServerErrorOnlyMovesRetryAfter) {
    DiscoveryHarness h;
    h.gateway.bundleFailures["1"] = std::make_exception_ptr(LibraryGatewayHTTPError(404, std::nullopt, false));
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    h.controller.load();
    while (bundleCalls(h.gateway).empty()) h.step();
    h.executor.runUntilIdle();
    // Noted within the last step of 0.1 s.
    EXPECT_NEAR(h.controller.retryAfter().timeIntervalSince(h.now()), 60, 0.15);
    // Unlike 429 and 503, a 404 leaves the pacer without a hold and the throttle at its default
    // state; only this controller waits, for 60 s.
    EXPECT_LE(h.traffic.holdUntil(), h.clock.now());
    EXPECT_EQ(h.traffic.throttle(), ImportThrottle{});
    h.settle();
    EXPECT_EQ(h.controller.phase(), Phase::failed);
}

TEST(DiscoveryPipeline, AFailedFollowUpLosesTheWholeRun) {
    DiscoveryHarness h;
    h.gateway.related = {{"1", {"11"}}};
    // Artist 1 has arrived by now, and 11 is its related artist, fetched in the second stage. A
    // failure there throws away bundle 1 too, in memory and on disk, unlike a failure among the
    // planned roots, which keeps what came before it.
    h.gateway.bundleFailures["11"] = std::make_exception_ptr(std::runtime_error("connection lost"));
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    h.controller.load();
    h.settle();
    EXPECT_EQ(h.controller.phase(), Phase::failed);
    EXPECT_TRUE(h.controller.cache()->bundles.empty());
    EXPECT_FALSE(std::filesystem::exists(*h.store.url()));
    // A connection error moves retryAfter but does not hold the pacer.
    EXPECT_LE(h.traffic.holdUntil(), h.clock.now());
}

TEST(DiscoveryPipeline, AnotherAccountAtTheEndResetsEverything) {
    DiscoveryHarness h;
    // The queue takes its copy before current changes, so the first context() call answers account
    // a and later ones answer account b. The run asks for the context again before it ends, and a
    // different account discards the cache instead of saving it.
    h.gateway.contexts = {h.gateway.current};
    h.gateway.current.account = std::string(64, 'b');
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    h.controller.load();
    h.settle();
    EXPECT_EQ(h.controller.phase(), Phase::idle);
    EXPECT_FALSE(h.controller.cache());
    EXPECT_TRUE(h.controller.roots().empty());
    EXPECT_FALSE(std::filesystem::exists(*h.store.url()));
}

TEST(DiscoveryPipeline, TheWatchdogEndsARunHeldAtThePacer) {
    DiscoveryHarness h;
    // The hold outlasts the loop below: 700 steps of 0.1 s make 70 s, less than 120 s, so only the
    // watchdog can end the run in that time.
    h.traffic.hold(120s, true);
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    h.controller.load();
    for (int i = 0; i < 700 && h.controller.phase() == Phase::loading; ++i) h.step();
    EXPECT_EQ(h.controller.phase(), Phase::failed);
    EXPECT_FALSE(h.controller.isRunning());
    EXPECT_EQ(h.controller.retryAfter(), h.now().addingTimeInterval(60));
    h.settle();
    EXPECT_TRUE(bundleCalls(h.gateway).empty());
    EXPECT_FALSE(std::filesystem::exists(*h.store.url()));
}

TEST(DiscoveryPipeline, ARetryDelayShowsThePreviousResultsAndSendsNothingMeanwhile) {
    DiscoveryHarness h;
    // A run plans three roots, so the fourth is left for the second run, which makes artist 4 the
    // one whose request can fail.
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1", "2", "3", "4"}), false);
    h.controller.load();
    h.settle();
    const auto shown = h.controller.suggestions();
    ASSERT_FALSE(shown.empty());

    h.gateway.bundleFailures["4"] = std::make_exception_ptr(std::runtime_error("down"));
    h.controller.load();
    h.settle();
    ASSERT_EQ(h.controller.phase(), Phase::failed);
    h.clock.advance(30s);

    const auto before = bundleCalls(h.gateway).size();
    h.controller.load();
    h.executor.runUntilIdle();
    EXPECT_EQ(h.controller.suggestions(), shown);
    EXPECT_EQ(h.controller.phase(), Phase::loading);
    // 30 s and 29 s stop just short of the 60 s delay. Until then the run counts as loading and
    // shows the old suggestions, though load() itself clears them.
    h.clock.advance(29s);
    EXPECT_EQ(bundleCalls(h.gateway).size(), before);
    h.settle();
    EXPECT_EQ(bundleCalls(h.gateway).size(), before + 1);
    EXPECT_EQ(h.controller.phase(), Phase::ready);
}

TEST(DiscoveryPipeline, NoRequestLeavesWhileTheForegroundIsBusy) {
    DiscoveryHarness h;
    bool busy = true;
    h.controller.foregroundBusy = [&] { return busy; };
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), false);
    h.controller.load();
    // A hundred steps are 10 s, too short for the watchdog, so the run is still waiting when busy
    // turns false.
    for (int i = 0; i < 100; ++i) h.step();
    EXPECT_TRUE(bundleCalls(h.gateway).empty());
    busy = false;
    h.settle();
    EXPECT_EQ(bundleCalls(h.gateway), (std::vector<std::string>{"1"}));
}

TEST(DiscoveryPipeline, FavouritesAreScannedAcrossRunsAndTheTwentyFirstPageAbandonsTheScan) {
    DiscoveryHarness h;
    const auto link = [](int page) {
        return *URL::make("https://api.music.apple.com/v1/me/library/artists?offset=" + std::to_string(page * 100));
    };
    for (int page = 0; page < 25; ++page) {
        DiscoveryFavoritePage favorites;
        favorites.artists = {catalogArtist(std::to_string(100 + page)), catalogArtist("100")};
        favorites.next = link(page + 1);
        h.gateway.pages[page == 0 ? "" : link(page).absoluteString()] = favorites;
    }
    h.controller.updateSnapshot(UserSnapshot{}, true);
    h.controller.load();
    h.settle();
    // Six pages in a run, three requests left for the plan (no roots yet).
    EXPECT_EQ(h.controller.cache()->favoritePages, 6);
    EXPECT_EQ(h.controller.cache()->favoritesNext, link(6));
    EXPECT_EQ(h.controller.phase(), Phase::ready);

    // At six pages a run the third run ends with 18 pages, so the 21st falls in the fourth. The
    // partial scan is dropped as a whole, and favorites is empty because no scan has completed.
    for (int run = 0; run < 3; ++run) {
        h.controller.load();
        h.settle();
    }
    // Pages 19 to 24 were asked for in the fourth run: the 21st abandoned the scan.
    EXPECT_EQ(h.controller.phase(), Phase::failed);
    EXPECT_EQ(h.controller.cache()->favoritePages, 0);
    EXPECT_TRUE(h.controller.cache()->pendingFavorites.empty());
    EXPECT_FALSE(h.controller.cache()->favoritesNext);
    EXPECT_TRUE(h.controller.cache()->favorites.empty());
    EXPECT_GT(h.controller.retryAfter(), h.now());
}

TEST(DiscoveryPipeline, ACompletedScanKeepsTheFirstOfEveryRepeatedArtist) {
    DiscoveryHarness h;
    DiscoveryFavoritePage only;
    only.artists = {catalogArtist("7"), catalogArtist("8"), catalogArtist("7")};
    h.gateway.pages[""] = only;
    h.controller.updateSnapshot(UserSnapshot{}, true);
    h.controller.load();
    h.settle();
    EXPECT_EQ(h.controller.cache()->favorites, (std::vector<MusicResource>{catalogArtist("7"), catalogArtist("8")}));
    EXPECT_TRUE(h.controller.cache()->favoritesFetchedAt);
    EXPECT_EQ(h.controller.roots().size(), 2u);
    // Within the next day no page is read again.
    h.gateway.calls.clear();
    h.controller.load();
    h.settle();
    EXPECT_EQ(std::count_if(h.gateway.calls.begin(), h.gateway.calls.end(),
                            [](const std::string& c) { return c.starts_with("page"); }),
              0);
}

TEST(DiscoveryPipeline, ARepeatedNextLinkKeepsNoneOfThePage) {
    DiscoveryHarness h;
    const auto loop = *URL::make("https://api.music.apple.com/v1/me/library/artists?offset=100");
    DiscoveryFavoritePage first;
    first.artists = {catalogArtist("7")};
    first.next = loop;
    DiscoveryFavoritePage again;
    again.artists = {catalogArtist("8")};
    // This page was reached by the very link it names as next, so following it would never end.
    // The page is dropped with artist 8, artist 7 from the page before stays pending, and the
    // failure does not stop the planned bundle of artist 1.
    again.next = loop;
    h.gateway.pages[""] = first;
    h.gateway.pages[loop.absoluteString()] = again;
    h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), true);
    h.controller.load();
    h.settle();
    EXPECT_EQ(h.controller.phase(), Phase::failed);
    EXPECT_EQ(h.controller.cache()->pendingFavorites, (std::vector<MusicResource>{catalogArtist("7")}));
    // The plan still ran and was saved.
    EXPECT_TRUE(h.store.load(h.gateway.current).bundles.contains("1"));
}

// Cancels the run after each of its steps in turn, fully or not: nothing of the stale run is
// published or saved afterwards, and the controller is left idle or as the reset left it.
TEST(DiscoveryPipeline, CancellingAfterEveryStepLeavesTheControllerConsistent) {
    // With holds set, a gateway call parks until a step releases it, so a cancel can land before,
    // between and after the calls. The pin gives root 1, the favourites page gives root 2, and
    // each has a related artist, so the run passes through scan, plan and follow-up.
    const auto prepare = [](DiscoveryHarness& h) {
        h.gateway.holds = true;
        h.gateway.related = {{"1", {"11"}}, {"2", {"21"}}};
        DiscoveryFavoritePage favorites;
        favorites.artists = {catalogArtist("2")};
        h.gateway.pages[""] = favorites;
        h.controller.updateSnapshot(DiscoveryHarness::pinning({"1"}), true);
        h.controller.load();
    };
    // An undisturbed run counts the steps. Executor and clock are manual, so k steps in a fresh
    // harness reach the same point; k = 0 cancels right after load() and k = steps after the run
    // has finished.
    DiscoveryHarness whole;
    prepare(whole);
    int steps = 0;
    while (whole.step()) ++steps;
    ASSERT_EQ(whole.controller.phase(), Phase::ready);
    ASSERT_GT(steps, 10);

    for (const bool full : {false, true}) {
        for (int k = 0; k <= steps; ++k) {
            DiscoveryHarness h;
            prepare(h);
            for (int i = 0; i < k; ++i) h.step();
            h.controller.reset(full);
            // The state is taken after reset(), whose own changes are allowed; from here on the
            // stale run may change nothing, neither a published value nor the list of files.
            const auto phase = h.controller.phase();
            const auto suggestions = h.controller.suggestions();
            const auto files = h.folder.listing();
            h.publications = 0;
            h.settle();
            SCOPED_TRACE("cancelled after step " + std::to_string(k) + (full ? ", fully" : ""));
            EXPECT_EQ(h.publications, 0);
            EXPECT_EQ(h.controller.phase(), phase);
            EXPECT_EQ(h.controller.suggestions(), suggestions);
            EXPECT_EQ(h.folder.listing(), files);
            EXPECT_FALSE(h.controller.isRunning());
            EXPECT_FALSE(h.controller.hasTimeout());
            // Cancelling resumes a parked gateway call with a CancellationError, so none may be
            // left waiting.
            EXPECT_EQ(h.gateway.waiting(), 0u);
            if (full) {
                EXPECT_EQ(h.controller.phase(), Phase::idle);
            }

            // And the next run starts afresh and completes.
            h.controller.load();
            h.settle();
            EXPECT_EQ(h.controller.phase(), Phase::ready);
            EXPECT_FALSE(h.controller.suggestions().empty());
        }
    }
}

}  // namespace
}  // namespace discovery_pipeline_test
}  // namespace lorvane::testing
