// Opening pages, loading home, reloading and loading more on the navigation model.
#include <QSignalSpy>

#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace navigation_test {
namespace {

// Builds a detail with the resource and its songs; the albums, sections and other fields keep
// their defaults.
CatalogDetail albumDetail(const std::string& raw, std::vector<Track> tracks, std::string title = "") {
    return CatalogDetail{.resource = resource(raw, ResourceKind::album, title), .tracks = std::move(tracks)};
}

TEST_F(NavigationTest, OpeningAnAlbumPaintsTheSavedAnswerFirstAndThenTheLoadedOne) {
    const MusicResource album = resource("a1", ResourceKind::album);
    // The false marks the saved answer as stale, which is why the page shows refreshing below.
    // With true, as in the next test, it shows ready at once.
    catalog.savedDetails["a1"] = {albumDetail("a1", {song("old")}, "Saved"), false};
    catalog.details["a1"] = albumDetail("a1", {song("new1"), song("new2")}, "Loaded");

    // begin does not move the clock, so the read's delay has not passed and the page still shows
    // what was saved.
    auto open = begin([&] { return navigation.open(album); });
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"old"});
    EXPECT_EQ(page.resourceDetail()->resource.title, "Saved");
    EXPECT_EQ(page.load(), PageLoad::refreshing());

    advance(1s);
    EXPECT_TRUE(open.isFinished());
    EXPECT_EQ(rawIDs(page.tracks()), (std::vector<std::string>{"new1", "new2"}));
    // The loaded answer replaces the current resource too: the album was opened without a title
    // and ends up with the loaded one.
    EXPECT_EQ(page.currentResource()->title, "Loaded");
    EXPECT_EQ(page.load(), PageLoad::ready());
    // Warming follows the loaded songs; the saved song "old" was painted but not warmed.
    EXPECT_EQ(catalog.warmed, (std::vector<std::string>{"new1", "new2"}));
    EXPECT_EQ(library.learned, std::vector<std::string>{"a1"});
}

TEST_F(NavigationTest, AFreshSavedAnswerShowsReadyAndTheReadStillRuns) {
    catalog.savedDetails["a1"] = {albumDetail("a1", {song("s")}), true};
    catalog.details["a1"] = albumDetail("a1", {song("s"), song("t")});
    auto open = begin([&] { return navigation.open(resource("a1", ResourceKind::album)); });
    EXPECT_EQ(page.load(), PageLoad::ready());
    advance(1s);
    // A fresh saved answer changes the load state but does not save the read: the page goes from
    // one song to two when it ends.
    EXPECT_EQ(catalog.detailReads, std::vector<std::string>{"a1"});
    EXPECT_EQ(page.tracks().size(), 2u);
}

TEST_F(NavigationTest, AFailedReadWithoutSavedAnswerFailsAndOneAfterASavedAnswerKeepsIt) {
    // Stays set for both openings, so what differs between the two results is the saved answer
    // alone.
    catalog.failReads = true;
    auto first = begin([&] { return navigation.open(resource("a1", ResourceKind::album)); });
    EXPECT_EQ(page.load(), PageLoad::loading());
    advance(1s);
    EXPECT_EQ(page.load(), PageLoad::failed(PageLoad::Reason::offline));

    catalog.savedDetails["a2"] = {albumDetail("a2", {song("kept")}), false};
    auto second = begin([&] { return navigation.open(resource("a2", ResourceKind::album)); });
    advance(1s);
    // With saved rows on the page the failure becomes keptSaved instead of failed, and the rows
    // stay.
    EXPECT_EQ(page.load(), PageLoad::keptSaved(PageLoad::Reason::offline));
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"kept"});
}

TEST_F(NavigationTest, OpeningAStationOnlyStartsTheStation) {
    // Moves off the first page, so that there is a history and a page for the station to leave
    // untouched.
    navigation.openBrowse(BrowseCategory::songs);
    const auto pagesBefore = navigation.history().backStack().size();
    const NavigationPage before = navigation.currentPage();
    begin([&] { return navigation.open(resource("st", ResourceKind::station)); });
    EXPECT_EQ(playback.stations, std::vector<std::string>{"st"});
    EXPECT_EQ(navigation.history().backStack().size(), pagesBefore);
    EXPECT_EQ(navigation.currentPage(), before);
    EXPECT_EQ(page.load(), PageLoad::ready());
}

TEST_F(NavigationTest, OpeningAnotherPageCancelsTheRunningReadAndEachOpeningIsRemembered) {
    catalog.details["a1"] = albumDetail("a1", {song("one")});
    catalog.details["a2"] = albumDetail("a2", {song("two")});
    auto first = begin([&] { return navigation.open(resource("a1", ResourceKind::album)); });
    advance(500ms);
    auto second = begin([&] { return navigation.open(resource("a2", ResourceKind::album)); });
    // Checked before the clock moves again: the first read ends because the second page opened,
    // not because its answer came.
    EXPECT_TRUE(first.isFinished());
    advance(1s);
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"two"});
    // The start page and the a1 page are the two entries. An opening is recorded at once, so a1
    // counts although its songs were never shown.
    EXPECT_EQ(navigation.history().backStack().size(), 2u);
    EXPECT_EQ(page.readCount(), 0u);
}

TEST_F(NavigationTest, AReadThatRunsFourSecondsShowsSlowOnce) {
    // Longer than the four seconds after which a read counts as slow, so the page passes through
    // all three states.
    catalog.readDelay = 6s;
    catalog.details["a1"] = albumDetail("a1", {song("s")});
    QSignalSpy loads(&page, &OpenPage::loadChanged);
    begin([&] { return navigation.open(resource("a1", ResourceKind::album)); });
    advance(3999ms);
    EXPECT_EQ(page.load(), PageLoad::loading());
    advance(1ms);
    EXPECT_EQ(page.load(), PageLoad::slow());
    // 3999 ms, 1 ms and 2 s add up to the six seconds of the read, so it ends exactly here.
    advance(2s);
    EXPECT_EQ(page.load(), PageLoad::ready());
    EXPECT_EQ(loads.count(), 3);  // loading, slow, ready
}

TEST_F(NavigationTest, OpeningAnUnknownLocalPlaylistChangesNothing) {
    QSignalSpy history(&navigation, &Navigation::historyChanged);
    // A copy, so that the comparison after the call is with the old page and not with the page
    // itself.
    const NavigationPage before = navigation.currentPage();
    navigation.openPlaylist(UUID::random());
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(navigation.currentPage(), before);
}

TEST_F(NavigationTest, OpeningALocalPlaylistShowsItsSongsAndReadsNothing) {
    const UUID mixID = UUID::random();
    // The song x is in the list twice on purpose: the page has to keep repeats and their order.
    userData.snapshotValue.playlists = {playlist(mixID, {song("x"), song("y"), song("x")})};
    navigation.openPlaylist(mixID);
    EXPECT_EQ(page.currentPlaylistID(), mixID);
    EXPECT_EQ(rawIDs(page.tracks()), (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_EQ(navigation.history().backStack().size(), 1u);
    EXPECT_TRUE(catalog.detailReads.empty());
    // A local playlist has nothing to read from the catalog, so reloading must start neither a
    // detail read nor a home read.
    begin([&] { return navigation.reloadPage(); });
    EXPECT_TRUE(catalog.detailReads.empty());
    EXPECT_EQ(catalog.homeReads, 0);
}

TEST_F(NavigationTest, ChoosingACategory) {
    std::optional<std::string> term = "jazz";
    // The page asks this callback for the term each time, so changing the local variable is enough
    // to start or end a search.
    page.searchTerm = [&term] { return term; };
    page.setTracks({song("r")});
    list.applyBrowseFilter("x");

    navigation.openBrowse(BrowseCategory::albums);
    EXPECT_EQ(navigation.history().backStack().size(), 1u);
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::albums);
    // While a search term is set, the category narrows the results: the songs stay and no
    // collection is chosen. The filter typed for the previous page is dropped all the same.
    EXPECT_FALSE(page.browseCollection());
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"r"});
    EXPECT_EQ(list.browseFilter(), "");

    // Without a term the same call opens the library collection instead and clears the leftover
    // results.
    term.reset();
    navigation.openBrowse(BrowseCategory::songs);
    EXPECT_EQ(page.browseCollection(), BrowseCollection::library);
    EXPECT_TRUE(page.tracks().empty());
    navigation.openBrowse(BrowseCategory::all);
    EXPECT_FALSE(page.browseCollection());
    EXPECT_TRUE(page.isHome());
    EXPECT_EQ(navigation.history().backStack().size(), 3u);
}

TEST_F(NavigationTest, LoadingHome) {
    // Without authorization loading home does nothing at all, not even the library refreshes.
    access.setIsAuthorized(false);
    finish([&] { return navigation.loadHome(); });
    EXPECT_EQ(catalog.homeReads, 0);
    EXPECT_TRUE(library.refreshes.empty());

    access.setIsAuthorized(true);
    // With the import off the cards are cleared and home isn't read, yet the library's playlists
    // and artists are still refreshed.
    userData.importLibraryValue = false;
    page.setRecentResources({resource("r", ResourceKind::album)});
    finish([&] { return navigation.loadHome(); });
    EXPECT_EQ(catalog.homeReads, 0);
    EXPECT_TRUE(page.recentResources().empty());
    EXPECT_EQ(library.refreshes, (std::vector<std::string>{"playlists", "artists"}));

    userData.importLibraryValue = true;
    // The true marks the saved cards as fresh, so the page is ready at once; the read still runs
    // and replaces them.
    catalog.savedHome = SavedAnswer<CatalogResults>{cards({resource("saved", ResourceKind::album)}), true};
    catalog.homeAnswer.resources = {resource("read", ResourceKind::album)};
    auto home = begin([&] { return navigation.loadHome(); });
    EXPECT_EQ(rawIDs(page.recentResources()), std::vector<std::string>{"saved"});
    EXPECT_EQ(page.load(), PageLoad::ready());
    advance(1s);
    EXPECT_TRUE(home.isFinished());
    EXPECT_EQ(rawIDs(page.recentResources()), std::vector<std::string>{"read"});
    EXPECT_EQ(catalog.homeReads, 1);
}

TEST_F(NavigationTest, LoadingMoreGrowsLocalRowsBeforeAskingTheSearch) {
    navigation.setSearch(&pageSearch);
    const int& searchPages = pageSearch.pages;
    pageSearch.hasMore = true;
    std::optional<std::string> term = "t";
    page.searchTerm = [&term] { return term; };
    std::vector<Track> results;
    // 120 rows lie between the limits reached below: at 100 some rows are still hidden, at 150
    // none are.
    for (int i = 0; i < 120; ++i) results.push_back(song("s" + std::to_string(i)));
    page.setTracks(results);

    // False although the search has more, because local rows are still hidden; those are shown
    // first.
    EXPECT_FALSE(navigation.canLoadMore());
    navigation.loadMore();
    EXPECT_EQ(list.browseLimit(), 100);
    navigation.loadMore();
    EXPECT_EQ(list.browseLimit(), 150);
    EXPECT_EQ(searchPages, 0);
    EXPECT_TRUE(navigation.canLoadMore());
    // The limit of 150 already covers all 120 rows, so this call asks the search for a page and
    // leaves the limit alone.
    navigation.loadMore();
    EXPECT_EQ(searchPages, 1);
    EXPECT_EQ(list.browseLimit(), 150);
}

TEST_F(NavigationTest, LoadingMoreOnALocalPlaylistPageAlwaysRaisesTheLimit) {
    const UUID mixID = UUID::random();
    userData.snapshotValue.playlists = {playlist(mixID, {song("x")})};
    navigation.setSearch(&pageSearch);
    // The search would have more to give, but on a local playlist page that must not count:
    // canLoadMore stays false at the end.
    pageSearch.hasMore = true;
    navigation.openPlaylist(mixID);
    QSignalSpy limits(&list, &BrowseList::browseLimitChanged);
    navigation.loadMore();
    navigation.loadMore();
    // One song would fit any limit, yet both calls raise it: on this page the number of rows is
    // not looked at.
    EXPECT_EQ(list.browseLimit(), 150);
    EXPECT_EQ(limits.count(), 2);
    EXPECT_FALSE(navigation.canLoadMore());
}

TEST_F(NavigationTest, RestoreFromCloudFollowsTheOpenPlaylist) {
    const UUID mixID = UUID::random();
    const LocalPlaylist mix = playlist(mixID, {song("x"), song("y")});
    userData.snapshotValue.playlists = {mix};
    navigation.openPlaylist(mixID);
    auto& selection = navigation.selection();
    selection.enterScope();
    // Rows are selected by the id of their playlist entry, not by song, so the selection can be
    // matched with the entries that remain after a restore.
    selection.setTrackSelection(
        {{TrackSelectionID::occurrence(mix.entries[0].id), TrackSelectionID::occurrence(mix.entries[1].id)}, {}});

    UserSnapshot restored;
    LocalPlaylist shorter = mix;
    // The shorter list is a copy without its last entry. The first keeps its id, so its selection
    // survives and the one of y goes.
    shorter.entries.pop_back();
    restored.playlists = {shorter};
    navigation.applyRestoredData(restored);
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"x"});
    EXPECT_EQ(selection.trackSelection().selected,
              std::unordered_set<TrackSelectionID>{TrackSelectionID::occurrence(mix.entries[0].id)});

    // Copied before the restore. When the open playlist no longer exists the page is emptied in
    // place, without a new step in the history.
    const auto historyBefore = navigation.history();
    navigation.applyRestoredData(UserSnapshot{});
    EXPECT_FALSE(page.currentPlaylistID());
    EXPECT_TRUE(page.tracks().empty());
    EXPECT_TRUE(selection.trackSelection().selected.empty());
    EXPECT_EQ(navigation.history(), historyBefore);
}

TEST_F(NavigationTest, ReplacingTheLibraryEmptiesOnlyALibraryPage) {
    // No resource is open here, and such a page counts as a library page, so replacing the library
    // clears its songs. With an album open they stay.
    page.setTracks({song("old")});
    navigation.libraryReplaced();
    EXPECT_TRUE(page.tracks().empty());
    page.setCurrentResource(resource("a", ResourceKind::album));
    page.setTracks({song("album song")});
    navigation.libraryReplaced();
    EXPECT_EQ(page.tracks().size(), 1u);
}

}  // namespace
}  // namespace navigation_test
}  // namespace lorvane::testing
