// Browse lists derived from the open page and the user's data, with their limit and caches.
#include <QSignalSpy>

#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace browse_list_test {
namespace {

using BrowseListTest = NavigationTest;

// A repeated filter or sort has two separate effects to tell apart: the value is unchanged, so no
// signal is due, yet the limit must fall back to 50 as for a new list.
TEST_F(BrowseListTest, SettingTheFilterOrSortAgainStartsAtFiftyWithoutNotifyingTheValue) {
    list.applyBrowseFilter("a");
    list.growLimit();
    // The spy is created after the first applyBrowseFilter, so it counts what the repeated call
    // emits and nothing earlier.
    QSignalSpy filters(&list, &BrowseList::browseFilterChanged);
    list.applyBrowseFilter("a");
    EXPECT_EQ(filters.count(), 0);
    EXPECT_EQ(list.browseLimit(), 50);
    list.setCollectionSort(BrowseSort::title);
    // Grown once more because the filter step left the limit at 50. Without this, the last check
    // would pass even if a repeated sort did nothing to the limit.
    list.growLimit();
    list.setCollectionSort(BrowseSort::title);
    EXPECT_EQ(list.browseLimit(), 50);
}

// Setting a filter or a sort puts the limit back to 50, so a restore that went through those
// setters after the limit would end at 50 instead of the kept 150.
TEST_F(BrowseListTest, RestoringAPageEndsWithItsLimit) {
    NavigationPage kept;
    kept.filter = "x";
    kept.limit = 150;
    kept.sort = BrowseSort::artist;
    list.restore(kept);
    EXPECT_EQ(list.browseLimit(), 150);
    EXPECT_EQ(list.browseFilter(), "x");
    EXPECT_EQ(list.collectionSort(), BrowseSort::artist);
}

// With no collection chosen the rows come from the page itself; with one chosen they come from the
// user's data. The whole library lists its songs alone, while the albums category lists its albums
// and leaves the artist "ar" out.
TEST_F(BrowseListTest, CategoriesNarrowEachCollection) {
    userData.snapshotValue.library = {song("lib")};
    userData.snapshotValue.libraryResources = {resource("al", ResourceKind::album), resource("ar", ResourceKind::artist)};
    userData.snapshotValue.pins = {PinnedResource{resource("pa", ResourceKind::album), Date(0)},
                                   PinnedResource{resource("ps", ResourceKind::station), Date(0)}};
    struct Case {
        std::optional<BrowseCollection> collection;
        BrowseCategory category;
        std::vector<std::string> songs;
        std::vector<std::string> resources;
    };
    const Case cases[] = {
        {BrowseCollection::library, BrowseCategory::all, {"lib"}, {}},
        {BrowseCollection::library, BrowseCategory::albums, {}, {"al"}},
        {BrowseCollection::library, BrowseCategory::songs, {"lib"}, {}},
        {BrowseCollection::pins, BrowseCategory::all, {}, {"pa", "ps"}},
        {BrowseCollection::pins, BrowseCategory::stations, {}, {"ps"}},
        {std::nullopt, BrowseCategory::all, {"page"}, {"pageAlbum", "pageArtist"}},
        {std::nullopt, BrowseCategory::albums, {}, {"pageAlbum"}},
        {std::nullopt, BrowseCategory::songs, {"page"}, {}},
    };
    std::optional<std::string> term = "t";
    page.searchTerm = [&term] { return term; };
    page.setTracks({song("page")});
    page.setResources({resource("pageAlbum", ResourceKind::album), resource("pageArtist", ResourceKind::artist)});
    // The page's own rows stay in place through every case, so a collection that let them through
    // would show "page" or "pageAlbum" among its results.
    for (const Case& c : cases) {
        page.setBrowse(c.collection, c.category);
        EXPECT_EQ(rawIDs(list.tracks()), c.songs);
        EXPECT_EQ(rawIDs(list.resources()), c.resources);
    }
}

// The stations category would leave no songs on an ordinary page. With a resource open the
// category is passed over for songs, and the text filter alone decides.
TEST_F(BrowseListTest, AResourcePageListsItsSongsUnderEveryCategoryWithTheFilter) {
    page.setCurrentResource(resource("al", ResourceKind::album));
    page.setTracks({song("1", "Blue"), song("2", "Red")});
    page.setSelectedCategory(BrowseCategory::stations);
    // Matching ignores case and accepts part of a word: "blu" finds "Blue" and drops "Red".
    list.applyBrowseFilter("blu");
    EXPECT_EQ(rawIDs(list.tracks()), std::vector<std::string>{"1"});
}

TEST_F(BrowseListTest, FilterFields) {
    page.setTracks({song("t", "Title", "Someone", "Albumname"), song("u", "Other", "Else", "Record")});
    page.setResources({resource("r", ResourceKind::album, "Name", "Subtitled"), resource("q", ResourceKind::album)});
    // Only the album "Albumname" contains this text, so the hit on "t" proves that the album is
    // searched as well as the title.
    list.applyBrowseFilter("albumn");
    EXPECT_EQ(rawIDs(list.tracks()), std::vector<std::string>{"t"});
    // The same for cards: "subtit" occurs in the subtitle of "r" and in no title. The card "q" has
    // an empty subtitle and must drop out.
    list.applyBrowseFilter("subtit");
    EXPECT_EQ(rawIDs(list.resources()), std::vector<std::string>{"r"});

    // A playlist is matched on its own name, not on the songs inside: "needle" is the title of an
    // entry and finds nothing, while "road" finds "Road trip".
    const LocalPlaylist named = playlist(UUID::random(), {song("x", "Needle")}, "Road trip");
    userData.snapshotValue.playlists = {named};
    page.setBrowse(BrowseCollection::localPlaylists, BrowseCategory::all);
    list.applyBrowseFilter("needle");
    EXPECT_TRUE(list.localPlaylists().empty());
    list.applyBrowseFilter("road");
    EXPECT_EQ(list.localPlaylists().size(), 1u);
}

TEST_F(BrowseListTest, ARepeatedAskIsServedFromTheCacheUntilASourceChanges) {
    page.setTracks({song("b", "B"), song("a", "A")});
    list.setCollectionSort(BrowseSort::title);
    EXPECT_EQ(rawIDs(list.tracks()), (std::vector<std::string>{"a", "b"}));
    // The baseline is read after the first ask, so the checks compare differences and do not
    // depend on how many builds the setup took.
    const auto builds = navigation.browseCache().tracks.buildCount();
    list.tracks();
    // Counting the rows has to go through the same cached list as tracks(), since a separate
    // derivation would raise the build count.
    list.visibleCount();
    EXPECT_EQ(navigation.browseCache().tracks.buildCount(), builds);

    page.setTracks({song("b", "B"), song("a", "A")});  // an equal store still counts as new rows
    list.tracks();
    EXPECT_EQ(navigation.browseCache().tracks.buildCount(), builds + 1);
}

TEST_F(BrowseListTest, ALikeKeepsTheLibraryListWhichThenReadsTheNewSnapshot) {
    userData.snapshotValue.library = {song("b", "B"), song("a", "A"), song("c", "C")};
    page.setBrowse(BrowseCollection::library, BrowseCategory::songs);
    list.setCollectionSort(BrowseSort::title);
    EXPECT_EQ(rawIDs(list.tracks()), (std::vector<std::string>{"a", "b", "c"}));
    const auto builds = navigation.browseCache().tracks.buildCount();

    // The state before the like is kept because advanceRevisions compares the two snapshots to
    // decide which sources have changed.
    const UserSnapshot before = userData.snapshotValue;
    userData.snapshotValue = UserSnapshot(before);  // an equal library in new storage, as a like leaves it
    userData.snapshotValue.preferences = {preference(song("a", "A"), TrackAffinity::liked, Date(900))};
    // Only the preferences differ between the snapshots. The library is equal, so the sorted list
    // stays valid and the build count must not move.
    navigation.browseCache().advanceRevisions(before, userData.snapshotValue);
    const BrowseTrackList shown = list.tracks();
    EXPECT_EQ(rawIDs(shown), (std::vector<std::string>{"a", "b", "c"}));
    // Comparing identifiers cannot show which snapshot the rows come from, as both hold equal
    // songs. The address can: the library is stored b, a, c, so "a", first when sorted, must be
    // the element at index 1 of the new library.
    EXPECT_EQ(&shown.front(), &userData.snapshotValue.library[1]);
    EXPECT_EQ(navigation.browseCache().tracks.buildCount(), builds);
}

// No call to advanceRevisions follows the change here. An order worked out for three songs cannot
// be applied to a library of one, so the differing length alone must force a new derivation.
TEST_F(BrowseListTest, ALibraryThatChangedLengthWithoutItsRevisionIsDerivedAgain) {
    userData.snapshotValue.library = {song("b", "B"), song("a", "A"), song("c", "C")};
    page.setBrowse(BrowseCollection::library, BrowseCategory::songs);
    list.setCollectionSort(BrowseSort::title);
    EXPECT_EQ(rawIDs(list.tracks()), (std::vector<std::string>{"a", "b", "c"}));
    userData.snapshotValue.library = {song("z", "Z")};
    EXPECT_EQ(rawIDs(list.tracks()), std::vector<std::string>{"z"});
}

TEST_F(BrowseListTest, GoingBackToAnUnchangedResourceListTakesItsKeptPositions) {
    userData.snapshotValue.libraryResources = {resource("b", ResourceKind::album, "B"),
                                               resource("a", ResourceKind::album, "A")};
    page.setResources({resource("home", ResourceKind::album)});
    list.setCollectionSort(BrowseSort::title);
    auto& cache = navigation.browseCache().resources;
    // Each helper switches the page to its list and then asks for it, so calling them in turn acts
    // as leaving a list and coming back.
    const auto albums = [&] {
        page.setBrowse(BrowseCollection::library, BrowseCategory::albums);
        return rawIDs(list.resources());
    };
    const auto home = [&] {
        page.setBrowse(std::nullopt, BrowseCategory::all);
        return rawIDs(list.resources());
    };
    EXPECT_EQ(albums(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(home(), std::vector<std::string>{"home"});
    // Both lists have been derived once by now. From here on, going back and forth may not add a
    // build.
    const auto builds = cache.buildCount();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(albums(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(home(), std::vector<std::string>{"home"});
    }
    EXPECT_EQ(cache.buildCount(), builds);

    // A new revision while away is derived again on the way back.
    const UserSnapshot before = userData.snapshotValue;
    // The page shows the home list at this point, so the album list is out of view when its source
    // changes.
    userData.snapshotValue.libraryResources = {resource("c", ResourceKind::album, "C"),
                                               resource("a", ResourceKind::album, "A")};
    navigation.browseCache().advanceRevisions(before, userData.snapshotValue);
    EXPECT_EQ(albums(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(cache.buildCount(), builds + 1);

    // So is a list whose length moved although its revision did not.
    EXPECT_EQ(home(), std::vector<std::string>{"home"});
    // Two albums become one with no revision moved, so the length is the only sign of the change.
    userData.snapshotValue.libraryResources = {resource("z", ResourceKind::album, "Z")};
    EXPECT_EQ(albums(), std::vector<std::string>{"z"});
    // One build for each of the two changed album lists and none for the home() call between them,
    // which was still served from what was kept.
    EXPECT_EQ(cache.buildCount(), builds + 2);
}

TEST_F(BrowseListTest, TheUnidentifiedSongsFollowCreditsSwappedInAfterTheirLibrary) {
    userData.snapshotValue.library = {song("b", "B"), song("a", "A"), song("c", "C")};
    library.credits = LibraryArtistCredits(userData.snapshotValue.library);
    page.setBrowse(BrowseCollection::unidentifiedArtists, BrowseCategory::songs);
    list.setCollectionSort(BrowseSort::title);
    EXPECT_EQ(rawIDs(list.tracks()), (std::vector<std::string>{"a", "b", "c"}));

    // Credits built later, of a library of the same length: no library revision moves with them.
    library.credits.unidentifiedTracks = {song("z", "Z"), song("y", "Y"), song("x", "X")};
    // Three songs are replaced by three others, so the length check sees no difference. The
    // credits therefore have a revision of their own, and it must be advanced whenever they are
    // swapped.
    navigation.browseCache().advanceArtistCredits();
    EXPECT_EQ(rawIDs(list.tracks()), (std::vector<std::string>{"x", "y", "z"}));
}

// The clock starts at 1000 and the rest lasts until 2000. At 2000 exactly the song is back, so the
// end time itself no longer counts as resting. No revision moves in between: the passing of time
// alone must make the earlier list out of date.
TEST_F(BrowseListTest, FavoritesDropARestingSongUntilItsRestEnds) {
    userData.snapshotValue.preferences = {preference(song("liked"), TrackAffinity::liked, Date(900)),
                                          preference(song("resting"), TrackAffinity::liked, Date(900), Date(2000))};
    page.setBrowse(BrowseCollection::favorites, BrowseCategory::all);
    EXPECT_EQ(rawIDs(list.tracks()), std::vector<std::string>{"liked"});
    wallClock.set(Date(2000));
    EXPECT_EQ(list.tracks().size(), 2u);
}

TEST_F(BrowseListTest, VisibleRowsCountEachListUpToTheLimit) {
    std::vector<Track> songs;
    for (int i = 0; i < 120; ++i) songs.push_back(song(std::to_string(i)));
    std::vector<MusicResource> cards;
    for (int i = 0; i < 10; ++i) cards.push_back(resource("r" + std::to_string(i), ResourceKind::album));
    page.setTracks(songs);
    page.setResources(cards);
    // The limit applies to each list, not to their sum: 50 of the 120 songs plus all 10 cards make
    // 60. A shared limit would give 50.
    EXPECT_EQ(list.visibleCount(), 60);
    // A negative limit counts as zero rows and must not produce a negative count.
    list.setBrowseLimit(-5);
    EXPECT_EQ(list.visibleCount(), 0);
}

// Songs without a disc number form one section that carries no number.
TEST_F(BrowseListTest, DiscSectionsAreDecidedOnTheWholeAlbum) {
    page.setCurrentResource(resource("al", ResourceKind::album));
    page.setTracks({song("1", "One"), song("2", "Two")});
    auto sections = list.discSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_FALSE(sections[0].discNumber);

    page.setTracks({song("1", "One", "A", "Al", 1), song("2", "Two", "A", "Al", 2)});
    EXPECT_TRUE(list.hasMultipleDiscs());
    // Only "One" passes the filter, and a single row looks like an album with one disc. The
    // section still carries number 1 because the decision is made on the unfiltered songs.
    list.applyBrowseFilter("one");
    sections = list.discSections();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].discNumber, 1);
}

TEST_F(BrowseListTest, OccurrencesOfACatalogPlaylistKeepTheirIdentifiersAcrossARead) {
    page.setCurrentResource(resource("pl", ResourceKind::playlist));
    page.setTracks({song("x"), song("y"), song("x")});
    ASSERT_TRUE(list.trackOccurrencePage());
    const std::vector<QueueEntry> first = list.trackOccurrences();
    ASSERT_EQ(first.size(), 3u);
    // Both rows hold the same song, so its identifier cannot tell them apart. Each occurrence
    // needs one of its own.
    EXPECT_NE(first[0].id, first[2].id);
    // An equal list is stored again, as a fresh read would do. The entries must match the earlier
    // ones with their identifiers, or rows would lose their identity on every read.
    page.setTracks({song("x"), song("y"), song("x")});
    const std::vector<QueueEntry> again = list.trackOccurrences();
    EXPECT_EQ(again, first);
    list.applyBrowseFilter("y");
    // Filtering selects from the existing entries, so "y" keeps the identifier it had in the full
    // list.
    EXPECT_EQ(list.trackOccurrences(), std::vector<QueueEntry>{first[1]});
}

// Until the settings are loaded no prompt may appear, even with nothing imported. After that the
// import prompt comes first, and the listening history notice waits until the library is imported.
TEST_F(BrowseListTest, StartPagePredicates) {
    userData.settingsLoadedValue = false;
    library.imported = false;
    EXPECT_FALSE(list.importPrompt());
    userData.settingsLoadedValue = true;
    EXPECT_EQ(list.importPrompt(), LibraryImportCard::firstAccess);
    EXPECT_FALSE(list.showsListeningHistoryNotice());

    library.imported = true;
    EXPECT_FALSE(list.importPrompt());
    EXPECT_TRUE(list.showsListeningHistoryNotice());
    // The notice also gives way while the page is refreshing, with all its other conditions still
    // met.
    page.setLoadPhase(PageLoad::refreshing());
    EXPECT_FALSE(list.showsListeningHistoryNotice());
}

}  // namespace
}  // namespace browse_list_test
}  // namespace lorvane::testing
