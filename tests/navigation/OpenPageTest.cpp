// The open page: its stores and notifications, identity, load state machine and reads.
#include <QSignalSpy>

#include "NavigationDoubles.h"

namespace lorvane::testing {
namespace open_page_test {
namespace {

using OpenPageTest = NavigationTest;

TEST_F(OpenPageTest, AnEqualListStoreIsSilentButStillAdvancesItsRevision) {
    page.setTracks({song("a")});
    QSignalSpy tracks(&page, &OpenPage::tracksChanged);
    // A copy of the number, taken after the first store, so the check below measures the second
    // store alone.
    const auto before = navigation.browseCache().revisions.catalogTracks;
    page.setTracks({song("a")});
    EXPECT_EQ(tracks.count(), 0);
    // The list is equal, so listeners hear nothing, but the revision still goes up by one for
    // whatever is keyed to it.
    EXPECT_EQ(navigation.browseCache().revisions.catalogTracks, before + 1);
}

TEST_F(OpenPageTest, ScopeNamesThePage) {
    bool exploring = false;
    std::optional<std::string> term;
    // The three callbacks read the locals by reference, so the test changes the page's
    // surroundings by assigning to them.
    page.isExploring = [&exploring] { return exploring; };
    page.exploreScope = [] { return std::string("charts"); };
    page.searchTerm = [&term] { return term; };

    const std::string home = page.scope();
    term = "";
    EXPECT_EQ(page.scope(), home);  // no term and the empty term read alike in the scope
    EXPECT_FALSE(page.isHome());    // but the empty term is a term
    term.reset();

    page.setCurrentResource(resource("x", ResourceKind::album));
    const std::string album = page.scope();
    // Same raw id, other kind: the kind must be part of the scope, or an album and an artist could
    // share one.
    page.setCurrentResource(resource("x", ResourceKind::artist));
    EXPECT_NE(page.scope(), album);
    page.setCurrentPlaylistID(UUID::random());
    // rfind from position 0 finds the text only at the very start, so this is a test for the
    // prefix.
    EXPECT_EQ(page.scope().rfind("playlist:", 0), 0u);
    exploring = true;
    // Exploring goes before everything else: the playlist set above is still there but no longer
    // names the scope.
    EXPECT_EQ(page.scope(), "explore:charts");
}

TEST_F(OpenPageTest, FailuresMoveTheLoadByOneMapping) {
    struct Case {
        PageLoad from;
        PageLoad to;
    };
    const PageLoad::Reason offline = PageLoad::Reason::offline;
    // What a failure becomes depends on what was running: a first load fails, a refresh keeps the
    // saved rows, and a further page fails by itself. A page that is already ready stays ready.
    const Case cases[] = {
        {PageLoad::loading(), PageLoad::failed(offline)},
        {PageLoad::refreshing(), PageLoad::keptSaved(offline)},
        {PageLoad::loadingMore(), PageLoad::moreFailed(offline)},
        {PageLoad::ready(), PageLoad::ready()},
    };
    for (const Case& c : cases) {
        // Each case needs a generation of its own, since failures and endings are accepted for the
        // current one alone.
        const UUID generation = page.beginNavigation();
        page.setLoadPhase(c.from);
        page.failLoad(std::make_exception_ptr(ReadFailure()), generation);
        EXPECT_EQ(page.load(), c.to);
        page.finishLoad(generation);
        // Finishing after a failure must not turn the state back to ready, or the failure would
        // vanish as soon as the read ended.
        EXPECT_EQ(page.load(), c.to == PageLoad::ready() ? PageLoad::ready() : c.to);
        EXPECT_FALSE(page.slowWatch().isWatching());
    }
    // Both calls below carry a generation that the second beginNavigation has replaced, so neither
    // may touch the load of the new page.
    const UUID old = page.beginNavigation();
    page.beginNavigation();
    page.setLoadPhase(PageLoad::loading());
    page.failLoad(std::make_exception_ptr(ReadFailure()), old);
    page.finishLoad(old);
    EXPECT_EQ(page.load(), PageLoad::loading());
}

TEST_F(OpenPageTest, TheSlowWatchCountsFromTheLatestLoadingAndIgnoresLaterStates) {
    page.setLoadPhase(PageLoad::loading());
    advance(3s);
    QSignalSpy loads(&page, &OpenPage::loadChanged);
    // The state is the same, so no signal goes out, but the watch starts again from here.
    page.setLoadPhase(PageLoad::loading());
    EXPECT_EQ(loads.count(), 0);
    // Six seconds after the first loading but three after the second, so not slow yet. One more
    // second makes the four.
    advance(3s);
    EXPECT_EQ(page.load(), PageLoad::loading());
    advance(1s);
    EXPECT_EQ(page.load(), PageLoad::slow());

    page.setLoadPhase(PageLoad::loading());
    // Leaving the loading state ends the watch; five seconds later the page must not turn from
    // refreshing to slow.
    page.markRefreshing();
    advance(5s);
    EXPECT_EQ(page.load(), PageLoad::refreshing());

    page.setLoadPhase(PageLoad::loading());
    // A new navigation ends the watch too, so the old loading can't mark the new page as slow.
    page.beginNavigation();
    page.setLoadPhase(PageLoad::refreshing());
    advance(5s);
    EXPECT_EQ(page.load(), PageLoad::refreshing());
}

TEST_F(OpenPageTest, BeginningANavigationNotifiesTheSectionStateEvenWhenReady) {
    QSignalSpy loads(&page, &OpenPage::loadChanged);
    QSignalSpy sections(&page, &OpenPage::loadingArtistSectionsChanged);
    QSignalSpy failures(&page, &OpenPage::artistSectionFailuresChanged);
    page.beginNavigation();
    // The page was ready before and still is, so the load sends no signal, while both section
    // signals go out even though nothing was in them.
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(sections.count(), 1);
    EXPECT_EQ(failures.count(), 1);
}

TEST_F(OpenPageTest, ClearingEmptiesThePageAndCancelsItsReads) {
    catalog.details["a"] = CatalogDetail{.resource = resource("a", ResourceKind::album), .tracks = {song("s")}};
    auto open = begin([&] { return navigation.open(resource("a", ResourceKind::album)); });
    // The read is still waiting for its delay, so clear has something to cancel.
    EXPECT_EQ(page.readCount(), 1u);
    page.setBrowseCollection(BrowseCollection::pins);
    page.clear();
    // Gives the cancelled task a turn to unwind; it ends without the clock moving.
    executor.runUntilIdle();
    EXPECT_TRUE(open.isFinished());
    EXPECT_EQ(page.readCount(), 0u);
    EXPECT_EQ(page.load(), PageLoad::ready());
    EXPECT_FALSE(page.currentResource());
    EXPECT_FALSE(page.browseCollection());
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::all);
    // Time enough for the answer to have come. The page staying empty shows that the cancelled
    // read can't write to it later.
    advance(2s);
    EXPECT_TRUE(page.tracks().empty());
}

TEST_F(OpenPageTest, RefreshingAPlaylistThatIsNotOpenChangesNothing) {
    const UUID openID = UUID::random();
    page.setCurrentPlaylistID(openID);
    page.setTracks({song("a")});
    page.refreshPlaylist(playlist(UUID::random(), {song("b")}));
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"a"});
    // The same call with the id of the open playlist does replace the songs, so it was the id that
    // stopped the first one.
    page.refreshPlaylist(playlist(openID, {song("c"), song("d")}));
    EXPECT_EQ(rawIDs(page.tracks()), (std::vector<std::string>{"c", "d"}));
}

TEST_F(OpenPageTest, ASavedDetailShowsOnlyForTheOpenOrdinaryResource) {
    const CatalogDetail detail{.resource = resource("a", ResourceKind::album), .tracks = {song("s")}};
    page.setCurrentResource(resource("other", ResourceKind::album));
    // The return value says whether the detail was shown; here it belongs to another resource than
    // the open one.
    EXPECT_FALSE(page.applyDetail(detail));
    MusicResource artist = resource("a", ResourceKind::album);
    // Id and kind match the detail, so the refusal can only come from this field, which marks an
    // artist taken from the library.
    artist.artistSource = LibraryArtistSource::songCredits;
    page.setCurrentResource(artist);
    EXPECT_FALSE(page.applyDetail(detail));
    EXPECT_FALSE(page.resourceDetail());

    // The shown songs are completed from the library's copies.
    Track librarySong = song("s");
    // The code is set on the library's copy alone; the detail's song with the same id has none
    // until it is shown.
    librarySong.isrc = "USABC1234567";
    userData.snapshotValue.library = {librarySong};
    page.setCurrentResource(resource("a", ResourceKind::album));
    EXPECT_TRUE(page.applyDetail(detail));
    EXPECT_EQ(page.tracks().front().isrc, "USABC1234567");
}

class LibraryArtistTest : public NavigationTest {
protected:
    // The library holds one song credited to the artist and one that is not, and the catalog has a
    // song of its own. Whichever of the three a page shows tells the tests where its list came
    // from.
    LibraryArtistTest() {
        artist = resource("art", ResourceKind::artist);
        artist.artistSource = LibraryArtistSource::songCredits;
        Track credited = song("lib1");
        credited.creditedArtists = std::vector<MusicResource>{resource("art", ResourceKind::artist, "Name")};
        userData.snapshotValue.library = {credited, song("other")};
        catalog.details["art"] = CatalogDetail{.resource = resource("art", ResourceKind::artist, "Catalog"),
                                               .tracks = {song("catalog song")},
                                               .albums = {resource("alb", ResourceKind::album)}};
    }
    MusicResource artist;
};

TEST_F(LibraryArtistTest, ShowsTheLibrarySongsFirstThenTheCatalogDetailWithThem) {
    auto open = begin([&] { return navigation.open(artist); });
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"lib1"});
    EXPECT_EQ(page.resourceDetail()->trackCount, 1);
    EXPECT_EQ(page.load(), PageLoad::refreshing());
    advance(1s);
    // The catalog's answer brings the albums but not its songs: the list is still lib1 and not
    // "catalog song".
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"lib1"});
    EXPECT_EQ(rawIDs(page.resourceDetail()->albums), std::vector<std::string>{"alb"});
    // The page keeps the artist as opened, with its source, and does not take over the resource
    // titled "Catalog".
    EXPECT_EQ(page.resourceDetail()->resource, artist);
    EXPECT_EQ(page.load(), PageLoad::ready());
}

TEST_F(LibraryArtistTest, InSampleModeOnlyTheLibrarySongsShow) {
    access.setIsSampleMode(true);
    finish([&] { return navigation.open(artist); });
    // No read was started in sample mode, so the page is ready with the library songs and has no
    // albums.
    EXPECT_TRUE(catalog.detailReads.empty());
    EXPECT_EQ(page.load(), PageLoad::ready());
    EXPECT_TRUE(page.resourceDetail()->albums.empty());
}

TEST_F(LibraryArtistTest, AFailedCatalogReadKeepsTheLibrarySongs) {
    catalog.failReads = true;
    finish([&] { return navigation.open(artist); });
    // The library songs count as something already shown, so the failure is keptSaved and not
    // failed.
    EXPECT_EQ(page.load(), PageLoad::keptSaved(PageLoad::Reason::offline));
    EXPECT_EQ(rawIDs(page.tracks()), std::vector<std::string>{"lib1"});
}

class ArtistSectionTest : public NavigationTest {
protected:
    // Opens the artist and lets the read finish, so each test starts on a ready page with one
    // album loaded and more to come.
    ArtistSectionTest() {
        CatalogDetail detail{.resource = resource("art", ResourceKind::artist)};
        detail.artistSections = std::vector<ArtistCatalogSection>{
            {.kind = ArtistCatalogSectionKind::albums,
             .resources = {resource("a1", ResourceKind::album)},
             .hasMore = true,
             .loadedCount = 1},
            {.kind = ArtistCatalogSectionKind::singles, .hasMore = false}};
        catalog.details["art"] = detail;
        finish([&] { return navigation.open(resource("art", ResourceKind::artist)); });
    }
    // Albums are the first section in the detail above. The reference points into the page's
    // current detail, so the tests ask again after each load instead of keeping it.
    const ArtistCatalogSection& albums() const { return page.resourceDetail()->artistSections->front(); }
};

TEST_F(ArtistSectionTest, APageMergesNewResourcesAndCountsTheWholePage) {
    // The key is the offset of the page, which equals the section's loadedCount of 1. The page
    // repeats a1 to test the merging.
    catalog.sectionPages[1] = cards({resource("a1", ResourceKind::album), resource("a2", ResourceKind::album)}, true);
    auto load = begin([&] { return page.loadArtistSection(ArtistCatalogSectionKind::albums); });
    EXPECT_TRUE(page.loadingArtistSections().contains(ArtistCatalogSectionKind::albums));
    begin([&] { return page.loadArtistSection(ArtistCatalogSectionKind::albums); });  // already loading
    advance(1s);
    // One offset for two calls: the second found the section already loading and read nothing.
    EXPECT_EQ(catalog.sectionOffsets, std::vector<std::int64_t>{1});
    EXPECT_EQ(rawIDs(albums().resources), (std::vector<std::string>{"a1", "a2"}));
    // 1 loaded before plus the 2 of this page makes 3, although a1 was a repeat and 2 albums show.
    // The count is the next offset, so leaving repeats out would read part of the catalog again.
    EXPECT_EQ(albums().loadedCount, 3);
    EXPECT_TRUE(albums().hasMore);
    EXPECT_TRUE(page.loadingArtistSections().empty());

    catalog.sectionPages[3] = cards({}, true);
    finish([&] { return page.loadArtistSection(ArtistCatalogSectionKind::albums); });
    EXPECT_FALSE(albums().hasMore);  // an empty page ends the section whatever the catalog says
    // This section has no more pages, so the call reads nothing and the offsets stay at 1 and 3.
    finish([&] { return page.loadArtistSection(ArtistCatalogSectionKind::singles); });
    EXPECT_EQ(catalog.sectionOffsets, (std::vector<std::int64_t>{1, 3}));
}

TEST_F(ArtistSectionTest, AStalePageIsDroppedAndACancelledReadLeavesNoFailure) {
    // The generation is the current one, so the page below is dropped for its offset alone: it
    // says 7 where the section stands at 1.
    const UUID generation = page.navigationGeneration();
    page.applyArtistSectionPage(cards({resource("z", ResourceKind::album)}),
                                id("art", ResourceKind::artist), ArtistCatalogSectionKind::albums, 7, generation);
    EXPECT_EQ(albums().loadedCount, 1);

    catalog.failReads = true;
    begin([&] { return page.loadArtistSection(ArtistCatalogSectionKind::albums); });
    // Cancels the read before its failure is due. The two seconds that follow would be enough for
    // the failure to come through.
    page.beginNavigation();
    advance(2s);
    EXPECT_TRUE(page.artistSectionFailures().empty());
}

TEST_F(ArtistSectionTest, AFailedPageMarksOnlyItsSection) {
    catalog.failReads = true;
    finish([&] { return page.loadArtistSection(ArtistCatalogSectionKind::albums); });
    EXPECT_EQ(page.artistSectionFailures().at(ArtistCatalogSectionKind::albums), PageLoad::Reason::offline);
    // The page itself stays ready: a section's failure is kept beside the load state, not in it.
    EXPECT_EQ(page.load(), PageLoad::ready());
}

TEST_F(OpenPageTest, WarmingTakesTheFirstThreeSongsAndStopsAtAFailure) {
    // Fewer than three songs are warmed as they are; the list needs no minimum length.
    page.warm({song("1")});
    executor.runUntilIdle();
    EXPECT_EQ(catalog.warmed, std::vector<std::string>{"1"});
    catalog.warmed.clear();
    std::vector<Track> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(song(std::to_string(i)));
    page.warm(ten);
    executor.runUntilIdle();
    EXPECT_EQ(catalog.warmed, (std::vector<std::string>{"0", "1", "2"}));
    catalog.warmed.clear();
    catalog.failWarming = true;
    page.warm(ten);
    executor.runUntilIdle();
    // The fake notes a song even when warming it fails, so a lone "0" means that songs 1 and 2
    // were not tried.
    EXPECT_EQ(catalog.warmed, std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace open_page_test
}  // namespace lorvane::testing
