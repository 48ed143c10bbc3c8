// The Explore page's block table and resource titles, the curator albums' status lines, and the
// artist page's shelves with each one's load, in case tables without widgets.
#include <gtest/gtest.h>

#include "Lorvane/screens/ArtistCatalogState.h"
#include "Lorvane/screens/CuratorAlbumsState.h"
#include "Lorvane/screens/ExplorePageState.h"

namespace lorvane {
namespace explore_states_test {
namespace {

using In = ExplorePageState::Inputs;
using Footer = ExplorePageState::Footer;
using Kind = CatalogExploreItem::Kind;
using Section = CatalogExploreSection;

// A set holding just stations, just playlists or just albums takes that kind's own title. Each
// other set in the table falls to "Albums and playlists", even a lone song or artist, so that
// title is the fallback and doesn't prove that both kinds are present.
TEST(ExplorePage, ResourceTitleByTheKindsShown) {
    const struct {
        std::set<ResourceKind> kinds;
        const char* title;
    } cases[] = {
        {{ResourceKind::station}, "Radio stations"},
        {{ResourceKind::playlist}, "Playlists"},
        {{ResourceKind::album}, "Albums"},
        {{ResourceKind::album, ResourceKind::playlist}, "Albums and playlists"},
        {{ResourceKind::station, ResourceKind::playlist}, "Albums and playlists"},
        {{ResourceKind::song}, "Albums and playlists"},
        {{ResourceKind::artist}, "Albums and playlists"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExplorePageState::resourceTitleOf(c.kinds), QString(c.title));
}

TEST(ExplorePage, SearchRowOrEntryHeaderBySectionAndSelection) {
    const struct {
        Section section;
        // Empty means the section itself is open, a kind means that one of its entries is. A
        // selection swaps the search row for the entry header: curators gives the row alone with
        // nothing selected, and the header alone with Kind::curator. Charts and genres with
        // nothing selected show neither.
        std::optional<Kind> selected;
        bool header, row;
        const char* placeholder;
        const char* description;
    } cases[] = {
        {Section::charts, {}, false, false, "", ""},
        {Section::genres, {}, false, false, "", ""},
        {Section::curators, {}, false, true, "Search curators", "Find Apple Music curators or search by name."},
        {Section::stations, {}, false, true, "Search stations", ""},
        {Section::electronicLabels, {}, false, true, "Filter curators", "Electronic music labels and curators."},
        {Section::curators, Kind::curator, true, false, "", ""},
        {Section::genres, Kind::genre, true, false, "", ""},
    };
    for (const auto& c : cases) {
        const auto state = ExplorePageState::of({.section = c.section, .selected = c.selected});
        EXPECT_EQ(state.entryHeader, c.header) << int(c.section);
        EXPECT_EQ(state.searchRow, c.row) << int(c.section);
        EXPECT_EQ(state.searchPlaceholder, QString(c.placeholder)) << int(c.section);
        EXPECT_EQ(state.searchDescription, QString(c.description)) << int(c.section);
    }
}

TEST(ExplorePage, NoticeCuratorAlbumsAndFooterByLoad) {
    // One reason serves failed, keptSaved and moreFailed alike, so the rows below differ by the
    // kind of load and not by its cause.
    const auto reason = PageLoad::Reason(PageLoad::Reason::noPermission);
    const struct {
        const char* name;
        In in;
        // The notice shows for loading, slow, refreshing, failed and keptSaved, and stays away for
        // ready, loadingMore and moreFailed. The albums block needs a selected curator or Apple
        // curator and, in these rows, a load that isn't loading, slow or loadingMore; a failed
        // load still shows it.
        bool notice, albums;
        // hasMore decides first: each row that has it ends in loadMore, even with empty lists or
        // while refreshing. Without it, noResults appears just for the ready page with no content
        // and nothing selected. An empty page that is refreshing or failed gets none, because its
        // notice is already there.
        Footer footer;
    } cases[] = {
        {"ready and empty: no results", {}, false, false, Footer::noResults},
        {"more with empty lists: load more, never no results", {.hasMore = true}, false, false, Footer::loadMore},
        {"refreshing and empty: only the notice", {.load = PageLoad::refreshing()}, true, false, Footer::none},
        {"refreshing with more", {.hasMore = true, .load = PageLoad::refreshing()}, true, false, Footer::loadMore},
        {"failed before anything showed", {.load = PageLoad::failed(reason)}, true, false, Footer::none},
        {"kept saved", {.items = 3, .load = PageLoad::keptSaved(reason)}, true, false, Footer::none},
        {"more failed: no notice", {.items = 3, .hasMore = true, .load = PageLoad::moreFailed(reason)}, false, false,
         Footer::loadMore},
        {"curator while loading: no albums", {.selected = Kind::curator, .load = PageLoad::loading()}, true, false,
         Footer::none},
        {"curator while slow", {.selected = Kind::curator, .load = PageLoad::slow()}, true, false, Footer::none},
        {"curator while loading more", {.selected = Kind::appleCurator, .hasMore = true, .load = PageLoad::loadingMore()},
         false, false, Footer::loadMore},
        {"curator ready", {.selected = Kind::curator, .resourceKinds = {ResourceKind::playlist}}, false, true,
         Footer::none},
        {"apple curator kept saved", {.selected = Kind::appleCurator, .load = PageLoad::keptSaved(reason)}, true, true,
         Footer::none},
        {"curator failed", {.selected = Kind::curator, .load = PageLoad::failed(reason)}, true, true, Footer::none},
        {"curator more failed", {.selected = Kind::curator, .load = PageLoad::moreFailed(reason)}, false, true,
         Footer::none},
        {"a genre has no albums block", {.selected = Kind::genre, .tracks = 4}, false, false, Footer::none},
    };
    for (const auto& c : cases) {
        const auto state = ExplorePageState::of(c.in);
        EXPECT_EQ(state.loadNotice, c.notice) << c.name;
        EXPECT_EQ(state.curatorAlbums, c.albums) << c.name;
        EXPECT_EQ(state.footer, c.footer) << c.name;
    }
}

TEST(ExplorePage, GenreStationsHeaderOverTheWholeGrid) {
    // The same 5 items give the header with hasStationGenre and none without it, so the flag
    // decides here and not the item count.
    EXPECT_TRUE(ExplorePageState::of({.items = 5, .hasStationGenre = true}).genreStationsHeader);
    EXPECT_FALSE(ExplorePageState::of({.items = 5}).genreStationsHeader);
    EXPECT_FALSE(ExplorePageState::of({}).entryGrid);
}

TEST(CuratorAlbums, StatusLines) {
    using Status = CuratorAlbumsState::Status;
    using Tail = CuratorAlbumsState::Tail;
    using AlbumsIn = CuratorAlbumsState::Inputs;
    const struct {
        const char* name;
        AlbumsIn in;
        // The grid follows the album count alone: albums already read stay on screen while loading
        // or after a failure, and without albums there is no grid in whatever status.
        bool grid;
        // A failure wins over awaitingFirstRead, so the last row is failed and not loading.
        // Without a failure awaitingFirstRead counts as loading even though isLoading is false,
        // which keeps the empty tail away before anything was read.
        Status status;
        // This is the line shown, not the input. Loading and failed suppress it: the first two
        // rows set partialFailure and still expect false. Once settled it shows above loadMore and
        // empty alike.
        bool partial;
        // A tail appears just in settled rows. There the limit is tested before more, so 50 albums
        // with both flags end in limitReached. Then come loadMore, empty when there are no albums,
        // and none when all 12 were read.
        Tail tail;
    } cases[] = {
        {"loading with albums: grid and only the progress row",
         {.albums = 4, .isLoading = true, .hasMore = true, .partialFailure = true}, true, Status::loading, false,
         Tail::none},
        {"failed with a partial failure: only the failure", {.albums = 2, .partialFailure = true, .failed = true}, true,
         Status::failed, false, Tail::none},
        {"limit wins over more", {.albums = 50, .hasMore = true, .reachedLimit = true}, true, Status::settled, false,
         Tail::limitReached},
        {"more", {.albums = 25, .hasMore = true}, true, Status::settled, false, Tail::loadMore},
        {"partial failure above more", {.albums = 25, .hasMore = true, .partialFailure = true}, true, Status::settled,
         true, Tail::loadMore},
        {"nothing found", {}, false, Status::settled, false, Tail::empty},
        {"partial failure and nothing found", {.partialFailure = true}, false, Status::settled, true, Tail::empty},
        {"all read", {.albums = 12}, true, Status::settled, false, Tail::none},
        {"first read not ended: loading, not nothing found", {.awaitingFirstRead = true}, false, Status::loading,
         false, Tail::none},
        {"first read failed", {.failed = true, .awaitingFirstRead = true}, false, Status::failed, false, Tail::none},
    };
    for (const auto& c : cases) {
        const auto state = CuratorAlbumsState::of(c.in);
        EXPECT_EQ(state.grid, c.grid) << c.name;
        EXPECT_EQ(state.status, c.status) << c.name;
        EXPECT_EQ(state.partialFailure, c.partial) << c.name;
        EXPECT_EQ(state.tail, c.tail) << c.name;
    }
}

// Fields other than the id keep their defaults, which is enough because a shelf is compared by its
// number of resources and not by what each one holds.
MusicResource album(const std::string& id) { return MusicResource{.id = ResourceID{id, ResourceKind::album}}; }

TEST(ArtistCatalog, ShelvesInTheDetailsOrderWithTheirOwnLoads) {
    using SectionKind = ArtistCatalogSectionKind;
    // Singles has no resources and must drop out, while the other four keep this order.
    const std::vector<ArtistCatalogSection> sections{
        {.kind = SectionKind::albums, .resources = {album("a"), album("b")}, .hasMore = true},
        {.kind = SectionKind::singles, .resources = {}},
        {.kind = SectionKind::liveAlbums, .resources = {album("l")}, .hasMore = true},
        {.kind = SectionKind::appearsOn, .resources = {album("x")}, .hasMore = true},
        {.kind = SectionKind::featuredPlaylists, .resources = {album("f")}},
    };
    // The set names the kinds that are reading more, the map the kinds whose reading failed.
    // Loading wins where a kind is in both, so liveAlbums gives loadingMore and not its offline
    // failure. appearsOn is in the map alone and gives moreFailed with its own reason;
    // featuredPlaylists is in neither and is ready.
    const auto state = ArtistCatalogState::of(
        sections, {SectionKind::albums, SectionKind::liveAlbums},
        {{SectionKind::appearsOn, PageLoad::Reason::noPermission}, {SectionKind::liveAlbums, PageLoad::Reason::offline}});
    const std::vector<ArtistCatalogState::Shelf> expected{
        {SectionKind::albums, "Albums", 2, true, PageLoad::loadingMore()},
        {SectionKind::liveAlbums, "Live albums", 1, true, PageLoad::loadingMore()},
        {SectionKind::appearsOn, "Appears on", 1, true, PageLoad::moreFailed(PageLoad::Reason::noPermission)},
        {SectionKind::featuredPlaylists, "Featured playlists", 1, false, PageLoad::ready()},
    };
    EXPECT_EQ(state.shelves, expected);
}

TEST(ArtistCatalog, NothingWithoutSectionsThatHoldResources) {
    // Absent sections, an empty list and sections without resources all come to the same empty
    // shelves, so the shelves alone don't tell these cases apart.
    EXPECT_TRUE(ArtistCatalogState::of(std::nullopt, {}, {}).shelves.empty());
    EXPECT_TRUE(ArtistCatalogState::of(std::vector<ArtistCatalogSection>{}, {}, {}).shelves.empty());
    EXPECT_TRUE(ArtistCatalogState::of(std::vector<ArtistCatalogSection>{{.kind = ArtistCatalogSectionKind::albums},
                                                                         {.kind = ArtistCatalogSectionKind::playlists}},
                                       {}, {})
                    .shelves.empty());
}

TEST(ArtistCatalog, TitlesOfEveryKind) {
    using SectionKind = ArtistCatalogSectionKind;
    // The rows are written by hand, so a new kind is checked here once it has a row of its own.
    const std::pair<SectionKind, const char*> cases[] = {
        {SectionKind::albums, "Albums"},           {SectionKind::singles, "Singles and EPs"},
        {SectionKind::compilations, "Compilations"}, {SectionKind::liveAlbums, "Live albums"},
        {SectionKind::appearsOn, "Appears on"},    {SectionKind::playlists, "Artist playlists"},
        {SectionKind::featuredPlaylists, "Featured playlists"},
    };
    for (const auto& [kind, title] : cases) EXPECT_EQ(ArtistCatalogState::titleOf(kind), QString(title));
}

}  // namespace
}  // namespace explore_states_test
}  // namespace lorvane
