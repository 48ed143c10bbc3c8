// The application model's access refresh, its authorization request and subscription updates,
// the page retry and the reread of pages that wanted a subscription, the settings changes and the
// maintenance actions, over a started model whose account answers are replaced by the test.
#include <gtest/gtest.h>

#include <optional>

#include "AppFixture.h"
#include "Lorvane/storage/UserDataError.h"
#include "LorvaneCore/access/MusicTokenRequestError.h"
#include "LorvaneCore/foundation/URLError.h"
#include "catalog/CatalogFixture.h"

namespace lorvane::testing {
namespace app_model_access_test {
namespace {

async::Task<CatalogResults> noResults() { co_return CatalogResults{}; }

// The co_return after the throw is never reached, but it makes this a coroutine. Without it the
// function would throw at the call itself; as written, the failure goes into the task and comes
// out where the task is awaited. The error is taken by value so that it lives in the coroutine's
// own frame.
async::Task<CatalogResults> failing(std::exception_ptr error) {
    std::rethrow_exception(error);
    co_return CatalogResults{};
}

// A page of results that arrives once the test resumes it.
async::Task<CatalogResults> parkedResults(std::vector<async::Continuation<void>>* parked) {
    // The coroutine keeps only a pointer to the caller's vector, so the vector has to outlive the
    // point where the read parks itself in it.
    auto park = [parked](async::Continuation<void> read) { parked->push_back(read); };
    co_await async::withContinuation<void>(park);
    CatalogResults results;
    // One track, so that a late answer accepted by mistake would show up as a row; an empty answer
    // could not be told from a dropped one.
    results.tracks.push_back(Track(Track::Parts{
        .id = ResourceID{"late", ResourceKind::song, ResourceOrigin::catalog}, .title = "Late", .artist = "Someone"}));
    co_return results;
}

// What a read fails with when the account is not ready to play catalog content.
std::exception_ptr noSubscriptionFailure() {
    // The Explore case below shows the mapping: a read that fails with this error leaves the page
    // failed with the reason noSubscription.
    return std::make_exception_ptr(MusicTokenRequestError(MusicTokenRequestError::Case::userNotSignedIn));
}

// A started model whose account answers come from the members below. The replaced calls capture
// the fixture and read those members when they are called, so a test changes a member first and
// then runs refreshAccess, requestAuthorization or a subscription update to make the model notice.
// Changing a member alone moves nothing.
class AppModelAccessTest : public AppFixture {
protected:
    void SetUp() override {
        // The model starts on the answers it was made with and must reach the available state
        // before they are replaced, so that each test begins from the same place.
        model = makeModel();
        run(model->start());
        ASSERT_EQ(model->access().musicAccess(), MusicAccessState::available);
        model->accessCalls().isAuthorized = [this] { return authorized; };
        model->accessCalls().canPlayCatalogContent = [this]() -> async::Task<bool> {
            // A failure wins over the capability: with both set, the call throws and the
            // capability is never returned. This lambda is a coroutine and reaches the fixture
            // through its closure, so the closure must not be replaced while a call is under way.
            if (capabilityFailure) std::rethrow_exception(capabilityFailure);
            co_return capability;
        };
        model->accessCalls().requestAuthorization = [this]() -> async::Task<bool> {
            ++requests;
            // The account remembers the decision, so an isAuthorized call made after the request
            // agrees with what the request returned.
            authorized = grants;
            co_return grants;
        };
        // The catalog search counts its reads and answers nothing.
        model->search().searchCatalog = [this](std::string, std::int64_t) {
            ++searches;
            return noResults();
        };
        // Explore reads the web API's pages through a client the test can hold or fail.
        model->catalog().webAPI = &webPages;
    }
    // A test may end with an Explore read still held. It is let go and run out here, while the
    // model, the client and the clocks it uses still exist.
    void TearDown() override {
        webPages.holding = false;
        webPages.release();
        executor.runUntilIdle();
    }

    // A search results page for "rain", as the history would put it back.
    void showSearchResults() {
        // With hasMore set there is a next page for loadMore to ask for, which the search tests
        // rely on. No rows are put back with it, so tracks that appear later can only come from a
        // read.
        model->search().restoreState(PageSearch{.query = "rain", .term = "rain", .hasMore = true, .answered = true});
    }
    // Moves the clocks until a read of the curators (a section of the web API's pages) reaches
    // the web API and waits there.
    void holdExploreRead() {
        // Holding is switched on before the read starts, or the read could be answered before the
        // test sees it waiting.
        webPages.holding = true;
        model->explore().selectSection(CatalogExploreSection::curators);
        model->explore().setExploring(true);
        // Spawned and not run to its end, since a held read does not finish until
        // releaseExploreRead lets it go. The handle stays in the fixture so that the release can
        // wait for this very read.
        exploreRead = async::spawn(executor, model->explore().loadSection(false));
        driveUntil([&] { return webPages.heldCount() > 0; }, 60);
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_EQ(model->explore().load().kind(), PageLoad::Case::loading);
    }
    // Waits until the read itself has finished, so that a check made afterwards sees what the late
    // answer did and not merely that it was sent.
    void releaseExploreRead() {
        webPages.holding = false;
        webPages.release();
        driveUntil([&] { return exploreRead.isFinished(); }, 60);
    }
    // Moves the clocks in steps of one second and runs the ready work before each step, so that a
    // timer set by one step can fire in a later one. For two seconds the work runs at 0, 1 and 2;
    // the last run, after the loop, handles what the final advance made due.
    void drive(std::chrono::seconds duration) {
        for (std::chrono::seconds passed{0}; passed < duration; passed += std::chrono::seconds(1)) {
            executor.runUntilIdle();
            clock.advance(std::chrono::seconds(1));
        }
        executor.runUntilIdle();
    }

    // The order of these members matters. The client is built from the demo catalog and the model
    // keeps a pointer to the client, so the model is declared after both and destroyed before
    // them.
    platform::DemoCatalog demo;
    ScriptedDataClient webPages{demo};
    std::unique_ptr<AppModel> model;
    async::TaskHandle<void> exploreRead;
    // By default the account is authorized, able to play and ready to grant a request. A null
    // capabilityFailure means that the capability is returned as it stands.
    bool authorized = true;
    bool capability = true;
    bool grants = true;
    std::exception_ptr capabilityFailure;
    int requests = 0;
    int searches = 0;
};

TEST_F(AppModelAccessTest, ARefreshSetsTheAccessStateFromTheAccountsAnswers) {
    struct Case {
        const char* name;
        bool authorized;
        bool capability;
        std::exception_ptr failure;
        MusicAccessState expected;
        bool canPlay;
    };
    // The rows run in order on one model, and each starts from the state the row before it left.
    // The last row counts as a return of access only because the row before it withdrew the
    // authorization.
    const Case cases[] = {
        {"authorized and able to play", true, true, nullptr, MusicAccessState::available, true},
        {"no catalog playback", true, false, nullptr, MusicAccessState::catalogPlaybackUnavailable, false},
        {"a connection problem", true, true, std::make_exception_ptr(URLError(URLError::Case::timedOut)),
         MusicAccessState::networkUnavailable, false},
        {"a bad answer", true, true, std::make_exception_ptr(URLError(URLError::Case::badServerResponse)),
         MusicAccessState::serviceUnavailable, false},
        {"authorization withdrawn", false, true, nullptr, MusicAccessState::authorizationRequired, false},
        {"authorization given again", true, true, nullptr, MusicAccessState::available, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken before the refresh, as they describe the state the row starts from. Withdrawing
        // gives a new generation and leaves the reload count alone; the last row, with wasRequired
        // true, gives a new generation and one more reload. The first four rows change neither,
        // even where playing becomes impossible.
        const UUID generation = model->access().authorizationGeneration();
        const bool wasRequired = model->access().musicAccess() == MusicAccessState::authorizationRequired;
        const int reloads = model->accessReloads();
        authorized = c.authorized;
        capability = c.capability;
        capabilityFailure = c.failure;
        run(model->refreshAccess());
        EXPECT_EQ(model->access().musicAccess(), c.expected);
        EXPECT_EQ(model->access().canPlay(), c.canPlay);
        EXPECT_EQ(model->access().isAuthorized(), c.authorized);
        // Losing or regaining access starts a new epoch; regaining also reads the pages again.
        EXPECT_EQ(model->access().authorizationGeneration() != generation, !c.authorized || wasRequired);
        EXPECT_EQ(model->accessReloads(), reloads + (wasRequired && c.authorized ? 1 : 0));
    }
}

TEST_F(AppModelAccessTest, LosingAccessStopsTheRunningImport) {
    // Paced as a remote server's traffic, so that the demo's import is still running.
    model->traffic().setPaced(true);
    model->library().startImport();
    // Runs only what is ready now, without moving the clocks, so the paced import has begun but
    // cannot get to its end.
    executor.runUntilIdle();
    ASSERT_TRUE(model->library().isSyncing());
    authorized = false;
    run(model->refreshAccess());
    EXPECT_FALSE(model->library().isSyncing());
    EXPECT_EQ(model->library().importStatus(), LibraryImportStatus::idle());
    // The status goes back to idle at once, while the cancelled task may still be winding down.
    // The library is looked at only after the task is gone, since an earlier look could miss rows
    // written late.
    driveUntil([&] { return !model->library().hasSyncTask(); });
    EXPECT_TRUE(model->userData().snapshot().library.empty());
}

TEST_F(AppModelAccessTest, LosingAccessStopsTheSearchAndExploreAndAReturnShowsExploreAgain) {
    // The next page of search results, which the catalog is still reading.
    showSearchResults();
    std::vector<async::Continuation<void>> parked;
    // The next page now waits in the vector until the test resumes it, which lets access be lost
    // in the middle of the read.
    model->search().searchCatalog = [&parked](std::string, std::int64_t) { return parkedResults(&parked); };
    model->search().loadMore();
    executor.runUntilIdle();
    ASSERT_EQ(parked.size(), 1u);
    ASSERT_EQ(model->search().more(), PageLoad::loadingMore());
    authorized = false;
    run(model->refreshAccess());
    // A read cut off by the loss of access ends as ready and not as a failure, so the page shows
    // no error for it.
    EXPECT_EQ(model->search().more(), PageLoad::ready());
    // The exchange empties the vector before anything is resumed, so a read that parked itself
    // again during the loop could not disturb the list being walked. The resumed read brings its
    // one track, which must not reach the page.
    for (const auto& read : std::exchange(parked, {})) read.resume();
    executor.runUntilIdle();
    EXPECT_EQ(model->search().more(), PageLoad::ready());
    EXPECT_TRUE(model->navigation().page().tracks().empty());

    // The search is cleared before access returns, so that the rest of the test is about Explore
    // alone.
    model->search().reset();
    authorized = true;
    run(model->refreshAccess());

    // An Explore read the web API holds.
    holdExploreRead();
    authorized = false;
    run(model->refreshAccess());
    // The phase is already ready while the web API still holds the read: the model does not wait
    // for the answer in order to leave the loading state.
    EXPECT_EQ(model->explore().load(), PageLoad::ready());
    // It answers late: its rows are dropped.
    releaseExploreRead();
    EXPECT_TRUE(model->explore().items().empty());

    // Access comes back while the Explore page is still the one shown: it is read again.
    authorized = true;
    // No clock is driven between this refresh and the checks, so the reread of Explore has to be
    // over by the time the refresh is.
    run(model->refreshAccess());
    EXPECT_TRUE(model->explore().isExploring());
    EXPECT_EQ(model->explore().load(), PageLoad::ready());
    EXPECT_FALSE(model->explore().items().empty());
}

TEST_F(AppModelAccessTest, LosingAccessEmptiesTheOpenPageWithItsDetail) {
    const auto& album = demo.albums.front();
    const MusicResource resource{.id = ResourceID{album.id, ResourceKind::album, ResourceOrigin::catalog},
                                 .title = album.title};
    run(model->navigation().open(resource));
    // A reference to the model's one open page, so the checks after the loss look at the same
    // object. It must hold a detail and tracks first, or finding it empty later would prove
    // nothing.
    const OpenPage& page = model->navigation().page();
    ASSERT_TRUE(page.resourceDetail());
    ASSERT_FALSE(page.tracks().empty());

    authorized = false;
    run(model->refreshAccess());
    EXPECT_FALSE(page.resourceDetail());
    EXPECT_TRUE(page.tracks().empty());
    EXPECT_TRUE(page.resources().empty());
    EXPECT_TRUE(page.recentResources().empty());
    EXPECT_TRUE(model->playback().queue().entries.empty());
}

TEST_F(AppModelAccessTest, ARetryAsksForAccessOnlyWhenPermissionWasRefused) {
    using Reason = PageLoad::Reason;
    struct Case {
        const char* name;
        PageLoad load;
        bool asksForAccess;
    };
    // The reason decides and not the kind of failure: a refused permission asks for access whether
    // the page failed, kept its saved rows or only missed its next page, and the other reasons
    // never do.
    const Case cases[] = {
        {"permission refused", PageLoad::failed(Reason::noPermission), true},
        {"permission refused, saved rows kept", PageLoad::keptSaved(Reason::noPermission), true},
        {"permission refused for the next page", PageLoad::moreFailed(Reason::noPermission), true},
        {"no subscription", PageLoad::failed(Reason::noSubscription), false},
        {"offline, saved rows kept", PageLoad::keptSaved(Reason::offline), false},
        {"unknown", PageLoad::moreFailed(Reason::unknown), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The results page is put back for each row, so that the retry has a search to repeat. The
        // counters are cleared as well, because they live in the fixture and would carry over from
        // the row before.
        showSearchResults();
        requests = 0;
        searches = 0;
        run(model->retryPage(c.load));
        // The retry can leave work behind it; a second of driving lets that work reach the
        // counters before they are read.
        drive(std::chrono::seconds(1));
        EXPECT_EQ(requests, c.asksForAccess ? 1 : 0);
        // The reload of a results page runs its search again.
        if (!c.asksForAccess) {
            EXPECT_EQ(searches, 1);
        }
    }
}

TEST_F(AppModelAccessTest, ARegainedSubscriptionRereadsOnlyWhatFailedForWantOfOne) {
    OpenPage& page = model->navigation().page();
    Search& search = model->search();
    Explore& explore = model->explore();
    // The phase is set first because it decides how the failure lands: from loading the page fails
    // outright, from refreshing it keeps its saved rows. The page's current navigation generation
    // goes with the error, so that the failure belongs to the page now open.
    auto failPage = [&](PageLoad phase, std::exception_ptr error) {
        page.setLoadPhase(phase);
        page.failLoad(error, page.navigationGeneration());
    };
    auto failNextSearchPage = [&] {
        showSearchResults();
        search.searchCatalog = [](std::string, std::int64_t) { return failing(noSubscriptionFailure()); };
        search.loadMore();
        // Waiting only for the load to stop being busy could end on ready, with no failure in
        // place. The wait ends on a phase that is neither.
        driveUntil([&] { return !search.more().isBusy() && search.more() != PageLoad::ready(); }, 60);
    };
    auto failExplore = [&](bool shown) {
        // No answer kept from an earlier case: the read reaches the web API.
        model->catalog().invalidate();
        model->catalog().diskCache().clear();
        // Several failures are queued because one load may read more than once; what is left over
        // is cleared after the load, so that later reads are answered again.
        for (int i = 0; i < 20; ++i) webPages.failures.push_back(noSubscriptionFailure());
        explore.selectSection(CatalogExploreSection::curators);
        explore.setExploring(shown);
        run(explore.loadSection(false));
        webPages.failures.clear();
        ASSERT_EQ(explore.load(), PageLoad::failed(PageLoad::Reason::noSubscription));
    };
    struct Case {
        const char* name;
        std::function<void()> fail;
        bool rereads;
    };
    const Case cases[] = {
        {"the page failed", [&] { failPage(PageLoad::loading(), noSubscriptionFailure()); }, true},
        {"the page kept its saved rows", [&] { failPage(PageLoad::refreshing(), noSubscriptionFailure()); }, true},
        {"the page failed offline",
         [&] { failPage(PageLoad::loading(), std::make_exception_ptr(URLError(URLError::Case::timedOut))); }, false},
        {"the search's next page failed", failNextSearchPage, true},
        {"the shown Explore page failed", [&] { failExplore(true); }, true},
        {"an Explore page no longer shown failed", [&] { failExplore(false); }, false},
        {"nothing failed", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round first takes the subscription away and clears the page, the search and
        // Explore, and only then fails something. Otherwise a failure left by the round before
        // would make the last row, where nothing failed, ask for a reread.
        capability = false;
        run(model->refreshAccess());
        ASSERT_EQ(model->access().musicAccess(), MusicAccessState::catalogPlaybackUnavailable);
        page.beginNavigation();
        search.reset();
        explore.setExploring(false);
        c.fail();
        EXPECT_EQ(model->needsSubscriptionReread(), c.rereads);

        // The account's capability is still false here, so the available state comes from the
        // update itself and not from asking the account again.
        model->applySubscriptionUpdate(true);
        EXPECT_EQ(model->access().musicAccess(), MusicAccessState::available);
        // A copy of the handle, so that the same task can be checked after the drive. In a round
        // without a reread the handle may be empty or belong to a finished task, and both count as
        // none running.
        const async::TaskHandle<void> reread = model->subscriptionReread();
        EXPECT_EQ(reread && !reread.isFinished(), c.rereads);
        drive(std::chrono::seconds(2));
        // What is checked is that the reread ends, not that it succeeds: in the search's round the
        // catalog still fails while it runs.
        if (c.rereads) {
            EXPECT_TRUE(reread.isFinished());
        }
        // Puts back the counting answer that failNextSearchPage replaced, after the reread has had
        // its time.
        search.searchCatalog = [this](std::string, std::int64_t) {
            ++searches;
            return noResults();
        };
    }
}

TEST_F(AppModelAccessTest, OneSubscriptionRereadAtATimeAndNoneOnceAccessIsLost) {
    OpenPage& page = model->navigation().page();
    auto failPage = [&] {
        page.setLoadPhase(PageLoad::loading());
        page.failLoad(noSubscriptionFailure(), page.navigationGeneration());
    };
    // A refresh while available that finds the account able to play rereads such pages too.
    failPage();
    // No reread exists yet, so the one found after the refresh can only come from that refresh.
    ASSERT_FALSE(model->subscriptionReread());
    run(model->refreshAccess());
    EXPECT_TRUE(model->subscriptionReread());

    failPage();
    model->scheduleSubscriptionReread();
    // The handle is copied because scheduling again replaces the one the model holds. The copies
    // let the test see that the first task was cancelled and the second was not.
    const async::TaskHandle<void> first = model->subscriptionReread();
    model->scheduleSubscriptionReread();
    const async::TaskHandle<void> second = model->subscriptionReread();
    EXPECT_TRUE(first.isCancelled());
    EXPECT_FALSE(second.isCancelled());

    authorized = false;
    run(model->refreshAccess());
    // Losing access both cancels the running reread and drops the model's handle to it.
    EXPECT_TRUE(second.isCancelled());
    EXPECT_FALSE(model->subscriptionReread());
}

TEST_F(AppModelAccessTest, ResetEmptiesTheSearchAndTheHistoryAndStopsExplore) {
    Navigation& navigation = model->navigation();
    showSearchResults();
    navigation.remember(false);
    navigation.remember(false);
    ASSERT_TRUE(navigation.history().canGoBack());
    holdExploreRead();

    // The reset goes ahead while the Explore read is still held. The checks follow it directly,
    // without running the executor, so the emptying has to happen within the call.
    ASSERT_TRUE(model->maintenance().resetAllData("RESET"));
    EXPECT_FALSE(navigation.history().canGoBack());
    EXPECT_FALSE(navigation.history().canGoForward());
    EXPECT_EQ(model->search().query(), "");
    EXPECT_FALSE(model->search().searchTerm());
    EXPECT_FALSE(model->search().searchHasMore());
    EXPECT_FALSE(model->explore().isExploring());
    EXPECT_EQ(model->explore().load(), PageLoad::ready());
    // The read answers after the reset, and its rows must not come back into the emptied page.
    releaseExploreRead();
    EXPECT_TRUE(model->explore().items().empty());
}

TEST_F(AppModelAccessTest, ARefusedRequestAsksForAccessInSystemSettings) {
    authorized = false;
    grants = false;
    run(model->requestAuthorization());
    EXPECT_EQ(model->state().errorMessage(), "Allow Apple Music access in system settings to connect.");
    EXPECT_EQ(model->access().musicAccess(), MusicAccessState::authorizationRequired);

    // The message is cleared by hand, so the second half shows that a granted request sets no new
    // one, not that it removes the old one.
    model->state().clearErrorMessage();
    grants = true;
    run(model->requestAuthorization());
    EXPECT_FALSE(model->state().errorMessage());
    EXPECT_EQ(model->access().musicAccess(), MusicAccessState::available);
    EXPECT_TRUE(model->access().isAuthorized());
}

TEST_F(AppModelAccessTest, SubscriptionUpdatesMoveBetweenAvailableAndUnavailable) {
    struct Case {
        MusicAccessState before;
        bool update;
        MusicAccessState after;
    };
    const Case cases[] = {
        {MusicAccessState::available, true, MusicAccessState::available},
        {MusicAccessState::available, false, MusicAccessState::catalogPlaybackUnavailable},
        {MusicAccessState::catalogPlaybackUnavailable, true, MusicAccessState::available},
        {MusicAccessState::networkUnavailable, false, MusicAccessState::networkUnavailable},
        {MusicAccessState::serviceUnavailable, true, MusicAccessState::available},
    };
    for (const Case& c : cases) {
        // Sets up the account's answers so that the refresh arrives at the row's starting state.
        // For serviceUnavailable the capability is false too, but the failure is thrown before it
        // is looked at.
        capability = c.before == MusicAccessState::available;
        capabilityFailure = c.before == MusicAccessState::networkUnavailable
                                ? std::make_exception_ptr(URLError(URLError::Case::timedOut))
                            : c.before == MusicAccessState::serviceUnavailable
                                ? std::make_exception_ptr(URLError(URLError::Case::badServerResponse))
                                : nullptr;
        run(model->refreshAccess());
        ASSERT_EQ(model->access().musicAccess(), c.before);
        // An update of true leads to available from each state tried, even serviceUnavailable. An
        // update of false moves only available: networkUnavailable stays, so the connection
        // problem is not replaced by a missing subscription.
        model->applySubscriptionUpdate(c.update);
        EXPECT_EQ(model->access().musicAccess(), c.after) << int(c.before.value) << " " << c.update;
    }
}

TEST_F(AppModelAccessTest, SettingsChangesSaveTheEnvelopeAndKeepTheirRules) {
    AppSettings settings = model->userData().settings();
    // Flipped and not set to a fixed value, so that this is a real change whatever the default is.
    // The change also marks the listening history notice as dismissed.
    settings.contributesToListeningHistory = !settings.contributesToListeningHistory;
    model->settings().changeSettings(settings);
    EXPECT_EQ(model->userData().settings(), settings);
    EXPECT_TRUE(model->userData().settingsEnvelope().listeningHistoryNoticeDismissed);

    // The same value again changes nothing.
    model->settings().setContributesToListeningHistory(settings.contributesToListeningHistory);
    EXPECT_EQ(model->userData().settings(), settings);

    model->settings().setBackground(AppBackground::aurora);
    model->settings().setContinuesWithStation(false);
    EXPECT_EQ(model->userData().settings().background, AppBackground::aurora);
    EXPECT_FALSE(model->userData().settings().continuesWithStation);
}

TEST_F(AppModelAccessTest, InTheValidationProfileRatingSyncAndHistoryStayOff) {
    auto validation = makeModel(LorvaneExecutionProfile::sandboxValidation);
    // Before the settings are loaded nothing changes.
    AppSettings settings;
    settings.syncLikes = true;
    // The call is dropped and does not load the settings as a side effect.
    validation->settings().changeSettings(settings);
    EXPECT_FALSE(validation->userData().settingsLoaded());

    validation->settings().loadSettings();
    ASSERT_TRUE(validation->userData().settingsLoaded());
    // Starts from the loaded values and switches on all three options at once; the profile turns
    // each of them off again. The setter for a single option, called further down, is held to the
    // same rule.
    settings = validation->userData().settings();
    settings.syncLikes = true;
    settings.syncDislikes = true;
    settings.contributesToListeningHistory = true;
    validation->settings().changeSettings(settings);
    EXPECT_FALSE(validation->userData().settings().syncLikes);
    EXPECT_FALSE(validation->userData().settings().syncDislikes);
    EXPECT_FALSE(validation->userData().settings().contributesToListeningHistory);
    validation->settings().setContributesToListeningHistory(true);
    EXPECT_FALSE(validation->userData().settings().contributesToListeningHistory);
}

TEST_F(AppModelAccessTest, MaintenanceWaitsForTheLibraryImportAndClearsTheCaches) {
    // Paced as a remote server's traffic, so that the demo's import is still running.
    model->traffic().setPaced(true);
    model->library().startImport();
    executor.runUntilIdle();
    ASSERT_TRUE(model->library().isSyncing());
    // The two refusals show differently: the reset returns false, while clearCaches just ends
    // without a status message.
    EXPECT_FALSE(model->maintenance().resetAllData("RESET"));
    run(model->maintenance().clearCaches());
    EXPECT_FALSE(model->state().statusMessage());
    // The image cache does not depend on the library.
    model->maintenance().clearImageCache();
    EXPECT_EQ(model->state().statusMessage(), "Image cache cleared.");

    // Both conditions are needed, as the import can stop counting as syncing while its task is
    // still there.
    driveUntil([&] { return !model->library().isSyncing() && !model->library().hasSyncTask(); });
    run(model->maintenance().clearCatalogCache());
    EXPECT_EQ(model->state().statusMessage(), "Catalog cache cleared.");
    run(model->maintenance().clearCaches());
    EXPECT_EQ(model->state().statusMessage(), "Caches cleared. Your playlists and preferences were preserved.");
    EXPECT_EQ(model->state().preferenceMetrics().catalogEntries, 0);
    EXPECT_FALSE(model->state().isMaintainingData());
    // The import that was left to finish filled the library, and clearing the caches keeps it.
    EXPECT_FALSE(model->userData().snapshot().library.empty());
}

TEST_F(AppModelAccessTest, ErrorsShowTheirOwnTextOrAFixedOne) {
    // An error type the model has no wording for gets the fixed sentence, and its own text stays
    // hidden. The two errors after it bring a text meant for the user, and each call replaces the
    // message before it.
    model->state().presentError(std::runtime_error("no text for the user"));
    EXPECT_EQ(model->state().errorMessage(), "This action could not be completed. Check your connection and try again.");
    model->state().presentError(MusicTokenRequestError(MusicTokenRequestError::Case::userTokenRequestFailed));
    EXPECT_EQ(model->state().errorMessage(), "Apple Music did not accept Lorvane’s request. Try again in a moment.");
    model->state().presentError(UserDataError::storageUnavailable());
    EXPECT_EQ(model->state().errorMessage(), UserDataError::storageUnavailable().description());
    model->state().clearErrorMessage();
    EXPECT_FALSE(model->state().errorMessage());
}

}  // namespace
}  // namespace app_model_access_test
}  // namespace lorvane::testing
