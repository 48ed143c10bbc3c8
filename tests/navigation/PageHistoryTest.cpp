// The back and forward history: what a page keeps, how it comes back, and forgetting pages.
#include <QSignalSpy>

#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace page_history_test {
namespace {

// Drives a navigation object through opened pages and steps back and forward, then checks what the
// page, the list and the two history stacks hold. Opening or remembering a page puts the current
// one on the back stack, and each step back moves the open page to the forward stack. The tests
// share the catalog, user data and search doubles of the base fixture, so an answer has to be
// registered before the page that reads it is opened. Steps run with finish are judged by their
// result, while begin leaves a read pending so that the state before its answer can be checked.
class PageHistoryTest : public NavigationTest {
protected:
    void openAlbum(const std::string& raw, std::vector<Track> tracks) {
        catalog.details[raw] = CatalogDetail{.resource = resource(raw, ResourceKind::album), .tracks = tracks};
        finish([this, raw] { return navigation.open(resource(raw, ResourceKind::album)); });
    }
};

TEST_F(PageHistoryTest, TheBackStackKeepsTheNewestFiftyPages) {
    // Fifty-one calls are one more than the limit, so the last one has to push a page out instead
    // of growing the stack.
    for (int i = 0; i < 51; ++i) navigation.remember(false);
    EXPECT_EQ(navigation.history().backStack().size(), 50u);
}

TEST_F(PageHistoryTest, GoingBackShowsTheKeptRowsAtOnceBeforeTheirRead) {
    openAlbum("a1", {song("one"), song("two")});
    // Filter, sort and limit are changed while a1 is open, so opening a2 has to store them
    // together with a1.
    list.applyBrowseFilter("o");
    list.setCollectionSort(BrowseSort::title);
    list.growLimit();
    openAlbum("a2", {song("three")});

    // The read is left pending here: the rows and list settings below must come from the history,
    // not from the catalog's answer.
    auto back = begin([&] { return navigation.goBack(); });
    EXPECT_EQ(page.currentResource()->id.rawValue, "a1");
    EXPECT_EQ(rawIDs(page.tracks()), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(list.browseFilter(), "o");
    EXPECT_EQ(list.collectionSort(), BrowseSort::title);
    EXPECT_EQ(list.browseLimit(), 100);
    EXPECT_EQ(page.load(), PageLoad::refreshing());
    EXPECT_FALSE(back.isFinished());
    advance(1s);
    EXPECT_TRUE(back.isFinished());
    EXPECT_EQ(page.load(), PageLoad::ready());
    // This is a2, which was open when the step back was made.
    EXPECT_EQ(navigation.history().forwardStack().size(), 1u);

    // Remembering a page starts a new branch, so a2 can no longer be reached by going forward.
    navigation.remember(false);
    EXPECT_TRUE(navigation.history().forwardStack().empty());
}

TEST_F(PageHistoryTest, GoingBackWhileNotAuthorizedRestoresWithoutReading) {
    openAlbum("a1", {song("one")});
    openAlbum("a2", {song("two")});
    // Access is withdrawn after both albums were read, so the count taken next is a clean baseline
    // for the step back.
    access.setIsAuthorized(false);
    const auto reads = catalog.detailReads.size();
    finish([&] { return navigation.goBack(); });
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"one"});
    EXPECT_EQ(catalog.detailReads.size(), reads);
    // With no read to wait for, the page is ready at once instead of refreshing.
    EXPECT_EQ(page.load(), PageLoad::ready());
}

TEST_F(PageHistoryTest, GoingBackToASearchPage) {
    navigation.setSearch(&pageSearch);
    const int& retries = pageSearch.retries;
    PageSearch& kept = pageSearch.kept;
    kept = PageSearch{.query = "q", .term = "q", .answered = true};
    navigation.remember(true);
    // The two remembered pages differ only in this flag. The stack gives back the later one first,
    // so the unanswered page returns before the answered one.
    kept.answered = false;
    navigation.remember(true);
    // The live state is emptied so that what comes back can only stem from the history.
    kept = PageSearch{};

    finish([&] { return navigation.goBack(); });
    EXPECT_EQ(retries, 1);  // the search had not answered: it starts again
    finish([&] { return navigation.goBack(); });
    EXPECT_EQ(retries, 1);  // this one had: its rows come from the page
}

TEST_F(PageHistoryTest, GoingBackToAnExplorePageReloadsExploreOnly) {
    navigation.setSearch(&pageSearch);
    const int& reloads = pageSearch.exploreReloads;
    pageSearch.kept = PageSearch{.isExploring = true};
    // The page is exploring and also has an album as its resource. Exploring wins on the way back:
    // explore reloads once and the album's detail is not read.
    page.setCurrentResource(resource("a", ResourceKind::album));
    navigation.remember(true);
    pageSearch.kept = PageSearch{};
    finish([&] { return navigation.goBack(); });
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(catalog.detailReads.empty());
}

TEST_F(PageHistoryTest, GoingBackWithNothingBehindOnlyNotifies) {
    QSignalSpy history(&navigation, &Navigation::historyChanged);
    const NavigationPage before = navigation.currentPage();
    // Both stacks are empty, so neither step has a page to show, yet each still signals once,
    // which makes the two counted below.
    finish([&] { return navigation.goBack(); });
    finish([&] { return navigation.goForward(); });
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(navigation.currentPage(), before);
}

TEST_F(PageHistoryTest, DeletedPlaylists) {
    const UUID goneID = UUID::random();
    const UUID keptID = UUID::random();
    userData.snapshotValue.playlists = {playlist(goneID, {song("x")}), playlist(keptID, {song("y")})};
    // The four opens leave home, gone, kept and gone on the back stack, with kept as the open
    // page.
    navigation.openPlaylist(goneID);
    navigation.openPlaylist(keptID);
    navigation.openPlaylist(goneID);
    navigation.openPlaylist(keptID);

    // Deleted without being forgotten: the page comes back empty, without its playlist.
    userData.snapshotValue.playlists = {playlist(keptID, {song("y")})};
    finish([&] { return navigation.goBack(); });
    EXPECT_FALSE(page.currentPlaylistID());
    EXPECT_TRUE(page.tracks().empty());

    // Forgetting removes its pages from both stacks, in any number.
    finish([&] { return navigation.goForward(); });
    // The first step back shows the deleted playlist's page again, the second the kept playlist,
    // which leaves pages in both stacks.
    finish([&] { return navigation.goBack(); });
    finish([&] { return navigation.goBack(); });
    navigation.forgetPlaylist(goneID);
    // Pointers to the two stacks let one loop check both without copying them.
    for (const auto* stack : {&navigation.history().backStack(), &navigation.history().forwardStack()}) {
        for (const NavigationPage& kept : *stack) EXPECT_NE(kept.playlistID, goneID);
    }
    // Four pages were stored before forgetting: home, gone, kept and the one that came back
    // without its playlist. The last no longer carries goneID, so just one is removed and 4 - 1 =
    // 3 remain.
    EXPECT_EQ(navigation.history().backStack().size() + navigation.history().forwardStack().size(), 3u);

    // It leaves the open page only when that is the deleted playlist.
    EXPECT_EQ(page.currentPlaylistID(), keptID);
    navigation.forgetPlaylist(keptID);
    EXPECT_TRUE(page.isHome());
    EXPECT_TRUE(page.tracks().empty());
}

TEST_F(PageHistoryTest, ClearingTheHistoryEmptiesBothStacks) {
    navigation.remember(false);
    navigation.remember(false);
    // One step back after two remembered pages leaves one page in each stack, so clearing has
    // something to remove from both.
    finish([&] { return navigation.goBack(); });
    // The spy is attached after the step back, so it counts the signal of clearHistory alone.
    QSignalSpy history(&navigation, &Navigation::historyChanged);
    navigation.clearHistory();
    EXPECT_TRUE(navigation.history().backStack().empty());
    EXPECT_TRUE(navigation.history().forwardStack().empty());
    EXPECT_EQ(history.count(), 1);
}

TEST_F(PageHistoryTest, LearnedArtworkReachesThePagesInTheHistory) {
    MusicResource list1 = resource("p1", ResourceKind::playlist);
    list1.id.origin = ResourceOrigin::library;
    const URL cover = *URL::make("https://is1.mzstatic.com/cover.jpg");
    // Copied after the origin is set, so both resources have the same identifier and differ only
    // in the artwork.
    MusicResource withCover = list1;
    withCover.artworkURL = cover;
    page.setResources({list1});
    // The resource without a cover is now both on the open page and in the history, and one
    // applyPlaylistArtwork call has to update the two copies.
    navigation.remember(true);
    const PlaylistArtworkIndex index({withCover}, [](const URL&) { return true; });
    navigation.applyPlaylistArtwork(index);
    EXPECT_EQ(navigation.history().backStack().front().resources.front().artworkURL, cover);
    EXPECT_EQ(page.resources().front().artworkURL, cover);
}

}  // namespace
}  // namespace page_history_test
}  // namespace lorvane::testing
