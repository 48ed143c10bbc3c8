// The hooks and signals the application model wires between its sub-models: what the hooks answer
// once the model is gone, and what reaches the pages, the browse lists, Explore, the alert and the
// status line through them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "Lorvane/storage/CollectionsError.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "support/RefusedCommit.h"

namespace lorvane::testing {
namespace app_model_wiring_test {
namespace {

using namespace std::chrono_literals;

// Makes an AppModel on the fixture's executor and clocks, changes one of its sub-models and reads
// the effect in another: a save in the browse list, learned artwork on the open page and in its
// history, a signal in the status line. Tests that need a library launch or start the model first.
// Delayed work moves on when a test advances the clock and runs the executor, so an expectation
// placed before such a step checks what the call did on the spot. One test destroys the model and
// then calls hooks copied out of it.
class AppModelWiringTest : public AppFixture {
protected:
    // The clock moves first, and the executor then runs the waits that have fallen due; otherwise
    // their follow-up would still be queued at the next expectation.
    void pass(std::chrono::seconds duration) {
        clock.advance(duration);
        executor.runUntilIdle();
    }
};

TEST_F(AppModelWiringTest, EveryHookGivesItsFixedAnswerOnceTheModelIsGone) {
    auto model = makeModel();
    struct Row {
        const char* hook;
        std::function<bool()> answersAsFixed;
    };
    std::vector<Row> rows;

    OpenPage& page = model->navigation().page();
    // The capture copies the hook itself. The page is reached through the model and must not be
    // touched after the reset, so a row that kept the reference would not test the hook alone.
    rows.push_back({"page failureReason", [hook = page.failureReason] {
                        return hook(std::make_exception_ptr(std::runtime_error("x"))) == PageLoad::Reason::unknown;
                    }});
    rows.push_back({"page searchTerm", [hook = page.searchTerm] { return !hook(); }});
    rows.push_back({"page isExploring", [hook = page.isExploring] { return !hook(); }});
    rows.push_back({"page exploreScope", [hook = page.exploreScope] { return hook().empty(); }});
    rows.push_back({"continuation isEnabled", [hook = model->continuation().isEnabled] { return !hook(); }});
    // Expected to be true, unlike the other two yes-or-no hooks: with the model gone, the
    // foreground counts as busy.
    rows.push_back({"discoveries foregroundBusy", [hook = model->discoveries().foregroundBusy] { return hook(); }});
    // A choice that can no longer be saved has to come back as refused, so that the caller does
    // not take it for kept.
    rows.push_back({"discoveries saveChoice", [hook = model->discoveries().saveChoice] {
                        return hook(DiscoveryChoice::learning(false)).wasRefused();
                    }});
    // The actions do nothing: under the sanitizers any touch of the gone model fails.
    auto action = [&rows](const char* hook, std::function<void()> call) {
        // An action has no answer to compare, so coming back from the call counts as the pass.
        rows.push_back({hook, [call] {
                            call();
                            return true;
                        }});
    };
    action("collections didChangeArtistPin", model->collections().didChangeArtistPin);

    model.reset();
    // Run once before the hooks, for what the model's end left queued, and once after them, for
    // whatever a hook may have queued itself.
    executor.runUntilIdle();
    for (const Row& row : rows) EXPECT_TRUE(row.answersAsFixed()) << row.hook;
    executor.runUntilIdle();
}

TEST_F(AppModelWiringTest, ARefusedPlayExplainsAccessAndTheImportCardOpensTheLibrary) {
    auto model = makeModel();
    // The model was neither launched nor started, so it may not play yet. If it could, next()
    // would not be refused and the message below would prove nothing.
    ASSERT_FALSE(model->access().canPlay());
    run(model->playback().next());
    EXPECT_EQ(model->state().errorMessage(), std::string(model->access().musicAccess().message()));

    model->library().openLibrary();
    const OpenPage& page = model->navigation().page();
    EXPECT_EQ(page.browseCollection(), BrowseCollection::library);
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::songs);
}

TEST_F(AppModelWiringTest, TheBrowseListsFollowEveryChangeOfTheUsersData) {
    auto model = makeModel();
    launch(*model);
    Navigation& navigation = model->navigation();
    // The list is open before the data changes, because the test is about a list that is already
    // showing.
    navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    const std::size_t imported = model->userData().snapshot().library.size();
    // More than one track is needed, so that the list is shorter but not empty after one is
    // dropped.
    ASSERT_GT(imported, 1u);
    ASSERT_EQ(navigation.list().tracks().size(), imported);

    UserSnapshot snapshot = model->userData().snapshot();
    snapshot.library.pop_back();
    ASSERT_FALSE(model->userData().saveSnapshot(snapshot, false).wasRefused());
    // The executor does not run between the save and this line, so the list has to follow within
    // saveSnapshot itself.
    EXPECT_EQ(navigation.list().tracks().size(), imported - 1);
}

// The sync journal times the user's changes by the program's one clock, whatever the system's
// says: a test gives each machine a clock of its own.
TEST_F(AppModelWiringTest, TheSyncJournalTimesChangesByTheProgramsClock) {
    auto model = makeModel();
    launch(*model);
    // This clock dates records, while the one pass() moves times waits. It is set after the launch
    // and to a date long past, so a record dated by the system's clock or during the launch would
    // not match.
    wallClock.set(Date(123'456'789));
    UserSnapshot snapshot = model->userData().snapshot();
    snapshot.preferences.push_back(TrackPreference{snapshot.library.front(), TrackAffinity::liked, {}, {}, {}});
    ASSERT_FALSE(model->userData().saveSnapshot(snapshot, false).wasRefused());
    // The journal is read from the store and not from memory, so the queued write has to land
    // first.
    flushWrites();
    // Goes through the model's own writer instead of opening a second store beside it. The lambda
    // returns the journal by value, so it stays usable after the store has been handed back.
    const UserCloudJournal journal =
        model->userData().writer()->lendStore([](LocalStore& store) { return store.loadJournal(); });
    const auto liked = std::find_if(journal.replica.records().begin(), journal.replica.records().end(),
                                    [](const UserCloudRecord& record) { return record.identity.kind() == UserCloudKind::preference; });
    // Without this stop, a missing record would mean dereferencing the end iterator below.
    ASSERT_NE(liked, journal.replica.records().end());
    EXPECT_EQ(liked->changedAt, std::optional(Date(123'456'789)));
}

TEST_F(AppModelWiringTest, ARowShownBeforeANewLibrarysPreparationBuildsNoLookupOfItsOwn) {
    auto model = makeModel();
    launch(*model);
    Taste& taste = model->taste();
    UserSnapshot snapshot = model->userData().snapshot();
    ASSERT_GT(snapshot.library.size(), 1u);
    // One track fewer makes this a different library, for which a new lookup is due.
    snapshot.library.pop_back();
    // Counted before the save, so that a lookup built during the save or by the row would show in
    // the comparison.
    const std::uint64_t built = taste.recordings().rebuilds();
    ASSERT_FALSE(model->userData().saveSnapshot(snapshot, false).wasRefused());
    // A row painted on the turn the library changed, before the preparation has started.
    taste.shownPreference(snapshot.library.front());
    EXPECT_EQ(taste.recordings().rebuilds(), built);
    executor.runUntilIdle();
    EXPECT_FALSE(taste.isPreparing());
    // The lookup has to be over the library the model holds now, not the longer one from before.
    // The && stops at a missing source, so that case fails the expectation instead of
    // dereferencing null.
    EXPECT_TRUE(taste.recordings().source() && taste.recordings().source()->library.sharesItemsWith(
                                                      model->userData().snapshot().library));
}

TEST_F(AppModelWiringTest, LearnedPlaylistArtworkReachesTheOpenPageAndItsHistory) {
    auto model = makeModel();
    run(model->start());
    const MusicResource playlist{.id = ResourceID{"p.mix", ResourceKind::playlist, ResourceOrigin::library},
                                 .title = "A Mix"};
    OpenPage& page = model->navigation().page();
    page.setResources({playlist});
    // Puts the page, with the playlist still uncovered, on the back stack, so there is an older
    // copy for the artwork to reach.
    model->navigation().remember(false);

    MusicResource covered = playlist;
    covered.artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/mix/300x300bb.jpg");
    // The predicate accepts every URL, so the result does not hang on which addresses an index
    // would take.
    model->library().didLearnPlaylistArtwork(PlaylistArtworkIndex({covered}, [](const URL&) { return true; }));
    ASSERT_EQ(page.resources().size(), 1u);
    EXPECT_EQ(page.resources().front().artworkURL, covered.artworkURL);
    const auto& back = model->navigation().history().backStack();
    ASSERT_FALSE(back.empty());
    ASSERT_EQ(back.back().resources.size(), 1u);
    // Going back would otherwise show the playlist without its cover.
    EXPECT_EQ(back.back().resources.front().artworkURL, covered.artworkURL);
}

TEST_F(AppModelWiringTest, LearnedPlaylistArtworkTheStoreRefusesNeverReachesThePages) {
    auto model = makeModel();
    run(model->start());
    UserData& data = model->userData();
    const MusicResource playlist{.id = ResourceID{"p.mix", ResourceKind::playlist, ResourceOrigin::library},
                                 .title = "A Mix"};
    UserSnapshot known = data.snapshot();
    // Unlike in the test before, the playlist is stored as well as shown, so its cover changes
    // stored data and there is a commit to refuse.
    known.libraryResources = {playlist};
    const SaveResult kept = data.saveSnapshot(known, false);
    // Only a finished write can be called durable, so the result is asked after the wait. The wait
    // also empties the queue: the refusal set up below then meets the artwork's commit and not
    // this one.
    data.waitForWrites();
    ASSERT_TRUE(kept.isDurable());
    OpenPage& page = model->navigation().page();
    page.setResources({playlist});

    MusicResource covered = playlist;
    covered.artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/mix/300x300bb.jpg");
    // The whole snapshot is kept for comparison, so a refused save that left some other change
    // behind would fail too.
    const UserSnapshot stored = data.snapshot();
    test::refuseTheNextCommit(data);
    model->library().didLearnPlaylistArtwork(PlaylistArtworkIndex({covered}, [](const URL&) { return true; }));
    data.waitForWrites();
    // The write has been refused by now; this runs what the refusal queued, so the page is judged
    // after everything has settled.
    executor.runUntilIdle();
    EXPECT_EQ(data.snapshot(), stored);
    ASSERT_EQ(page.resources().size(), 1u);
    EXPECT_FALSE(page.resources().front().artworkURL) << "the page shows what is stored";
    EXPECT_TRUE(model->state().errorMessage());
    // The program's log keeps the refusal, with its kinds of data.
    std::vector<std::string> refusals;
    for (const std::string& line : sink->messages()) {
        // Cuts the line before the error text, which the test does not fix. If there is no such
        // part, find gives npos and substr keeps the whole line.
        if (line.starts_with("Save refused")) refusals.push_back(line.substr(0, line.find(" error=")));
    }
    // Comparing the whole list also checks that the refusal was logged exactly once.
    EXPECT_EQ(refusals, std::vector<std::string>{"Save refused: data=libraryResources, discoveryChoices"});

    // Learned again and kept, it reaches the page.
    model->state().clearErrorMessage();
    model->library().didLearnPlaylistArtwork(PlaylistArtworkIndex({covered}, [](const URL&) { return true; }));
    data.waitForWrites();
    EXPECT_EQ(page.resources().front().artworkURL, covered.artworkURL);
    EXPECT_FALSE(model->state().errorMessage());
}

TEST_F(AppModelWiringTest, PlaylistEditsReachTheOpenPageAndRefusalsTheAlert) {
    auto model = makeModel();
    run(model->start());
    Collections& collections = model->collections();
    ASSERT_TRUE(collections.createPlaylist("Road Trip"));
    ASSERT_EQ(model->userData().snapshot().playlists.size(), 1u);
    const UUID id = model->userData().snapshot().playlists.front().id;
    // Creating a playlist also opens it.
    EXPECT_EQ(model->navigation().page().currentPlaylistID(), id);

    // A name of blanks only is refused in two ways: the call returns false and the alert gets the
    // reason.
    EXPECT_FALSE(collections.createPlaylist("   "));
    EXPECT_EQ(model->state().errorMessage(), CollectionsError::invalidPlaylistName().description());

    collections.deletePlaylist(id);
    EXPECT_TRUE(model->userData().snapshot().playlists.empty());
    // The page was showing the deleted playlist, so its ID has to go too, or the page would point
    // at nothing.
    EXPECT_FALSE(model->navigation().page().currentPlaylistID());
}

TEST_F(AppModelWiringTest, AContinuationStatusLineIsClearedSixSecondsAfterItWasShown) {
    auto model = makeModel();
    Continuation& continuation = model->continuation();
    emit continuation.statusShown("Playing the station");
    pass(3s);
    // The same text again keeps showing; the first wait still ends six seconds after it began.
    emit continuation.statusShown("Playing the station");
    // Runs what is ready without moving the clock, so the line is checked at three seconds.
    executor.runUntilIdle();
    EXPECT_EQ(model->state().statusMessage(), "Playing the station");
    pass(3s);
    EXPECT_FALSE(model->state().statusMessage());

    // A text that replaced it stays until its own six seconds are over.
    emit continuation.statusShown("First");
    pass(3s);
    emit continuation.statusShown("Second");
    pass(3s);
    // Six seconds after "First" its wait ends, but the line now holds "Second", shown three
    // seconds ago. That one goes at nine seconds.
    EXPECT_EQ(model->state().statusMessage(), "Second");
    pass(3s);
    EXPECT_FALSE(model->state().statusMessage());

    // Another owner's text is not the continuation's to clear.
    emit continuation.statusShown("Third");
    // Set on the state directly and not through the continuation's signal, which makes it another
    // owner's text.
    model->state().setStatusMessage(std::string("Library updated"));
    pass(6s);
    EXPECT_EQ(model->state().statusMessage(), "Library updated");
}

TEST_F(AppModelWiringTest, ExploreOpensOverTheCatalogAndClearsTheSearch) {
    auto model = makeModel();
    run(model->start());
    Search& search = model->search();
    // Puts an answered search in place first; on an empty one the expectations below would hold
    // without any clearing.
    search.restoreState(PageSearch{.query = "rain", .term = "rain", .answered = true});
    run(model->explore().open());

    Explore& explore = model->explore();
    EXPECT_TRUE(explore.isExploring());
    EXPECT_EQ(explore.load(), PageLoad::ready());
    EXPECT_FALSE(explore.tracks().empty());
    EXPECT_EQ(search.query(), "");
    EXPECT_FALSE(search.searchTerm());
    const OpenPage& page = model->navigation().page();
    EXPECT_EQ(page.tracks(), explore.tracks());
    EXPECT_TRUE(page.isExploring());
    EXPECT_EQ(page.exploreScope(), explore.stateKey());
    // The saved state has to agree with the page, or restoring it would bring the old search back
    // in place of Explore.
    EXPECT_FALSE(model->navigation().saveSearch().term);
    EXPECT_TRUE(model->navigation().saveSearch().isExploring);

    // The sections read from the web API's pages load too.
    explore.selectSection(CatalogExploreSection::curators);
    // Run to its end here, because the load is judged on the next line.
    run(explore.loadSection(false));
    EXPECT_EQ(explore.load(), PageLoad::ready());
    // This section is checked through items(), where the opening one was checked through tracks().
    EXPECT_FALSE(explore.items().empty());
}

}  // namespace
}  // namespace app_model_wiring_test
}  // namespace lorvane::testing
