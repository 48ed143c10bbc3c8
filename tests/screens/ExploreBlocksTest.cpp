// The Explore page's curator albums block over a scripted catalog: it owns its discovery's task,
// a new catalog generation cancels the old read before the next starts, its end cancels the
// discovery only while it is this curator's, and its status follows the discovery page by page.
// The Explore page's wiring: a section button, typing that reads nothing until Return, an entry
// card that opens the entry with its curator's albums, and a back button that keeps the text.
// And an artist's catalog: a shelf per section with resources, each "Load more" with its own
// load, and a section refused for want of access asks for access instead of reading.
#include <gtest/gtest.h>

#include <QAccessible>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <set>

#include "navigation/NavigationDoubles.h"
#include "support/WidgetRender.h"
#include "tracks/TrackDoubles.h"

#include "Lorvane/explore/Explore.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/screens/ArtistCatalogContent.h"
#include "Lorvane/screens/CatalogExploreContent.h"
#include "Lorvane/screens/CuratorAlbumsSection.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "LorvaneAsync/CancellationError.h"

namespace lorvane::testing {
namespace explore_blocks_test {
namespace {

using namespace std::chrono_literals;

// Explore reads answer at once, while album reads wait a second on the test's clock, so a test can
// look at the block while a read is under way. Both kinds of read write to one log, which lets a
// test check their order as well as their number.
class AlbumPagesCatalog final : public ExploreCatalog {
public:
    explicit AlbumPagesCatalog(async::ContinuousClock& clock) : clock_(clock) {}

    std::optional<SavedAnswer<CatalogExplorePage>> savedExplore(CatalogExploreSection,
                                                                const std::optional<CatalogExploreItem>&,
                                                                const std::string&) override {
        // With no saved answer from this catalog, what a test sees has to come from a logged read
        // or from items the test set itself.
        return std::nullopt;
    }
    async::Task<CatalogExplorePage> explore(CatalogExploreSection section, std::optional<CatalogExploreItem> selected,
                                            std::string query, std::int64_t, std::optional<std::string>) override {
        // The log line is section, selected entry and query, with nothing between the slashes for
        // a missing part: the curators section searched for "ed" with no entry open logs "explore
        // curators//ed".
        log.push_back("explore " + std::string(rawValue(section)) + "/" + (selected ? selected->id : "") + "/" + query);
        CatalogExplorePage page;
        // An open entry gets one playlist whatever the section. Without one, only the curators
        // section has entries; the other sections answer with an empty page, so their tests put
        // items in by hand.
        if (selected) {
            page.resources.push_back(MusicResource{.id = ResourceID{"pl1", ResourceKind::playlist}, .title = "A list"});
        } else if (section == CatalogExploreSection::curators) {
            page.items = explorePageCurators;
        }
        co_return page;
    }
    async::Task<CuratorAlbumDiscoveryPage> curatorAlbumPage(CatalogExploreItem curator,
                                                            std::optional<CuratorAlbumCursor> cursor) override {
        // Built once, before the wait, so a cancelled read is logged under the generation it began
        // with even if generationValue has changed meanwhile. A read that continues from a cursor
        // has "+" after the curator, as in "c1+@" and the first four characters of the generation.
        const std::string read = curator.id + (cursor ? "+" : "") + "@" + generationValue.uuidString().substr(0, 4);
        log.push_back("read " + read);
        try {
            // The read stays here until the test advances the clock by a second or its task is
            // cancelled.
            co_await clock_.sleep(1s);
        } catch (const async::CancellationError&) {
            log.push_back("cancelled " + read);
            // Thrown on after logging, so the caller still sees a cancellation and not an empty
            // page.
            throw;
        }
        CuratorAlbumDiscoveryPage page;
        // This page has neither albums nor a cursor: the read ends well, has found nothing and has
        // nothing to continue with.
        if (withoutAlbums.count(curator.id)) co_return page;
        // The letter keeps the two pages' ids apart: curator c1 gets "c1a0" to "c1a24" on the
        // first page and "c1b0" to "c1b24" on a page read from a cursor. The titles repeat from
        // page to page, so only the ids tell the albums apart.
        for (int i = 0; i < 25; ++i) {
            page.albums.push_back(MusicResource{
                .id = ResourceID{curator.id + (cursor ? "b" : "a") + std::to_string(i), ResourceKind::album},
                .title = "Album " + std::to_string(i)});
        }
        // Only the first page leads on to another; a page read from a cursor comes back without
        // one.
        if (!cursor) {
            CuratorAlbumCursor next;
            next.curatorID = curator.id;
            page.cursor = next;
        }
        co_return page;
    }
    UUID generation() const override { return generationValue; }
    std::string localeIdentifier() const override { return "en_US"; }

    // Tests may replace this at any time. Nothing is announced by the change itself, so a test
    // that needs the page to notice also emits the explore model's signal.
    UUID generationValue = UUID::random();
    std::vector<std::string> log;
    std::vector<CatalogExploreItem> explorePageCurators;
    std::set<std::string> withoutAlbums;

private:
    // Held by reference: the clock has to outlive this catalog, and must be the one the test
    // advances, or the album reads would never end.
    async::ContinuousClock& clock_;
};

// Opening or pinning a card does nothing here and no card counts as pinned, so these tests depend
// only on the blocks around the cards.
class NoCards final : public ResourceCardActions {
public:
    void open(const MusicResource&) override {}
    void togglePin(const MusicResource&) override {}
    bool isPinned(const ResourceID&) const override { return false; }
};

CatalogExploreItem curator(const std::string& id) {
    CatalogExploreItem item;
    item.id = id;
    item.kind = CatalogExploreItem::Kind::curator;
    item.title = "Curator " + id;
    return item;
}

// The catalog and the explore model belong to the fixture, while the blocks are locals of each
// test. The blocks therefore end before the model they refer to, and a test can end one early to
// see what that does.
class CuratorAlbumsSectionTest : public NavigationTest {
protected:
    // Returns with the queued work done but the clock unmoved, so a first album read has begun and
    // is still in its one-second wait. It doesn't refresh the block; settle() does that.
    std::unique_ptr<CuratorAlbumsSection> open(const std::string& id) {
        auto section = std::make_unique<CuratorAlbumsSection>(
            curator(id), CuratorAlbumsSection::Parts{.explore = explore,
                                                     .cards = cards,
                                                     .executor = executor,
                                                     .clock = PageClock{clock, executor}});
        test::layOut(*section, QSize(900, 700));
        executor.runUntilIdle();
        return section;
    }
    void settle(CuratorAlbumsSection& section) {
        // Queued work comes first, so that the refresh after it shows what that work left behind.
        executor.runUntilIdle();
        section.refresh();
    }

    AlbumPagesCatalog catalog{clock};
    // Declared after the catalog because members are built in order of declaration and this one is
    // given the catalog.
    Explore explore{catalog, navigation, executor, clock};
    NoCards cards;
};

TEST_F(CuratorAlbumsSectionTest, LoadsTwentyFiveAtATimeAndShowsEachStatus) {
    auto section = open("c1");
    settle(*section);
    // The clock has not moved yet, so the first page is still being read and there is no album to
    // show.
    EXPECT_EQ(section->statusText(), QStringLiteral("Finding albums in these playlists…"));
    EXPECT_FALSE(section->grid()->isVisibleTo(section.get()));
    advance(1s);
    settle(*section);
    EXPECT_EQ(explore.albumDiscovery().albums().size(), 25u);
    EXPECT_EQ(section->grid()->model().rowCount(), 25);
    EXPECT_TRUE(section->loadMoreButton()->isVisibleTo(section.get()));

    section->loadMoreButton()->click();
    // Lets the read behind the click reach its wait before the clock moves. A wait begun after the
    // advance would still have its whole second to go.
    executor.runUntilIdle();
    advance(1s);
    settle(*section);
    EXPECT_EQ(section->grid()->model().rowCount(), 50);
    // Fifty albums is the limit: the limit line takes the button's place.
    EXPECT_FALSE(section->loadMoreButton()->isVisibleTo(section.get()));
    // The second page also came without a cursor, yet the block names the limit as the reason for
    // stopping: 25 and 25 albums make the fifty.
    EXPECT_EQ(section->statusText(), QStringLiteral("Discovery limit reached for this curator."));
    // Exactly two reads, the second with the "+" of a cursor: the button continued the discovery
    // and didn't start it over.
    EXPECT_EQ(catalog.log, (std::vector<std::string>{"read c1@" + catalog.generationValue.uuidString().substr(0, 4),
                                                     "read c1+@" + catalog.generationValue.uuidString().substr(0, 4)}));
}

// Three moments have to look right for the second curator: before its read starts, while it runs,
// and after it ends empty. Only the last may say that nothing was found.
TEST_F(CuratorAlbumsSectionTest, SaysNothingWasFoundOnlyAfterItsOwnCuratorsReadEnds) {
    const QString finding = QStringLiteral("Finding albums in these playlists…");
    catalog.withoutAlbums = {"c2"};
    auto first = open("c1");
    advance(1s);
    settle(*first);
    ASSERT_EQ(first->grid()->model().rowCount(), 25);

    // Built while the discovery still holds the first curator's albums and its read is only queued.
    auto second = std::make_unique<CuratorAlbumsSection>(
        curator("c2"), CuratorAlbumsSection::Parts{.explore = explore, .cards = cards, .executor = executor,
                                                   .clock = PageClock{clock, executor}});
    // Checked before the executor runs again. The discovery's 25 albums are the first curator's,
    // so the new block must show neither them nor a result of its own.
    EXPECT_EQ(second->statusText(), finding);
    EXPECT_FALSE(second->grid()->isVisibleTo(second.get()));
    // The second curator's read is now under way and waiting on the clock, which still isn't an
    // answer.
    settle(*second);
    EXPECT_EQ(second->statusText(), finding);
    advance(1s);
    settle(*second);
    EXPECT_EQ(second->statusText(), QStringLiteral("No associated albums found in the checked playlists."));
}

TEST_F(CuratorAlbumsSectionTest, ANewCatalogGenerationCancelsTheOldReadBeforeTheNewOneStarts) {
    auto section = open("c1");
    // Taken before the generation changes, since both the old read's start and its cancellation
    // are logged under the old value.
    const std::string first = "c1@" + catalog.generationValue.uuidString().substr(0, 4);
    const std::string oldKey = section->taskKey();
    catalog.generationValue = UUID::random();
    // The new value has to be in place before the signal, because whoever answers the signal may
    // ask the catalog for its generation straight away.
    emit explore.catalogGenerationChanged();
    executor.runUntilIdle();
    const std::string second = "c1@" + catalog.generationValue.uuidString().substr(0, 4);
    EXPECT_NE(section->taskKey(), oldKey);
    // The order is the point: the cancellation stands between the two reads, so the old and the
    // new read never run side by side.
    EXPECT_EQ(catalog.log, (std::vector<std::string>{"read " + first, "cancelled " + first, "read " + second}));
    advance(1s);
    // One page of 25 and not 50: the cancelled read added no albums to those of the new one.
    EXPECT_EQ(explore.albumDiscovery().albums().size(), 25u);
}

TEST_F(CuratorAlbumsSectionTest, ItsEndCancelsOnlyItsOwnCuratorsDiscovery) {
    auto section = open("c1");
    const std::string read = "c1@" + catalog.generationValue.uuidString().substr(0, 4);
    // Ends the block while its first page is still waiting. The executor then has to run, so that
    // the cancellation reaches the waiting read and is logged.
    section.reset();
    executor.runUntilIdle();
    EXPECT_FALSE(explore.albumDiscovery().isLoading());
    EXPECT_EQ(catalog.log.back(), "cancelled " + read);

    // Shown again for the same curator: the cancelled first page is read again.
    section = open("c1");
    EXPECT_TRUE(explore.albumDiscovery().isLoading());
    // Another curator's block takes the discovery over; the first block's end leaves it running.
    auto other = open("c2");
    // Drops whatever the takeover by the second curator logged, so that the empty log expected
    // below speaks only for the end of the first block.
    catalog.log.clear();
    section.reset();
    executor.runUntilIdle();
    EXPECT_TRUE(explore.albumDiscovery().isLoading());
    EXPECT_TRUE(catalog.log.empty());
    // Lets the read that was left running finish. The id "c2a0" is the second curator's, from its
    // first page, at index 0.
    advance(1s);
    EXPECT_EQ(explore.albumDiscovery().albums().front().id.rawValue, "c2a0");
}

// Only asking for access and retrying leave a trace. A log that equals just "authorize" therefore
// also shows that no retry was asked for.
class RecordedActions final : public ContentPaneActions {
public:
    void requestAuthorization() override { log.push_back("authorize"); }
    void retryPage(const PageLoad&) override { log.push_back("retry"); }
    void refreshAccess() override {}
    void openMusicSettings() override {}
    void focusSearch() override {}
    std::vector<std::string> log;
};

// Artists are put straight into the navigation page, with no catalog read behind them. The content
// widget is declared last, so it is destroyed first, while the actions and cards it was given
// still exist.
class ArtistCatalogContentTest : public NavigationTest {
protected:
    // The count and hasMore are independent, so a test can have an empty section that still claims
    // more. Ids come from the kind and the index, such as "albums0", so two sections of one kind
    // repeat the same ids unless the test renames them.
    static ArtistCatalogSection section(ArtistCatalogSectionKind kind, int count, bool hasMore) {
        ArtistCatalogSection section{.kind = kind, .hasMore = hasMore, .loadedCount = count};
        for (int i = 0; i < count; ++i) {
            section.resources.push_back(MusicResource{
                .id = ResourceID{std::string(rawValue(kind)) + std::to_string(i), ResourceKind::album},
                .title = "Release " + std::to_string(i)});
        }
        return section;
    }
    // Builds a new widget on each call, and the one from an earlier call is destroyed with its
    // shelves. Tests of shelves that are kept call this once, then change the page and call
    // refresh() instead.
    void show(std::vector<ArtistCatalogSection> sections) {
        const MusicResource artist{.id = ResourceID{"77", ResourceKind::artist}, .title = "An Artist"};
        navigation.page().setCurrentResource(artist);
        navigation.page().setResourceDetail(CatalogDetail{.resource = artist, .artistSections = std::move(sections)});
        catalog = std::make_unique<ArtistCatalogContent>(ArtistCatalogContent::Parts{
            .page = navigation.page(), .actions = actions, .cards = cards, .executor = executor,
            .clock = PageClock{clock, executor}});
        // The width matters to the scrolling tests: a shelf's row can scroll only when its cards
        // take more room than this leaves them.
        test::layOut(*catalog, QSize(900, 1400));
    }

    RecordedActions actions;
    NoCards cards;
    std::unique_ptr<ArtistCatalogContent> catalog;
};

TEST_F(ArtistCatalogContentTest, AShelfPerSectionWithResourcesAndLoadMoreOnlyWhereThereIsMore) {
    using Kind = ArtistCatalogSectionKind;
    show({section(Kind::albums, 3, true), section(Kind::singles, 0, true), section(Kind::appearsOn, 2, false)});
    // Three sections make two shelves: the singles section has no resources and gets none,
    // although it says there is more to load.
    EXPECT_EQ(catalog->state().shelves.size(), 2u);
    EXPECT_EQ(catalog->shelf(Kind::singles), nullptr);
    EXPECT_EQ(catalog->shelf(Kind::albums)->header()->titleLabel()->text(), QStringLiteral("Albums"));
    EXPECT_TRUE(catalog->loadMore(Kind::albums)->isVisibleTo(catalog.get()));
    EXPECT_FALSE(catalog->loadMore(Kind::appearsOn)->isVisibleTo(catalog.get()));

    // Nothing but empty sections: the block shows nothing.
    show({section(Kind::albums, 0, true), section(Kind::playlists, 0, false)});
    EXPECT_EQ(catalog->shelf(Kind::albums), nullptr);
    EXPECT_TRUE(catalog->state().shelves.empty());
}

TEST_F(ArtistCatalogContentTest, AFailedSectionShowsItsReasonAndARefusedOneAsksForAccess) {
    using Kind = ArtistCatalogSectionKind;
    show({section(Kind::albums, 3, true), section(Kind::appearsOn, 2, true)});
    // The failure is recorded for one section only; the albums section, which also has more to
    // load, must stay without a message.
    navigation.page().setArtistSectionFailuresValue({{Kind::appearsOn, PageLoad::Reason::noPermission}});
    catalog->refresh();
    EXPECT_FALSE(catalog->loadMore(Kind::albums)->state().message.has_value());
    const LoadMoreState refused = catalog->loadMore(Kind::appearsOn)->state();
    EXPECT_TRUE(refused.message.has_value());
    EXPECT_EQ(refused.title, QStringLiteral("Connect"));

    catalog->loadMore(Kind::appearsOn)->button()->click();
    // Gives a read that the click might have queued the chance to start, so that finding none
    // below means something.
    executor.runUntilIdle();
    EXPECT_EQ(actions.log, (std::vector<std::string>{"authorize"}));
    // The click went to the access request alone: the section isn't marked as loading.
    EXPECT_FALSE(navigation.page().loadingArtistSections().contains(Kind::appearsOn));
}

// The next artist's sections take the shelves already built, in place: only that artist's cards
// and count show, from the row's start, and a section it lacks goes.
TEST_F(ArtistCatalogContentTest, AnotherArtistRefillsTheShelvesWithOnlyItsOwnCardsFromTheStart) {
    using Kind = ArtistCatalogSectionKind;
    show({section(Kind::albums, 12, false), section(Kind::singles, 2, false)});
    // Kept to compare with the shelf found after the next artist arrives; the same pointer shows
    // that the shelf was refilled and not rebuilt.
    SessionContentSection* albums = catalog->shelf(Kind::albums);
    auto* row = qobject_cast<QScrollArea*>(albums->content());
    ASSERT_NE(row, nullptr);
    row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
    // Needed for the last scroll check to prove anything: if the twelve cards fitted in the row,
    // its position would be 0 from the beginning.
    ASSERT_GT(row->horizontalScrollBar()->value(), 0);

    ArtistCatalogSection next = section(Kind::albums, 3, true);
    // Without the prefix the second artist's albums would have the same ids as the first one's,
    // and cards left over from before could not be told from new ones.
    for (MusicResource& album : next.resources) album.id.rawValue = "next-" + album.id.rawValue;
    const MusicResource artist{.id = ResourceID{"78", ResourceKind::artist}, .title = "Another Artist"};
    navigation.page().setCurrentResource(artist);
    navigation.page().setResourceDetail(CatalogDetail{.resource = artist, .artistSections = std::vector{next}});
    catalog->refresh();
    test::layOut(*catalog, QSize(900, 1400));

    EXPECT_EQ(catalog->shelf(Kind::albums), albums);
    EXPECT_EQ(catalog->shelf(Kind::singles), nullptr);
    std::vector<std::string> ids;
    // Looks at the row's direct children whether they are visible or not, so a card of the first
    // artist that was merely hidden would still turn up in the list.
    for (ResourceCard* card : row->widget()->findChildren<ResourceCard*>(Qt::FindDirectChildrenOnly)) {
        ids.push_back(card->resource().id.rawValue);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"next-albums0", "next-albums1", "next-albums2"}));
    EXPECT_EQ(albums->header()->detailLabel()->text(), QStringLiteral("3 loaded results"));
    EXPECT_EQ(row->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(catalog->loadMore(Kind::albums)->isVisibleTo(catalog.get()));
}

// The page refreshed in place keeps its shelves and their cards: while the next read runs (no
// detail yet) they wait hidden, and the next artist's sections, or the first artist's again, take
// the very same cards, a shelf its artist lacks coming back in its place.
TEST_F(ArtistCatalogContentTest, AnArtistReadAgainKeepsItsShelvesAndTheirCardsInPlace) {
    using Kind = ArtistCatalogSectionKind;
    show({section(Kind::albums, 5, false), section(Kind::singles, 2, false)});
    // Looks the shelf up afresh each time and uses it without a check, so it may be called only
    // while that section has a shelf.
    const auto cardsOf = [&](Kind kind) {
        auto* row = qobject_cast<QScrollArea*>(catalog->shelf(kind)->content());
        return row->widget()->findChildren<ResourceCard*>(Qt::FindDirectChildrenOnly);
    };
    const auto idsOf = [&](Kind kind) {
        std::vector<std::string> ids;
        for (ResourceCard* card : cardsOf(kind)) ids.push_back(card->resource().id.rawValue);
        return ids;
    };
    SessionContentSection* const albums = catalog->shelf(Kind::albums);
    SessionContentSection* const singles = catalog->shelf(Kind::singles);
    const QList<ResourceCard*> albumCards = cardsOf(Kind::albums);
    const QList<ResourceCard*> singleCards = cardsOf(Kind::singles);
    // Both are copies. The steps below replace the page's resource and detail, and references into
    // them would not survive that.
    const MusicResource first = *navigation.page().currentResource();
    const std::vector<ArtistCatalogSection> firstSections = *navigation.page().resourceDetail()->artistSections;

    // A step without an artist stands for a read still running, with no detail on the page. Empty
    // lists of ids mean that the shelf is expected to be absent, not to be there without cards.
    struct Step {
        const char* name;
        std::optional<MusicResource> artist;
        std::vector<ArtistCatalogSection> sections;
        std::vector<std::string> albums;
        std::vector<std::string> singles;
    };
    ArtistCatalogSection nextAlbums = section(Kind::albums, 3, false);
    for (MusicResource& album : nextAlbums.resources) album.id.rawValue = "next-" + album.id.rawValue;
    const MusicResource next{.id = ResourceID{"78", ResourceKind::artist}, .title = "Another Artist"};
    const std::vector<Step> steps{
        {"reading", std::nullopt, {}, {}, {}},
        {"the next artist", next, {nextAlbums}, {"next-albums0", "next-albums1", "next-albums2"}, {}},
        {"reading again", std::nullopt, {}, {}, {}},
        {"the first artist again", first, firstSections,
         {"albums0", "albums1", "albums2", "albums3", "albums4"}, {"singles0", "singles1"}},
    };
    // The number of leading cards that must still be the original ones. It starts at 5, drops to 3
    // with the next artist, and stays 3 when the first artist's five albums return: cards 0 to 2
    // are compared, while the last two may be new.
    qsizetype keptCards = albumCards.size();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.artist) {
            navigation.page().setCurrentResource(*step.artist);
            navigation.page().setResourceDetail(CatalogDetail{.resource = *step.artist, .artistSections = step.sections});
        } else {
            // Only the detail goes; the current resource stays as the step before left it.
            navigation.page().setResourceDetail(std::nullopt);
        }
        catalog->refresh();
        // With no detail the whole block is hidden, not just its shelves.
        EXPECT_EQ(catalog->isHidden(), step.albums.empty());
        test::layOut(*catalog, QSize(900, 1400));
        if (step.albums.empty()) {
            EXPECT_EQ(catalog->shelf(Kind::albums), nullptr);
            // Nothing more can be checked in this step. Whether the shelf was kept shows only when
            // a later step brings it back and its pointer is compared.
            continue;
        }
        ASSERT_EQ(catalog->shelf(Kind::albums), albums);
        EXPECT_EQ(idsOf(Kind::albums), step.albums);
        // A shelf with fewer cards lets the others go; those it keeps serve every artist after.
        const QList<ResourceCard*> shown = cardsOf(Kind::albums);
        keptCards = std::min(keptCards, shown.size());
        for (qsizetype i = 0; i < keptCards; ++i) EXPECT_EQ(shown[i], albumCards[i]) << "album card " << i;
        if (step.singles.empty()) {
            EXPECT_EQ(catalog->shelf(Kind::singles), nullptr);
            continue;
        }
        ASSERT_EQ(catalog->shelf(Kind::singles), singles);
        EXPECT_EQ(idsOf(Kind::singles), step.singles);
        // The singles had no shelf in the three steps before this one, yet both of their cards are
        // still the first ones, in the same order.
        EXPECT_EQ(cardsOf(Kind::singles), singleCards);
        // Measured in the block's own coordinates, since a returning shelf could otherwise come
        // back above the albums unnoticed.
        EXPECT_LT(albums->mapTo(catalog.get(), QPoint()).y(), singles->mapTo(catalog.get(), QPoint()).y())
            << "the shelves stand in the detail's order";
    }
}

// "Load more" under a shelf shows what it read: the row scrolls to the first new card, and the
// keyboard that pressed the control goes on from that card even when the control is gone.
TEST_F(ArtistCatalogContentTest, LoadMoreShowsTheFirstNewCardAndTheKeyboardGoesOnFromIt) {
    using Kind = ArtistCatalogSectionKind;
    show({section(Kind::albums, 6, true)});
    catalog->show();
    // Qt reports a focus widget only for the active window, so without this the focus check at the
    // end could not succeed.
    QApplication::setActiveWindow(catalog.get());
    auto* row = qobject_cast<QScrollArea*>(catalog->shelf(Kind::albums)->content());
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->horizontalScrollBar()->value(), 0);
    LoadMoreControl* more = catalog->loadMore(Kind::albums);
    // The control has to hold the focus when it is pressed, as it does for someone using the
    // keyboard; that focus is what must move on to the new card.
    more->button()->setFocus(Qt::TabFocusReason);
    more->button()->click();

    const MusicResource artist = *navigation.page().currentResource();
    // Stands in for the answer to "Load more": the same artist with thirty albums. The first six
    // ids repeat those already shown, and nothing more is left to load, so the control goes.
    navigation.page().setResourceDetail(CatalogDetail{.resource = artist, .artistSections = std::vector{
                                                                            section(Kind::albums, 30, false)}});
    catalog->refresh();
    test::layOut(*catalog, QSize(900, 1400));
    EXPECT_EQ(catalog->shelf(Kind::albums)->header()->detailLabel()->text(), QStringLiteral("30 loaded results"));
    QWidget* strip = row->widget();
    const auto cards = strip->findChildren<ResourceCard*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cards.size(), 30);
    ResourceCard* seventh = nullptr;
    for (ResourceCard* card : cards) {
        // Ids count from 0: the six albums shown before are "albums0" to "albums5", so "albums6"
        // is the first new one.
        if (card->resource().id.rawValue == "albums6") seventh = card;
    }
    ASSERT_NE(seventh, nullptr);
    // The part of the strip in view, in the strip's own coordinates. Scrolling moves the strip to
    // the left, so one standing at x = -300 shows its pixels from 300 on.
    const QRect shown(-strip->x(), 0, row->viewport()->width(), strip->height());
    EXPECT_GT(row->horizontalScrollBar()->value(), 0) << "the row stays on the first six";
    EXPECT_TRUE(shown.contains(seventh->geometry())) << "the first new card is out of sight";
    EXPECT_FALSE(more->isVisibleTo(catalog.get()));
    // The control that had the focus is hidden by now, and the focus is on the first new card and
    // not lost or back at the start of the row.
    EXPECT_EQ(QApplication::focusWidget(), seventh);
}

class CatalogExploreContentTest : public NavigationTest {
protected:
    // The entries are scripted before the page is built, so they are there for whichever read
    // comes first.
    CatalogExploreContentTest() {
        catalog.explorePageCurators = {curator("c1"), curator("c2")};
        page = std::make_unique<CatalogExploreContent>(CatalogExploreContent::Parts{
            .explore = explore, .actions = actions, .cards = cards, .songs = rows, .executor = executor,
            .clock = PageClock{clock, executor}});
        test::layOut(*page, QSize(1000, 1600));
    }
    // The layout is done again after the refresh because the tests click at card positions, and
    // those are right only once the new cards have been placed.
    void settle() {
        executor.runUntilIdle();
        page->refresh();
        test::layOut(*page, QSize(1000, 1600));
    }

    AlbumPagesCatalog catalog{clock};
    Explore explore{catalog, navigation, executor, clock};
    RecordedActions actions;
    NoCards cards;
    test::RecordedRowModels rows;
    // Declared last and so destroyed first, while the model, actions, cards and row models it was
    // given still exist.
    std::unique_ptr<CatalogExploreContent> page;
};

// However narrow the pane, every section's chip shows whole inside it: those that do not fit go
// onto another line, and the page below moves down by as much.
TEST_F(CatalogExploreContentTest, TheSectionChipsFlowOntoAnotherLineInsteadOfBeingCut) {
    SessionButton* first = page->sectionButton(CatalogExploreContent::offeredSections().front());
    SessionButton* last = page->sectionButton(CatalogExploreContent::offeredSections().back());
    for (const int width : {1000, 420, 260}) {
        test::layOut(*page, QSize(width, 1600));
        for (const CatalogExploreSection section : CatalogExploreContent::offeredSections()) {
            const QRect chip = test::geometryIn(*page->sectionButton(section), *page);
            EXPECT_TRUE(QRect(0, 0, width, 1600).contains(chip)) << width << ": " << int(section);
            // Lying inside the page isn't enough, as a squeezed chip would too; it must also keep
            // the full size it asks for.
            EXPECT_EQ(chip.size(), page->sectionButton(section)->sizeHint()) << width << ": whole";
        }
        // Comparing the first chip with the last is enough to tell one line from several. At 1000
        // they share a top edge; at 420 and 260 the last one stands on another line.
        const bool oneLine = test::geometryIn(*last, *page).top() == test::geometryIn(*first, *page).top();
        EXPECT_EQ(oneLine, width == 1000) << width;
    }
}

TEST_F(CatalogExploreContentTest, ASectionItsSearchAnEntryAndBack) {
    page->sectionButton(CatalogExploreSection::curators)->click();
    settle();
    EXPECT_EQ(catalog.log, (std::vector<std::string>{"explore curators//"}));
    EXPECT_TRUE(page->sectionButton(CatalogExploreSection::curators)->isSelected());
    EXPECT_EQ(page->entryGrid()->model().rowCount(), 2);
    EXPECT_EQ(page->searchField()->placeholderText(), QStringLiteral("Search curators"));

    // Typing only keeps the text; Return reads with it.
    QTest::keyClicks(page->searchField(), "ed");
    // Runs whatever the typing may have queued, so that a log still one entry long shows that no
    // read was made.
    settle();
    EXPECT_EQ(explore.query(), "ed");
    EXPECT_EQ(catalog.log.size(), 1u);
    QTest::keyClick(page->searchField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(catalog.log.back(), "explore curators//ed");

    // A click on the first card opens that curator; its albums come in once the read is done.
    QTest::mouseClick(page->entryGrid(), Qt::LeftButton, {}, page->entryGrid()->cardRect(0).center());
    settle();
    // Needed besides settle(): the curator's block appears during its refresh, after the executor
    // has already run, so the block's first album read starts only with this further run.
    executor.runUntilIdle();
    ASSERT_TRUE(explore.selected().has_value());
    EXPECT_EQ(explore.selected()->id, "c1");
    EXPECT_EQ(page->state().resourceTitle, QStringLiteral("Playlists"));
    ASSERT_NE(page->curatorAlbums(), nullptr);
    EXPECT_EQ(catalog.log.back(), "read c1@" + catalog.generationValue.uuidString().substr(0, 4));

    // Back keeps the text: the next read uses it; leaving the curator cancels its discovery.
    catalog.log.clear();
    page->backButton()->click();
    settle();
    executor.runUntilIdle();
    EXPECT_FALSE(explore.selected().has_value());
    EXPECT_EQ(page->curatorAlbums(), nullptr);
    EXPECT_FALSE(explore.albumDiscovery().isLoading());
    const std::string read = "c1@" + catalog.generationValue.uuidString().substr(0, 4);
    // Compared as sets because the cancelled album read and the new section read may be logged in
    // either order; only that both happen, and nothing else, matters.
    EXPECT_EQ(std::set<std::string>(catalog.log.begin(), catalog.log.end()),
              (std::set<std::string>{"explore curators//ed", "cancelled " + read}));
    EXPECT_EQ(page->searchField()->text(), QStringLiteral("ed"));
}

// Each section's grid reads as its own list, named by the title it stands under; the resource
// grid by its section's title.
TEST_F(CatalogExploreContentTest, EachGridIsNamedByTheTitleItStandsUnder) {
    using Section = CatalogExploreSection;
    using Kind = CatalogExploreItem::Kind;
    // Stations come twice because the section alone doesn't settle the name: genres there stand
    // under "Stations", station genres under "Genre stations".
    const struct {
        Section section;
        Kind kind;
        const char* name;
    } cases[] = {{Section::genres, Kind::genre, "Genres"},
                 {Section::stations, Kind::genre, "Stations"},
                 {Section::stations, Kind::stationGenre, "Genre stations"},
                 {Section::curators, Kind::curator, "Curators"},
                 {Section::electronicLabels, Kind::curator, "Electronic labels"}};
    for (const auto& c : cases) {
        page->sectionButton(c.section)->click();
        settle();
        // Set only after the section's own read has settled, since this catalog answers most
        // sections with no entries and that answer would otherwise come in on top of the item.
        explore.setItems({CatalogExploreItem{.id = "e1", .kind = c.kind, .title = "Entry", .artworkURL = std::nullopt}});
        settle();
        ASSERT_TRUE(page->entryGrid()->isVisibleTo(page.get())) << c.name;
        EXPECT_EQ(page->entryGrid()->accessibleName(), QString::fromLatin1(c.name));
        // Asks through the accessibility interface too, the way a screen reader would, and not
        // only for the property set on the widget.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(page->entryGrid())->text(QAccessible::Name),
                  QString::fromLatin1(c.name));
    }
    page->sectionButton(Section::curators)->click();
    settle();
    QTest::mouseClick(page->entryGrid(), Qt::LeftButton, {}, page->entryGrid()->cardRect(0).center());
    settle();
    EXPECT_EQ(page->resourceGrid()->accessibleName(), QStringLiteral("Playlists"));
}

// A heading reads what it shows as its title changes (a curator's page says "Playlists" where a
// section said "Albums and playlists"), and so does its "Show all" link.
TEST_F(CatalogExploreContentTest, HeadingsReadAsShown) {
    page->sectionButton(CatalogExploreSection::curators)->click();
    settle();
    QTest::mouseClick(page->entryGrid(), Qt::LeftButton, {}, page->entryGrid()->cardRect(0).center());
    settle();
    QLabel* heading = page->resourceSection()->header()->titleLabel();
    ASSERT_EQ(heading->text(), QStringLiteral("Playlists"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(heading)->text(QAccessible::Name), QStringLiteral("Playlists"));

    // The header row's own title: set anew, read anew, "&" and all.
    SessionContentSectionHeader header(QStringLiteral("Albums"), std::nullopt, [] {});
    header.setTitle(QStringLiteral("Rock & Roll"));
    EXPECT_EQ(header.titleLabel()->text(), QStringLiteral("Rock & Roll"));
    // The "&" must come through as a character, though in the text of many Qt controls it marks a
    // shortcut key.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(header.titleLabel())->text(QAccessible::Name),
              QStringLiteral("Rock & Roll"));
    // The link's name follows the title given later, not the "Albums" the header was built with.
    EXPECT_EQ(header.showAllButton()->accessibleName(), QStringLiteral("Show all: Rock & Roll"));
}

// An entry card without artwork shows its kind's symbol on the placeholder, not the initials of
// its title: a genre's list, a curator's person, a station genre's radio waves.
TEST_F(CatalogExploreContentTest, EntryCardsWithoutArtworkShowTheirKindsSymbol) {
    using Kind = CatalogExploreItem::Kind;
    const std::pair<Kind, const char*> cases[] = {{Kind::genre, "music.note.list"},
                                                  {Kind::curator, "person.crop.circle"},
                                                  {Kind::appleCurator, "person.crop.circle"},
                                                  {Kind::stationGenre, "dot.radiowaves.left.and.right"}};
    std::vector<CatalogExploreItem> items;
    for (const auto& [kind, symbol] : cases) {
        // The list's size before each push gives the ids "e0" to "e3". All four share one title,
        // so their initials could not tell the kinds apart.
        items.push_back(CatalogExploreItem{.id = "e" + std::to_string(items.size()), .kind = kind, .title = "Electronic", .artworkURL = std::nullopt});
    }
    explore.setItems(items);
    settle();
    ResourceGridView* grid = page->entryGrid();
    // Stops the test here if an entry is missing, before the loop asks the grid for rows 0 to 3.
    ASSERT_EQ(grid->model().rowCount(), 4);
    for (int i = 0; i < 4; ++i) {
        // The grid keeps the order of the items, so row i belongs to case i. The symbol is asked
        // of the grid's actions and not read from a drawn card.
        EXPECT_EQ(grid->actions().placeholderSymbol(grid->resource(i)), QString(cases[i].second)) << i;
    }
}

}  // namespace
}  // namespace explore_blocks_test
}  // namespace lorvane::testing
