// The Explore page model reading every section of the demo catalog through the catalog service:
// the rows each section shows, selected items, paging, the first paint from saved answers, and
// the curator albums of a curator.
#include "ExploreFixture.h"

namespace lorvane::testing {
namespace explore_demo_test {
namespace {

using Kind = CatalogExploreItem::Kind;

// Drives the Explore page model through the fixture, which runs each read to its end on manual
// clocks. A test selects a section, sets a query or an item if it needs one, loads, and then
// compares rows, offset and hasMore; a load(true) pages on from what the load before it left.
// SectionCase holds what the first page of one section must show. The number of entries in
// client.paths tells an answer taken from the cache from one that was requested. The curator tests
// go past the sections and read albums through the album state or straight from the catalog reads.
struct SectionCase {
    CatalogExploreSection section;
    std::size_t items;
    std::size_t resources;
    std::size_t tracks;
    bool hasMore;
};

TEST_F(ExploreFixture, EverySectionOfTheDemoCatalogLoads) {
    const SectionCase cases[] = {
        {CatalogExploreSection::charts, 0, 40, 20, true},
        {CatalogExploreSection::genres, 25, 0, 0, true},
        {CatalogExploreSection::curators, 2, 0, 0, false},
        {CatalogExploreSection::stations, 6, 3, 0, false},
        {CatalogExploreSection::djMixes, 0, 6, 0, false},
        {CatalogExploreSection::electronicLabels, 25, 0, 0, true},
    };
    for (const auto& c : cases) {
        // One model goes through all the sections in turn, so rows left over from the section
        // before would show up here: the 20 tracks of the charts must be gone when the genres
        // expect none.
        explore.selectSection(c.section);
        load();
        SCOPED_TRACE(std::string(rawValue(c.section)));
        EXPECT_EQ(explore.load(), PageLoad::ready());
        EXPECT_EQ(explore.resources().size(), c.resources);
        EXPECT_EQ(explore.tracks().size(), c.tracks);
        EXPECT_EQ(explore.hasMore(), c.hasMore);
        EXPECT_EQ(explore.items().size(), c.items);
        for (const auto& item : explore.items()) EXPECT_TRUE(item.artworkURL) << item.title;
        for (const auto& resource : explore.resources()) EXPECT_TRUE(resource.artworkURL) << resource.title;
    }
}

TEST_F(ExploreFixture, TheCuratorSearchFindsAppleCuratorsBeforeOtherCurators) {
    explore.selectSection(CatalogExploreSection::curators);
    explore.setQuery("sessions");
    load();
    ASSERT_EQ(explore.items().size(), 2u);
    // This query matches no Apple curator, so the order is only put to the test by the next one,
    // where an Apple curator must come first.
    for (const auto& item : explore.items()) EXPECT_EQ(item.kind, Kind::curator);
    explore.setQuery("mixes");
    load();
    ASSERT_FALSE(explore.items().empty());
    EXPECT_EQ(explore.items().front().kind, Kind::appleCurator);
    EXPECT_EQ(client.paths.back(), "/v1/catalog/us/search");
}

TEST_F(ExploreFixture, SelectedItemsShowTheirContentAndPageOn) {
    // A genre: its charts.
    explore.selectSection(CatalogExploreSection::genres);
    load();
    // The item is taken from the loaded list, so the section has to be loaded before this line;
    // front() of an empty list is undefined.
    explore.setSelected(explore.items().front());
    load();
    EXPECT_FALSE(explore.tracks().empty());
    // The charts of a genre page in steps of 20, while the playlists of a curator below page in
    // steps of 25.
    EXPECT_EQ(explore.offset(), 20);

    // A station genre: its stations.
    explore.selectSection(CatalogExploreSection::stations);
    load();
    explore.setSelected(explore.items().front());
    load();
    EXPECT_EQ(explore.resources().size(), 5u);
    for (const auto& resource : explore.resources()) EXPECT_EQ(resource.id.kind, ResourceKind::station);

    // An Apple curator of the labels: its playlists.
    explore.selectSection(CatalogExploreSection::electronicLabels);
    load();
    explore.setSelected(explore.items().front());
    load();
    EXPECT_EQ(explore.resources().size(), 2u);
    for (const auto& resource : explore.resources()) EXPECT_EQ(resource.id.kind, ResourceKind::playlist);
    // The offset moves on by the size of the page asked for, not by the rows received: 2 playlists
    // are shown and it still stands at 25.
    EXPECT_EQ(explore.offset(), 25);
}

TEST_F(ExploreFixture, TheLabelsAndGenresPageOnToTheirEnd) {
    explore.selectSection(CatalogExploreSection::electronicLabels);
    load();
    load(true);
    EXPECT_EQ(explore.items().size(), 37u);
    EXPECT_FALSE(explore.hasMore());
    // Two steps of 25 give 50, although the second page brought only 12 rows to make 37.
    EXPECT_EQ(explore.offset(), 50);

    explore.selectSection(CatalogExploreSection::genres);
    load();
    load(true);
    EXPECT_EQ(explore.items().size(), platform::DemoCatalog().genres.size());
    EXPECT_FALSE(explore.hasMore());
    // Here the offset must end at the number of rows, unlike the labels, which end at 50 with 37
    // rows.
    EXPECT_EQ(explore.offset(), std::int64_t(explore.items().size()));
}

TEST_F(ExploreFixture, ALaterFirstReadPaintsFromTheSavedAnswer) {
    explore.selectSection(CatalogExploreSection::djMixes);
    load();
    const auto shown = explore.resources();
    const std::size_t requests = client.paths.size();
    explore.setExploring(true);
    // Spawned directly and not through load(), because run() would move the traffic's clock and so
    // hide a read that waits. Here only the executor runs, so the task can finish only if nothing
    // in it sleeps on a clock.
    auto handle = async::spawn(executor, [this]() -> async::Task<void> { co_await explore.loadSection(false); });
    // Before anything runs the rows are there, from the fresh saved answer.
    executor.runUntilIdle();
    EXPECT_EQ(explore.resources(), shown);
    EXPECT_TRUE(handle.isFinished());
    // An unchanged count shows that a fresh saved answer ends the load without a refresh behind
    // it.
    EXPECT_EQ(client.paths.size(), requests);
    EXPECT_EQ(explore.load(), PageLoad::ready());
}

TEST_F(ExploreFixture, ACuratorsAlbumsComeFromItsPlaylists) {
    const CatalogExploreItem editors{"976439548", Kind::appleCurator, "Editors", std::nullopt};
    CuratorAlbumState& albums = explore.albumDiscovery();
    run([&]() -> async::Task<void> { co_await albums.load(editors, reads); });
    const std::size_t first = albums.albums().size();
    EXPECT_GT(first, 0u);
    EXPECT_LE(first, 25u);
    // Each album comes with one piece of evidence, and the lists must stay equally long.
    EXPECT_EQ(albums.evidence().size(), first);
    EXPECT_TRUE(albums.hasMore());
    EXPECT_FALSE(albums.failed());
    for (const auto& evidence : albums.evidence()) EXPECT_EQ(evidence.curatorID, "976439548");
    run([&]() -> async::Task<void> { co_await albums.loadMore(editors, reads); });
    // The second page has to add at least one album that the first did not bring.
    EXPECT_GT(albums.albums().size(), first);
}

}  // namespace
}  // namespace explore_demo_test
}  // namespace lorvane::testing

namespace lorvane::testing {
namespace explore_demo_test {
namespace {

TEST_F(ExploreFixture, AFailedFirstCuratorPageIsAFailureKeptBrieflyThenAskedAgain) {
    const CatalogExploreItem editors{"976439548", CatalogExploreItem::Kind::appleCurator, "Editors", std::nullopt};
    CuratorAlbumState& albums = explore.albumDiscovery();
    // One failure is queued, so the first request is refused and the later ones get the demo
    // catalog's answers.
    client.failures.push_back(std::make_exception_ptr(MusicDataRequestError(503, 0, "Unavailable", std::nullopt)));
    run([&]() -> async::Task<void> { co_await albums.load(editors, reads); });
    EXPECT_TRUE(albums.failed());
    EXPECT_TRUE(albums.partialFailure());
    EXPECT_TRUE(albums.albums().empty());
    // A failed first page does not count as loaded, which sets it apart from a curator who simply
    // has no albums.
    EXPECT_FALSE(albums.loaded());

    // Within its 30 seconds the failed page answers from the cache, still a failure.
    const std::size_t requests = client.paths.size();
    run([&]() -> async::Task<void> { co_await albums.load(editors, reads); });
    EXPECT_EQ(client.paths.size(), requests);
    EXPECT_TRUE(albums.failed());

    // One second past the 30 for which the failure is kept. With no page loaded yet, loadMore
    // reads the first page again, so it also serves as the retry.
    wallClock.advance(31);
    run([&]() -> async::Task<void> { co_await albums.loadMore(editors, reads); });
    EXPECT_GT(client.paths.size(), requests);
    EXPECT_FALSE(albums.failed());
    EXPECT_FALSE(albums.albums().empty());
    EXPECT_TRUE(albums.loaded());
}

TEST_F(ExploreFixture, ACompleteCuratorPageIsKeptForFifteenMinutes) {
    const CatalogExploreItem editors{"976439548", CatalogExploreItem::Kind::appleCurator, "Editors", std::nullopt};
    auto first = run([&]() -> async::Task<CuratorAlbumDiscoveryPage> { co_return co_await reads.curatorAlbumPage(editors, std::nullopt); });
    const std::size_t requests = client.paths.size();
    // Fifteen minutes are 900 seconds, so this is the last whole second at which the page must
    // still come from the cache.
    wallClock.advance(899);
    auto again = run([&]() -> async::Task<CuratorAlbumDiscoveryPage> { co_return co_await reads.curatorAlbumPage(editors, std::nullopt); });
    EXPECT_EQ(client.paths.size(), requests);
    // The same checkedAt shows that the saved page itself came back, not one put together again at
    // the later time.
    EXPECT_EQ(again.get().evidence.front().checkedAt, first.get().evidence.front().checkedAt);
}

}  // namespace
}  // namespace explore_demo_test
}  // namespace lorvane::testing
