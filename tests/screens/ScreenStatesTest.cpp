// The content pane's page switch and notices, the browse page's slot table and collection titles, and the home page's
// blocks, header and counts, in case tables without widgets.
#include <gtest/gtest.h>

#include "Lorvane/screens/BrowsePageState.h"
#include "Lorvane/screens/ContentPaneState.h"
#include "Lorvane/screens/HomePageState.h"

namespace lorvane {
namespace screen_states_test {
namespace {

using In = BrowsePageState::Inputs;
using PaneIn = ContentPaneState::Inputs;
using Page = ContentPaneState::Page;
using Bar = BrowsePageState::Bar;
using Empty = BrowsePageState::Empty;

// Base input with access granted and all else at its default, so a case sets just the fields it is
// about. Tests about missing access start from a plain In instead.
In browse() { return In{.isAuthorized = true}; }
// Playback is granted along with access, because access without canPlay brings up the availability
// notice. The cases without access build a bare PaneIn.
PaneIn pane() { return PaneIn{.isAuthorized = true, .canPlay = true}; }

// The rows pin the order explore, stored playlist, home, browse. The first one sets all three
// flags at once and still expects explore; pane() with none of them lands on browse.
TEST(ContentPane, PageSwitchOrderAndNotices) {
    // The rows fill this struct by position. The last two fields are both bool, so swapping them
    // would still compile and quietly exchange the two expectations.
    const struct {
        const char* name;
        PaneIn in;
        Page page;
        // Expected without access when no import prompt is set or the prompt is completed. The
        // firstAccess and failed prompts keep the card away, and the page chosen below it makes no
        // difference.
        bool connect;
        // Expected just for access with canPlay false. The rows without access expect no such
        // notice, whichever prompt they carry.
        bool availability;
    } cases[] = {
        {"explore wins over a playlist",
         [] { PaneIn i = pane(); i.isExploring = true; i.opensStoredPlaylist = true; i.isHome = true; return i; }(),
         Page::explore, false, false},
        {"stored playlist", [] { PaneIn i = pane(); i.opensStoredPlaylist = true; return i; }(), Page::localPlaylist,
         false, false},
        {"home", [] { PaneIn i = pane(); i.isHome = true; return i; }(), Page::home, false, false},
        {"deleted playlist falls to browse", pane(), Page::browse, false, false},
        {"no access, no prompt: connect card above home",
         [] { PaneIn i; i.isHome = true; return i; }(), Page::home, true, false},
        {"no access, first access prompt: no connect card",
         [] { PaneIn i; i.isHome = true; i.importPrompt = LibraryImportCard::firstAccess; return i; }(), Page::home,
         false, false},
        {"no access, failed prompt", [] { PaneIn i; i.importPrompt = LibraryImportCard::failed; return i; }(),
         Page::browse, false, false},
        {"no access, completed prompt", [] { PaneIn i; i.importPrompt = LibraryImportCard::completed; return i; }(),
         Page::browse, true, false},
        {"connect card above explore", [] { PaneIn i; i.isExploring = true; return i; }(), Page::explore, true, false},
        {"access without playback", [] { PaneIn i = pane(); i.canPlay = false; i.isHome = true; return i; }(),
         Page::home, false, true},
    };
    // EXPECT lets the loop go on after a failure, so one run reports each broken row; the streamed
    // name tells which row it was.
    for (const auto& c : cases) {
        const auto state = ContentPaneState::of(c.in);
        EXPECT_EQ(state.page, c.page) << c.name;
        EXPECT_EQ(state.connectCard, c.connect) << c.name;
        EXPECT_EQ(state.availability, c.availability) << c.name;
    }
}

TEST(BrowsePage, SlotsOfABrowsePage) {
    // The lambda is called on the spot, so the album can be const and shared by two rows. All 12
    // tracks are visible, which leaves nothing for loadMore.
    const auto album = [] {
        In i = browse();
        i.resourceKind = ResourceKind::album;
        i.pageTracks = 12;
        i.tracks = 12;
        i.visibleCount = 12;
        return i;
    }();
    // With 120 tracks and 50 of them visible, 70 are left over, so the row using this input
    // expects loadMore.
    const auto library = [] {
        In i = browse();
        i.collection = BrowseCollection::library;
        i.category = BrowseCategory::songs;
        i.tracks = 120;
        i.visibleCount = 50;
        return i;
    }();
    // One flag for each slot of the page, filled by position. Bar sits between two runs of bools,
    // so a new slot has to go into the struct and into each row at the same place.
    const struct {
        const char* name;
        In in;
        bool search, header;
        Bar bar;
        bool notice, grid, songs, catalog, similar, more, empty;
    } cases[] = {
        {"album", album, false, true, Bar::collectionBar, false, false, true, false, false, false, false},
        {"album loading with old songs", [&] { In i = album; i.load = PageLoad::loading(); return i; }(), false, true,
         Bar::collectionBar, true, false, true, false, false, false, false},
        {"artist with related", [] { In i = browse(); i.resourceKind = ResourceKind::artist; i.hasRelatedArtists = true;
                                     // No tracks are set here, so the songs slot stays closed
                                     // while the artist catalog is open. Similar artists come from
                                     // hasRelatedArtists.
                                     return i; }(),
         false, true, Bar::collectionBar, false, false, false, true, true, false, false},
        {"song page with songs", [] { In i = browse(); i.resourceKind = ResourceKind::song; i.pageTracks = 1;
                                      // A song page has songs like the album page, yet its bar is
                                      // the filterBar and not the collectionBar.
                                      i.tracks = 1; i.visibleCount = 1; return i; }(),
         false, true, Bar::filterBar, false, false, true, false, false, false, false},
        {"station without songs", [] { In i = browse(); i.resourceKind = ResourceKind::station; return i; }(), false,
         true, Bar::none, false, false, false, false, false, false, false},
        {"library songs beyond the limit", library, false, false, Bar::collectionHeading, false, false, true, false,
         false, true, false},
        {"search results with more to read",
         [] { In i = browse(); i.hasSearchTerm = true; i.resources = 3; i.visibleCount = 3; i.canLoadMoreSearch = true;
              // All 3 results are visible, so nothing is left over locally. What opens loadMore
              // here is canLoadMoreSearch alone.
              return i; }(),
         true, false, Bar::none, false, true, false, false, false, true, false},
        {"empty search while loading", [] { In i = browse(); i.hasSearchTerm = true; i.load = PageLoad::slow();
                                            // A slow load with no results shows the notice and
                                            // holds back the empty state. The next row is the same
                                            // search without a load in progress, and there the
                                            // empty state appears.
                                            return i; }(),
         true, false, Bar::none, true, false, false, false, false, false, false},
        {"empty search, ready", [] { In i = browse(); i.hasSearchTerm = true; return i; }(), true, false, Bar::none,
         false, false, false, false, false, false, true},
        {"failed with nothing", [] { In i = browse(); i.collection = BrowseCollection::recent;
                                     // A failed load also counts as an answer for the page: the
                                     // notice is shown and the empty state is not, though there
                                     // are no rows.
                                     i.load = PageLoad::failed(PageLoad::Reason::offline); return i; }(),
         false, false, Bar::collectionHeading, true, false, false, false, false, false, false},
        {"kept saved above its lists", [] { In i = browse(); i.collection = BrowseCollection::pins; i.resources = 2;
                                            // With keptSaved the notice and the content stand
                                            // together, so the 2 saved pins stay in the grid.
                                            i.visibleCount = 2;
                                            i.load = PageLoad::keptSaved(PageLoad::Reason::offline); return i; }(),
         false, false, Bar::collectionHeading, true, true, false, false, false, false, false},
        {"limit below one shows no window", [] { In i = browse(); i.collection = BrowseCollection::library;
                                                 // A limit of 0 leaves no row to show, so songs is
                                                 // false although 5 tracks exist. Those 5 still
                                                 // count: loadMore is offered and the page is not
                                                 // treated as empty.
                                                 i.tracks = 5; i.limit = 0; return i; }(),
         false, false, Bar::collectionHeading, false, false, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        const auto s = BrowsePageState::of(c.in);
        EXPECT_EQ(s.searchHeading, c.search) << c.name;
        EXPECT_EQ(s.detailHeader, c.header) << c.name;
        EXPECT_EQ(s.bar, c.bar) << c.name;
        EXPECT_EQ(s.loadNotice, c.notice) << c.name;
        EXPECT_EQ(s.resourceGrid, c.grid) << c.name;
        EXPECT_EQ(s.songs, c.songs) << c.name;
        EXPECT_EQ(s.artistCatalog, c.catalog) << c.name;
        EXPECT_EQ(s.similarArtists, c.similar) << c.name;
        EXPECT_EQ(s.loadMore, c.more) << c.name;
        EXPECT_EQ(s.emptyState, c.empty) << c.name;
    }
}

// isSettled is the gate here. While it is false, a lack of rows or access is not yet known to be
// real, so no message may claim it.
TEST(BrowsePage, NoNoticeOrEmptyStateBeforeTheStoredDataIsReadAndAccessAsked) {
    In unsettled;
    unsettled.isSettled = false;
    unsettled.collection = BrowseCollection::library;
    unsettled.category = BrowseCategory::songs;
    unsettled.importPrompt = LibraryImportCard::firstAccess;
    const auto before = BrowsePageState::of(unsettled);
    EXPECT_FALSE(before.emptyState);
    // The flag for the slot and the kind of its content are separate fields, so both are checked.
    EXPECT_EQ(before.empty, Empty::none);
    PaneIn paneUnsettled{.isSettled = false, .importPrompt = LibraryImportCard::firstAccess};
    EXPECT_FALSE(ContentPaneState::of(paneUnsettled).connectCard);
    // Once settled, access with canPlay false brings the availability notice, as in the
    // ContentPane table. Until then the same input has to stay silent.
    paneUnsettled.isAuthorized = true;  // asked, the answer on playback still out
    EXPECT_FALSE(ContentPaneState::of(paneUnsettled).availability);

    // The copy keeps the library collection and the songs category, so what changes is the settled
    // flag and the prompt. With no rows and nothing pending, the empty state may now show.
    In settled = unsettled;
    settled.isSettled = true;
    settled.isAuthorized = false;
    settled.importPrompt.reset();
    // A fresh PaneIn is needed, since paneUnsettled has access by now and would not ask to
    // connect.
    EXPECT_TRUE(ContentPaneState::of(PaneIn{.isSettled = true}).connectCard);
    EXPECT_TRUE(BrowsePageState::of(settled).emptyState);
}

// While the start reads the store, the local collections say they load; a page read from Apple
// Music keeps its own load.
TEST(BrowsePage, LocalCollectionsLoadWhileTheStoreIsRead) {
    // load is what goes into the state and shown is what has to come out. They differ just where
    // reading the store turns a ready load into a loading one.
    struct Case {
        const char* name;
        // Empty means the page belongs to a resource and not to a collection.
        std::optional<BrowseCollection> collection;
        bool reading;
        PageLoad load;
        PageLoad shown;
    };
    // Of the collections tried, library and localPlaylists change ready to loading while the store
    // is read. A recent or resource page keeps its own load, and a failed load is not covered up
    // by loading.
    const std::vector<Case> cases{
        {"library songs while reading", BrowseCollection::library, true, PageLoad::ready(), PageLoad::loading()},
        {"your playlists while reading", BrowseCollection::localPlaylists, true, PageLoad::ready(), PageLoad::loading()},
        {"library songs once read", BrowseCollection::library, false, PageLoad::ready(), PageLoad::ready()},
        {"recently played keeps its read", BrowseCollection::recent, true, PageLoad::ready(), PageLoad::ready()},
        {"a failed read stays failed", BrowseCollection::library, true, PageLoad::failed(PageLoad::Reason::offline),
         PageLoad::failed(PageLoad::Reason::offline)},
        {"a resource page keeps its read", std::nullopt, true, PageLoad::ready(), PageLoad::ready()},
    };
    for (const Case& c : cases) {
        In in;
        // One case flag drives three inputs that have to agree: reading = true gives isSettled
        // false, isStoreRead false and isReadingStore true.
        in.isSettled = !c.reading;
        in.isStoreRead = !c.reading;
        in.isReadingStore = c.reading;
        in.isAuthorized = true;
        in.collection = c.collection;
        in.category = BrowseCategory::songs;
        in.load = c.load;
        // The first songs read ahead show only while the page waits for the rest, and are no
        // rows of its own: nothing counts them or offers more of them.
        in.previewTracks = 50;
        const auto state = BrowsePageState::of(in);
        EXPECT_EQ(state.load, c.shown) << c.name;
        // This binds just the rows that are reading. Once the store is read, an empty library may
        // show its empty state.
        EXPECT_FALSE(state.emptyState && c.reading) << c.name;
        // True for one row, library songs while reading. Your playlists also load but fail the
        // collection test, and the failed library read fails the test on the load's kind.
        const bool waits = c.reading && c.shown.kind() == PageLoad::Case::loading && c.collection == BrowseCollection::library;
        // Over the first songs the load stands in the count's place, not above them.
        EXPECT_EQ(state.loadNotice, c.shown.kind() != PageLoad::Case::ready && !waits) << c.name;
        // The load is told in one place at a time: library songs put it in the count and drop the
        // notice, while your playlists do the reverse.
        EXPECT_EQ(state.loadInCount, waits) << c.name;
        EXPECT_EQ(state.preview, waits) << c.name;
        // tracks is left unset, so it is the preview alone that opens the songs slot here.
        EXPECT_EQ(state.songs, waits) << c.name;
        // Stays 0 even with previewTracks at 50. If the preview were counted, the total would be
        // wrong until the store is read.
        EXPECT_EQ(state.totalRows, 0) << c.name;
        EXPECT_FALSE(state.loadMore) << c.name;
    }
}

TEST(BrowsePage, EmptyStatesAndTitles) {
    // The bare input has no access. Without a prompt there is no special empty content; with
    // firstAccess the import card takes that place.
    In noAccess;
    noAccess.collection = BrowseCollection::library;
    EXPECT_EQ(BrowsePageState::of(noAccess).empty, Empty::none);
    noAccess.importPrompt = LibraryImportCard::firstAccess;
    EXPECT_EQ(BrowsePageState::of(noAccess).empty, Empty::importCard);
    // A search without results gets a different empty state depending on its category: albums
    // leads to noResultsInCategory, while the search below, with no category set, gets
    // findNextSong.
    In albums = browse();
    albums.hasSearchTerm = true;
    albums.category = BrowseCategory::albums;
    EXPECT_EQ(BrowsePageState::of(albums).empty, Empty::noResultsInCategory);
    In all = browse();
    all.hasSearchTerm = true;
    EXPECT_EQ(BrowsePageState::of(all).empty, Empty::findNextSong);

    using C = BrowseCollection;
    using K = BrowseCategory;
    // Within the library the category picks the title, hence its three rows. The other collections
    // are each tried with one category.
    const struct {
        C collection;
        K category;
        const char* title;
    } titles[] = {{C::library, K::all, "Your music"},
                  {C::library, K::albums, "Albums"},
                  {C::library, K::songs, "Songs"},
                  {C::pins, K::all, "Pinned"},
                  {C::recent, K::all, "Recently played on Apple Music"},
                  {C::localPlaylists, K::all, "Your playlists"},
                  {C::favorites, K::all, "From your favorites and history"},
                  {C::unidentifiedArtists, K::songs, "Songs without identified artists"}};
    // The title depends on the pair alone, so the function is called directly without building an
    // Inputs.
    for (const auto& c : titles) EXPECT_EQ(BrowsePageState::collectionTitleOf(c.collection, c.category), c.title);

    // In the songs category the collection title already reads "Songs", and no songs heading is
    // expected. With all categories the heading is needed to set the songs apart.
    In songs = browse();
    songs.collection = C::library;
    songs.category = K::songs;
    EXPECT_FALSE(BrowsePageState::of(songs).songsHeading);
    songs.category = K::all;
    EXPECT_TRUE(BrowsePageState::of(songs).songsHeading);

    // The button needs both the artists category and at least one unidentified track. The steps
    // change one input at a time: 0 tracks, then 3, then 3 under albums.
    In artists = browse();
    artists.collection = C::library;
    artists.category = K::artists;
    EXPECT_FALSE(BrowsePageState::of(artists).unidentifiedArtistsButton);
    artists.unidentifiedTracks = 3;
    EXPECT_TRUE(BrowsePageState::of(artists).unidentifiedArtistsButton);
    artists.category = K::albums;
    EXPECT_FALSE(BrowsePageState::of(artists).unidentifiedArtistsButton);

    In artist = browse();
    artist.resourceKind = ResourceKind::artist;
    EXPECT_EQ(BrowsePageState::of(artist).songsTitle, "Popular songs");
    artist.resourceIsLibraryArtist = true;
    EXPECT_EQ(BrowsePageState::of(artist).songsTitle, "Songs in your library");
    // resourceIsLibraryArtist is still true from the step above, yet a playlist gets the plain
    // title. The flag matters just for artists.
    artist.resourceKind = ResourceKind::playlist;
    EXPECT_EQ(BrowsePageState::of(artist).songsTitle, "Songs");
}

using HomeIn = HomePageState::Inputs;

TEST(HomePage, BlocksHeaderAndEmptyState) {
    const struct {
        const char* name;
        // Designated initializers have to follow the order in which Inputs declares its fields, so
        // a reordering there means reordering these rows too.
        HomeIn in;
        bool card, header, pinned, recent, recentShowAll, empty;
        // Access gives importLibrary, an imported library without access gives openLibrary, and
        // neither gives none.
        HomePageState::HeaderAction action;
        // False in the syncing row alone, where the import action stays visible but cannot be
        // pressed. It is true even where there is no action.
        bool actionEnabled;
    } cases[] = {
        {"nothing, no access", {}, false, true, false, false, false, true, HomePageState::HeaderAction::none, true},
        {"nothing, access", {.isAuthorized = true}, false, true, false, false, false, false,
         HomePageState::HeaderAction::importLibrary, true},
        {"syncing", {.isSyncing = true, .isAuthorized = true}, false, true, false, false, false, false,
         HomePageState::HeaderAction::importLibrary, false},
        {"imported, disconnected", {.hasImportedLibrary = true}, false, true, false, false, false, true,
         HomePageState::HeaderAction::openLibrary, true},
        {"card on an empty home", {.importPrompt = LibraryImportCard::failed, .isLibraryStart = true}, true, false,
         false, false, false, false, HomePageState::HeaderAction::none, true},
        {"card with a pin", {.importPrompt = LibraryImportCard::running, .pins = 1}, true, true, true, false, false,
         false, HomePageState::HeaderAction::none, true},
        {"slow with no recent", {.isAuthorized = true, .load = PageLoad::slow()}, false, true, false, true, false,
         false, HomePageState::HeaderAction::importLibrary, true},
        {"loading with no recent", {.isAuthorized = true, .load = PageLoad::loading()}, false, true, false, false,
         false, false, HomePageState::HeaderAction::importLibrary, true},
        {"recent items", {.isAuthorized = true, .recent = 3}, false, true, false, true, true, false,
         HomePageState::HeaderAction::importLibrary, true},
    };
    for (const auto& c : cases) {
        const auto s = HomePageState::of(c.in);
        EXPECT_EQ(s.importCard, c.card) << c.name;
        // The header gives way to the import card on an empty home that is a library start. With a
        // pin and no library start, card and header stand together.
        EXPECT_EQ(s.header, c.header) << c.name;
        EXPECT_EQ(s.pinned, c.pinned) << c.name;
        // The recent block opens for items or for a slow load, but not for a plain loading one.
        // Show all needs items, so slow with 0 recent expects the block without it.
        EXPECT_EQ(s.recent, c.recent) << c.name;
        EXPECT_EQ(s.recentShowAll, c.recentShowAll) << c.name;
        EXPECT_EQ(s.emptyState, c.empty) << c.name;
        EXPECT_EQ(s.action, c.action) << c.name;
        EXPECT_EQ(s.actionEnabled, c.actionEnabled) << c.name;
        // Discovery has no column in the table because each settled row expects it, even an
        // otherwise empty home.
        EXPECT_TRUE(s.discovery) << c.name;
    }
    // The default input is a settled home with no access and no library. The texts invite to
    // import at first, and to open the library once hasImportedLibrary is set.
    EXPECT_EQ(HomePageState::of({}).subtitle, "A few starting points. Your library is one import away.");
    EXPECT_EQ(HomePageState::of({}).emptyDescription,
              "Import your library, pin an album or create a playlist to make this space yours.");
    EXPECT_EQ(HomePageState::of({.hasImportedLibrary = true}).subtitle,
              "A few starting points. Your full library is one step away.");
    EXPECT_EQ(HomePageState::of({.hasImportedLibrary = true}).emptyDescription,
              "Open your library, pin an album or create a playlist to make this space yours.");
}

TEST(HomePage, ShowsNoBlockBeforeTheStoredDataIsReadAndAccessAsked) {
    // What a start shows until then would read as an empty library or no access.
    const HomeIn unsettled[] = {
        {.isSettled = false},
        {.isSettled = false, .importPrompt = LibraryImportCard::firstAccess, .isLibraryStart = true},
        {.isSettled = false, .showsListeningHistoryNotice = true, .hasImportedLibrary = true, .pins = 2, .recent = 3},
    };
    // The last input has a notice, 2 pins, 3 recent items and an imported library, so content that
    // is already known also has to wait.
    for (const HomeIn& in : unsettled) {
        const auto s = HomePageState::of(in);
        // The flags are joined, so a single open block fails the check.
        EXPECT_FALSE(s.listeningHistoryNotice || s.importCard || s.header || s.pinned || s.discovery || s.playlists ||
                     s.recent || s.recentNotice || s.favorites || s.emptyState);
        // An imported library alone would give openLibrary once settled; the action waits like the
        // blocks do.
        EXPECT_EQ(s.action, HomePageState::HeaderAction::none);
    }
}

TEST(HomePage, TheListeningHistoryNoticeWaitsForTheLaunchToSettleTheLibrarysRefresh) {
    // Shown before a refresh that then hides it, it would leave from under the pointer.
    const struct {
        // The notice needs both flags: a wish to show it and a settled launch sync. Each of the
        // other two rows lacks one of them.
        bool shows, launchSettled, notice;
    } cases[] = {
        {true, false, false},
        {true, true, true},
        {false, true, false},
    };
    for (const auto& c : cases) {
        // The imported library is the same in all three cases, so the action has to stay
        // openLibrary whether or not the notice shows.
        const auto s = HomePageState::of({.showsListeningHistoryNotice = c.shows,
                                          .isLaunchSyncSettled = c.launchSettled,
                                          .hasImportedLibrary = true});
        EXPECT_EQ(s.listeningHistoryNotice, c.notice) << c.shows << c.launchSettled;
        EXPECT_EQ(s.action, HomePageState::HeaderAction::openLibrary);
    }
}

// Songs come from the library tracks, while albums and artists are counted by the kind of each
// library resource.
TEST(HomePage, CountsLibraryResourcesByKind) {
    UserSnapshot snapshot;
    snapshot.library = {Track(Track::Parts{.id = ResourceID{"s1"}}), Track(Track::Parts{.id = ResourceID{"s2"}})};
    // Two albums, one artist, one playlist and a station. The station belongs to none of the four
    // counts and must not slip into another.
    snapshot.libraryResources = std::vector<MusicResource>{
        {.id = ResourceID{"a1", ResourceKind::album}},    {.id = ResourceID{"a2", ResourceKind::album}},
        {.id = ResourceID{"r1", ResourceKind::artist}},   {.id = ResourceID{"p1", ResourceKind::playlist}},
        {.id = ResourceID{"x1", ResourceKind::station}},
    };
    // There is now one library playlist and one local one, but the expected count is 1, so the two
    // are not added up.
    snapshot.playlists = {LocalPlaylist{.id = UUID::random(), .name = "Mine", .entries = {}, .createdAt = {}, .updatedAt = {}}};
    // The parentheses around Counts are needed: the preprocessor does not treat braces as grouping
    // and would split the macro's arguments at the commas inside.
    EXPECT_EQ(HomePageState::countsOf(snapshot), (HomePageState::Counts{.songs = 2, .albums = 2, .artists = 1,
                                                                         .playlists = 1}));
}

}  // namespace
}  // namespace screen_states_test
}  // namespace lorvane
