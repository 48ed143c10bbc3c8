// The catalog search over the navigation model: submitting, debouncing, later pages, leaving
// and opening names found on songs.
#include "Lorvane/navigation/Search.h"
#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace search_test {
namespace {

// Runs catalog searches against the doubles and follows them from the submitted text to the rows
// on the page. A submit trims the text, shows saved rows if there are any, waits 300 ms and then
// reads the first page; loadMore appends later ones. Search shares the page, list and history with
// navigation, so opening another page or changing the term can make a pending answer stale. The
// catalog logs each read as term@offset, which is how the tests tell pages and repeated reads
// apart.
class SearchTest : public NavigationTest {
protected:
    SearchTest() {
        // Connected before each test, because pages stored in the history carry the search state
        // with them.
        search.connectNavigation();
        catalog.readDelay = 1s;
    }
    // Runs the executor after submitting, so the debounce is already waiting when a test advances
    // the clock.
    void submit(const std::string& text) {
        search.submit(text);
        executor.runUntilIdle();
    }
    // There are no more pages unless a test says so, which keeps loadMore out of the tests that
    // are not about it.
    static CatalogResults results(std::vector<std::string> songs, bool hasMore = false) {
        CatalogResults answer;
        for (auto& raw : songs) answer.tracks.push_back(song(raw));
        answer.hasMore = hasMore;
        return answer;
    }

    FakeExplore explore;
    FakeAttribution attribution{clock};
    // Declared after the two doubles it is given, since members are constructed in order of
    // declaration.
    Search search{catalog, navigation, explore, attribution, access, executor, clock};
};

TEST_F(SearchTest, ASubmittedTermPaintsTheSavedPageThenSearchesAfterTheDebounce) {
    catalog.savedSearches["jazz"] = {results({"saved"}), false};
    catalog.searchAnswers["jazz@0"] = results({"r1", "r2"}, true);
    submit("  jazz \n");
    EXPECT_EQ(search.searchTerm(), "jazz");
    // The saved rows are up before any time has passed, and the refreshing state shows that the
    // real answer is still to come.
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"saved"});
    EXPECT_EQ(page.load(), PageLoad::refreshing());
    // 299 ms and then 1 ms pin the debounce to 300 ms; the read itself takes one more second.
    advance(299ms);
    EXPECT_TRUE(catalog.searches.empty());
    advance(1ms);
    EXPECT_EQ(catalog.searches, std::vector<std::string>{"jazz@0"});
    advance(1s);
    EXPECT_EQ(rawIDs(page.tracks()), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_TRUE(search.searchAnswered());
    EXPECT_TRUE(search.searchHasMore());
    EXPECT_EQ(page.load(), PageLoad::ready());
}

TEST_F(SearchTest, SubmittingTheOpenTermAgainRecordsNoPageAndAnotherTermRecordsTheOldOne) {
    submit("jazz");
    advance(2s);
    // The first search is finished by now, so this count is the baseline for both submits that
    // follow.
    const auto pages = navigation.history().backStack().size();
    submit("jazz");
    EXPECT_EQ(navigation.history().backStack().size(), pages);
    submit("blues");
    ASSERT_EQ(navigation.history().backStack().size(), pages + 1);
    EXPECT_EQ(navigation.history().backStack().back().search.query, "jazz");
}

TEST_F(SearchTest, SubmittingOnlySpaceLeavesSearchAndLoadsHome) {
    submit("jazz");
    advance(2s);
    // Set by hand to show that leaving the search ends exploring as well.
    explore.exploring = true;
    submit(" \n ");
    advance(2s);
    EXPECT_EQ(search.query(), "");
    EXPECT_FALSE(search.searchTerm());
    EXPECT_FALSE(explore.exploring);
    EXPECT_TRUE(page.isHome());
    EXPECT_GE(catalog.homeReads, 1);
}

TEST_F(SearchTest, ASecondSubmitCancelsTheFirst) {
    catalog.searchAnswers["one@0"] = results({"first"});
    catalog.searchAnswers["two@0"] = results({"second"});
    submit("one");
    // 100 ms is inside the debounce, so the first term is dropped before it reaches the catalog.
    advance(100ms);
    submit("two");
    advance(3s);
    EXPECT_EQ(catalog.searches, std::vector<std::string>{"two@0"});
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"second"});
}

TEST_F(SearchTest, WithoutAuthorizationNothingIsRead) {
    page.setTracks({song("kept")});
    access.setIsAuthorized(false);
    submit("jazz");
    advance(2s);
    EXPECT_FALSE(search.searchTerm());
    EXPECT_TRUE(catalog.searches.empty());
    // The refused submit leaves the rows of the open page as they were.
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"kept"});
}

TEST_F(SearchTest, AFirstPageArrivingAfterAnotherPageOpenedIsDropped) {
    catalog.searchAnswers["jazz@0"] = results({"late"});
    catalog.details["a"] = CatalogDetail{.resource = resource("a", ResourceKind::album), .tracks = {song("album")}};
    catalog.readDelay = 2s;
    submit("jazz");
    // The debounce ended at 300 ms, so the first page is being read when the album opens, and its
    // answer must not replace the album's songs.
    advance(500ms);
    begin([&] { return navigation.open(resource("a", ResourceKind::album)); });
    advance(5s);
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"album"});
    EXPECT_EQ(page.load(), PageLoad::ready());
}

TEST_F(SearchTest, AFailedFirstPageKeepsTheSavedRows) {
    catalog.savedSearches["jazz"] = {results({"saved"}), false};
    catalog.failReads = true;
    submit("jazz");
    advance(2s);
    EXPECT_EQ(page.load(), PageLoad::keptSaved(PageLoad::Reason::offline));
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"saved"});
    EXPECT_EQ(search.searchTerm(), "jazz");
    // Rows are on show, but they are the saved ones, so the search does not count as answered.
    EXPECT_FALSE(search.searchAnswered());
}

TEST_F(SearchTest, LaterPages) {
    catalog.searchAnswers["jazz@0"] = results({"a", "b"}, true);
    // Song b is in both pages. Appending skips the repeat, so the rows end as a, b, c.
    catalog.searchAnswers["jazz@25"] = results({"b", "c"}, false);
    submit("jazz");
    advance(2s);
    EXPECT_TRUE(search.canLoadMore());

    // Failing starts after the first page has arrived, so it hits the later page alone.
    catalog.failReads = true;
    search.loadMore();
    executor.runUntilIdle();
    EXPECT_EQ(search.more(), PageLoad::loadingMore());
    search.loadMore();  // busy: nothing
    advance(1s);
    EXPECT_EQ(search.more(), PageLoad::moreFailed(PageLoad::Reason::offline));
    // A failed page does not move the offset, so the next loadMore asks for 25 again. That is why
    // jazz@25 is logged twice below.
    EXPECT_EQ(search.searchOffset(), 0);

    catalog.failReads = false;
    search.loadMore();
    advance(1s);
    EXPECT_EQ(catalog.searches, (std::vector<std::string>{"jazz@0", "jazz@25", "jazz@25"}));
    EXPECT_EQ(rawIDs(page.tracks()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(search.searchOffset(), 25);
    EXPECT_FALSE(search.searchHasMore());
    EXPECT_EQ(search.more(), PageLoad::ready());
    EXPECT_EQ(list.browseLimit(), 100);
}

TEST_F(SearchTest, ALaterPageOfAnotherTermIsDropped) {
    catalog.searchAnswers["jazz@0"] = results({"a"}, true);
    catalog.searchAnswers["jazz@25"] = results({"z"});
    submit("jazz");
    advance(2s);
    search.loadMore();
    executor.runUntilIdle();
    // The term changes while the later page is being read. Its rows belong to the old term and are
    // dropped, but the state must still return to ready, or it would go on looking busy.
    search.setSearchTerm("other");
    advance(2s);
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"a"});
    EXPECT_EQ(search.more(), PageLoad::ready());
}

TEST_F(SearchTest, NoLaterPagesOutsideTheResultsPage) {
    catalog.searchAnswers["jazz@0"] = results({"a"}, true);
    submit("jazz");
    advance(2s);
    page.setBrowseCollection(BrowseCollection::library);
    EXPECT_FALSE(search.canLoadMore());
    // The collection is cleared first, so the open playlist alone is what rules out later pages in
    // the next check.
    page.setBrowseCollection(std::nullopt);
    page.setCurrentPlaylistID(UUID::random());
    EXPECT_FALSE(search.canLoadMore());
}

TEST_F(SearchTest, HistoryPagesKeepTheSearchState) {
    explore.exploring = false;
    // Query and term differ on purpose, so a mix-up of the two fields would show in the
    // comparison.
    search.restoreState(PageSearch{.query = "q", .term = "t", .offset = 50, .hasMore = true, .answered = true,
                                   .isExploring = true});
    EXPECT_TRUE(explore.exploring);
    EXPECT_EQ(search.saveState(),
              (PageSearch{.query = "q", .term = "t", .offset = 50, .hasMore = true, .answered = true,
                          .isExploring = true}));
    // Taken after the first restore, so the increase comes from restoring a state that is not
    // exploring.
    const int cancels = explore.cancels;
    search.restoreState(PageSearch{});
    EXPECT_FALSE(explore.exploring);
    EXPECT_GT(explore.cancels, cancels);
}

TEST_F(SearchTest, OpeningANameFoundOnASong) {
    catalog.details["ar"] = CatalogDetail{.resource = resource("ar", ResourceKind::artist)};
    finish([&] { return search.openResource(resource("ar", ResourceKind::artist), "Name", BrowseCategory::artists); });
    EXPECT_EQ(page.currentResource()->id.rawValue, "ar");

    // The album is not opened for the artists category. The name is searched there instead, from
    // offset 0.
    finish([&] { return search.openResource(resource("al", ResourceKind::album), "Name", BrowseCategory::artists); });
    EXPECT_EQ(search.searchTerm(), "Name");
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::artists);
    EXPECT_EQ(catalog.searches.back(), "Name@0");

    // With no resource and a blank name there is nothing to open or search, and the open search
    // term is cleared.
    finish([&] { return search.openResource(std::nullopt, "  ", BrowseCategory::albums); });
    EXPECT_FALSE(search.searchTerm());
}

TEST_F(SearchTest, ResolvingACredit) {
    Track credited = song("s", "Song", "Two Names", "");
    // Two artists are an ambiguous answer, so resolveCredit returns both for the caller to choose
    // from.
    attribution.answer = SongAttribution{.artists = {resource("x", ResourceKind::artist),
                                                      resource("y", ResourceKind::artist)}};
    std::vector<MusicResource> choice;
    finish([&]() -> async::Task<void> { choice = co_await search.resolveCredit(credited, BrowseCategory::artists); });
    EXPECT_EQ(rawIDs(choice), (std::vector<std::string>{"x", "y"}));
    EXPECT_FALSE(search.isResolvingCredit());

    // No album text and no known album: the title is searched among songs.
    attribution.answer = SongAttribution{};
    finish([&]() -> async::Task<void> { choice = co_await search.resolveCredit(credited, BrowseCategory::albums); });
    EXPECT_TRUE(choice.empty());
    // The artist text "Two Names" is not used here; the query is the song's title.
    EXPECT_EQ(search.query(), "Song");
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::songs);
}

TEST_F(SearchTest, AReplacedCreditReadGivesNothingAndLeavesTheFlagToTheNewer) {
    attribution.answer = SongAttribution{.artists = {resource("x", ResourceKind::artist),
                                                      resource("y", ResourceKind::artist)}};
    // Starts out non-empty, so an empty list afterwards proves that the older call returned and
    // gave nothing.
    std::vector<MusicResource> first{resource("sentinel", ResourceKind::artist)};
    auto older = begin([&]() -> async::Task<void> {
        first = co_await search.resolveCredit(song("s"), BrowseCategory::artists);
    });
    // Starting a second read ends the first without any time passing, as the check on older shows.
    auto newer = begin([&]() -> async::Task<void> {
        co_await search.resolveCredit(song("s"), BrowseCategory::artists);
    });
    EXPECT_TRUE(older.isFinished());
    EXPECT_TRUE(first.empty());
    // The newer read is still running. If the older one cleared the flag on its way out, the page
    // would stop showing work in progress.
    EXPECT_TRUE(search.isResolvingCredit());
    advance(1s);
    EXPECT_TRUE(newer.isFinished());
    EXPECT_FALSE(search.isResolvingCredit());
}

}  // namespace
}  // namespace search_test
}  // namespace lorvane::testing
