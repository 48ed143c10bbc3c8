// The content pane over the application model: the same widgets for a small and a large library,
// a grown limit that adds rows under the same scroll position, the album's actions on its filtered
// songs, and the pages a user switches between.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <set>
#include <QSignalSpy>

#include "app/AppFixture.h"
#include "support/ItemModelTesting.h"
#include "support/TextContrast.h"
#include "support/WidgetRender.h"
#include "screens/BrowsePartsOverModel.h"
#include "tracks/TrackDoubles.h"

#include "TamselUI/SymbolView.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/app/AppContentPane.h"
#include "Lorvane/app/AppLifecycle.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "Lorvane/app/AppPreferences.h"
#include "Lorvane/pages/CollectionHeading.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailHeader.h"
#include "TamselUI/ClampedText.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/screens/ImportCardView.h"
#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/Environment.h"

#include <QLabel>

namespace lorvane::testing {
namespace content_pane_test {
namespace {

class RecordedPaneActions final : public ContentPaneActions {
public:
    void requestAuthorization() override { log.push_back("authorize"); }
    void retryPage(const PageLoad&) override { log.push_back("retry"); }
    void refreshAccess() override { log.push_back("refresh"); }
    void openMusicSettings() override { log.push_back("settings"); }
    void focusSearch() override { log.push_back("search"); }
    std::vector<std::string> log;
};

// The browse page's blocks while it shows, none while another page does.
struct ShownBrowse {
    BrowseContent* pane;
    BrowsePage* page() const { return pane->browsePage(); }
    const BrowsePageState& state() const { return page()->state(); }
    TrackListView* songList() const { return page() ? page()->songList() : nullptr; }
    bool showsSongs() const { return page() && page()->showsSongs(); }
    ResourceGridView* grid() const { return page() ? page()->grid() : nullptr; }
    CollectionFilterBar* filterBar() const { return page() ? page()->filterBar() : nullptr; }
    LoadMoreControl* loadMore() const { return page() ? page()->loadMore() : nullptr; }
    PageLoadNotice* loadNotice() const { return page() ? page()->loadNotice() : nullptr; }
    ResourceDetailHeader* detailHeader() const { return page() ? page()->detailHeader() : nullptr; }
    ResourceCollectionBar* collectionBar() const { return page() ? page()->collectionBar() : nullptr; }
    AlbumTrackRows* albumRows() const { return page() ? page()->albumRows() : nullptr; }
    ArtistCatalogContent* artistCatalog() const { return page() ? page()->artistCatalog() : nullptr; }
    // Kept while other pages show.
    CollectionHeading* collectionHeading() const { return pane->findChild<CollectionHeading*>(); }
};

class ContentPaneTest : public AppFixture {
protected:
    void SetUp() override {
        model = makeModel();
        launch(*model);
    }
    void TearDown() override {
        pane.reset();
        cards.reset();
        host.reset();
        model.reset();
    }
    void openPane(AppState* state = nullptr) {
        pane = std::make_unique<BrowseContent>(test::browsePartsOver(*model, rows, executor, clock, actions, state,
                                                                     nullptr, cards ? &*cards : nullptr));
        test::layOut(*pane, QSize(1100, 800));
        settle();
    }
    void settle() {
        executor.runUntilIdle();
        test::settle();
        pane->refresh();
        test::settle();
    }
    void setLibrary(int songs, int albums) {
        UserSnapshot snapshot = model->userData().snapshot();
        std::vector<Track> tracks = test::songs(songs);
        snapshot.library = tracks;
        std::vector<MusicResource> resources;
        for (int i = 0; i < albums; ++i) {
            resources.push_back(MusicResource{.id = ResourceID{"al" + std::to_string(i), ResourceKind::album},
                                              .title = "Album " + std::to_string(i)});
        }
        snapshot.libraryResources = resources;
        model->userData().assignSnapshot(std::move(snapshot));
    }
    void showLibrary(BrowseCategory category) {
        model->navigation().remember(true);
        model->navigation().leaveSearch();
        model->navigation().showBrowse(BrowseCollection::library, category);
    }
    // The import card and the listening-history notice over the model, as the window draws them.
    void drawCardsOver(AppModel& over) {
        host = std::make_unique<PreferencesHost>(preferencesHostParts(over));
        cards.emplace(AppContentPane::cardsOver(over, *host, {}));
    }
    ShownBrowse browse() const { return {pane.get()}; }
    std::size_t widgetCount() const { return std::size_t(pane->findChildren<QWidget*>().size()); }

    std::unique_ptr<AppModel> model;
    test::RecordedRowModels rows;
    RecordedPaneActions actions;
    std::unique_ptr<PreferencesHost> host;
    std::optional<PaneCards> cards;
    std::unique_ptr<BrowseContent> pane;
};

TEST_F(ContentPaneTest, TheSameWidgetsShowAHundredOrFiftyThousandSongsAndAHundredOrFiveThousandAlbums) {
    setLibrary(100, 100);
    showLibrary(BrowseCategory::songs);
    openPane();
    model->navigation().list().setBrowseLimit(1'000'000);
    settle();
    ASSERT_NE(browse().songList(), nullptr);
    EXPECT_EQ(browse().songList()->model().rowCount(), 100);
    const std::size_t small = widgetCount();

    setLibrary(50'000, 5'000);
    settle();
    EXPECT_EQ(browse().songList()->model().rowCount(), 50'000);
    EXPECT_EQ(widgetCount(), small);
    EXPECT_LE(browse().songList()->height(), pane->scrollArea().viewport()->height());

    showLibrary(BrowseCategory::albums);
    model->navigation().list().setBrowseLimit(1'000'000);
    settle();
    ASSERT_NE(browse().grid(), nullptr);
    const auto tester = test::testedModel(browse().grid()->model());
    EXPECT_EQ(browse().grid()->model().rowCount(), 5'000);
    const std::size_t many = widgetCount();
    setLibrary(100, 100);
    settle();
    EXPECT_EQ(browse().grid()->model().rowCount(), 100);
    EXPECT_EQ(widgetCount(), many);
}

TEST_F(ContentPaneTest, LoadMoreAddsFiftyRowsUnderTheSameScrollPosition) {
    setLibrary(120, 0);
    showLibrary(BrowseCategory::songs);
    openPane();
    ASSERT_NE(browse().songList(), nullptr);
    const auto tester = test::testedModel(browse().songList()->model());
    EXPECT_EQ(browse().songList()->model().rowCount(), 50);
    EXPECT_EQ(browse().filterBar()->countLabel()->text(), "Showing 50 of 120 items");
    QScrollBar* bar = pane->scrollArea().verticalScrollBar();
    bar->setValue(400);
    QSignalSpy inserted(&browse().songList()->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&browse().songList()->model(), &QAbstractItemModel::modelReset);
    ASSERT_NE(browse().loadMore(), nullptr);
    browse().loadMore()->button()->click();
    settle();
    EXPECT_EQ(browse().songList()->model().rowCount(), 100);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(bar->value(), 400);

    // A filter starts the list again: Song 11 and Song 110 to 119.
    emit browse().filterBar()->field()->textEdited("Song 11");
    settle();
    EXPECT_EQ(model->navigation().list().browseLimit(), 50);
    ASSERT_NE(browse().songList(), nullptr);
    EXPECT_EQ(browse().songList()->model().rowCount(), 11);
    EXPECT_EQ(browse().filterBar()->countLabel()->text(), "Showing 11 of 11 items");
}

// A Songs page opened before the stored library is read says nothing of a count: "0 of 0" would
// say the library is empty. Once the store is read the count is the library's.
TEST_F(ContentPaneTest, ALibraryPageShowsNoCountUntilTheStoreIsRead) {
    model = makeModel();
    showLibrary(BrowseCategory::songs);
    openPane();
    ASSERT_NE(browse().filterBar(), nullptr);
    EXPECT_EQ(browse().filterBar()->countLabel()->text().toStdString(), "");
    EXPECT_EQ(browse().filterBar()->countLabel()->accessibleName().toStdString(), "");
    launch(*model);
    settle();
    ASSERT_NE(browse().filterBar(), nullptr);
    const auto songs = model->userData().snapshot().library.size();
    EXPECT_EQ(browse().filterBar()->countLabel()->text().toStdString(),
              "Showing " + std::to_string(std::min<std::size_t>(songs, 50)) + " of " + std::to_string(songs) + " items");
}

// While the start reads the store, the Songs page says it loads in place of an empty list, and
// no empty state; once read, the songs and their count take its place.
TEST_F(ContentPaneTest, ALibraryPageSaysItLoadsWhileTheStartReadsTheStore) {
    async::ManualBackgroundWork work;
    configure = [&work](AppModel::Environment& environment) { environment.backgroundWork = &work; };
    model = makeModel();
    configure = nullptr;
    showLibrary(BrowseCategory::songs);
    openPane();
    EXPECT_EQ(browse().loadNotice(), nullptr) << "nothing is read before the start";
    AppLifecycle lifecycle(*model);
    auto launched = async::spawn(executor, lifecycle.launch());
    settle();
    ASSERT_TRUE(model->userData().isReadingStore());
    ASSERT_NE(browse().loadNotice(), nullptr);
    EXPECT_TRUE(browse().loadNotice()->isVisibleTo(pane.get()));
    EXPECT_EQ(browse().loadNotice()->textLabel()->text().toStdString(), "Loading music…");
    EXPECT_FALSE(browse().state().emptyState);
    EXPECT_EQ(browse().filterBar()->countLabel()->text().toStdString(), "");

    driveUntil([&] {
        work.runWaiting();
        return launched.isFinished() && work.waitingCount() == 0 && !model->library().isSyncing() &&
               !model->library().hasSyncTask();
    });
    settle();
    EXPECT_FALSE(model->userData().isReadingStore());
    EXPECT_EQ(browse().loadNotice(), nullptr);
    EXPECT_TRUE(browse().showsSongs());
    EXPECT_NE(browse().filterBar()->countLabel()->text().toStdString(), "");
    pane.reset();
    model.reset();
}

// The library's first songs, read ahead of the rest of the store, are painted in the Songs list's
// place while the start reads it, and are nothing more: the page still says it loads, counts
// nothing, offers no "load more" and no empty state, no click, key or screen reader's press acts
// on a row, and the list the page plays and selects from stays empty. Only the library's own
// order shows them; once the read has ended they are gone, and a late one is dropped.
TEST_F(ContentPaneTest, TheFirstSongsReadArePaintedWhileTheStoreIsReadAndNothingActsOnThem) {
    model = makeModel();
    rows.playable = true;
    model->userData().setReadingStore(true);
    model->userData().showReadingPreview(test::songs(60));
    showLibrary(BrowseCategory::songs);
    openPane();
    pane->show();
    settle();

    ASSERT_TRUE(browse().showsSongs());
    TrackListView* list = browse().songList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(browse().state().preview);
    EXPECT_EQ(list->model().rowCount(), 50);
    const QImage shown = list->grab().toImage();
    EXPECT_GT(list->lastPaintedRows(), 0);
    // The page says it loads in the count's place, where the count comes once the store is read.
    EXPECT_EQ(browse().loadNotice(), nullptr);
    EXPECT_EQ(browse().filterBar()->countLabel()->text().toStdString(), "Loading music…");
    EXPECT_EQ(browse().loadMore(), nullptr);
    EXPECT_FALSE(browse().state().emptyState);
    EXPECT_EQ(browse().state().totalRows, 0);
    EXPECT_EQ(model->navigation().list().tracks().size(), 0u);
    EXPECT_TRUE(model->userData().snapshot().library.empty());

    EXPECT_FALSE(list->isEnabled());
    const QPoint first = list->rowRect(0).center();
    QTest::mouseClick(list, Qt::LeftButton, {}, first);
    QTest::mouseDClick(list, Qt::LeftButton, {}, first);
    QTest::keyClick(list, Qt::Key_Return);
    for (int part = -1; part < 5; ++part) list->pressItem(0, part);
    settle();
    EXPECT_EQ(rows.log, std::vector<std::string>{});
    EXPECT_TRUE(rows.selection.selected.empty());

    struct Elsewhere {
        const char* name;
        std::function<void()> open;
    };
    BrowseList& browseList = model->navigation().list();
    const Elsewhere elsewhere[] = {
        {"a filter", [&] { browseList.applyBrowseFilter("Song 1"); }},
        {"another sort", [&] { browseList.setCollectionSort(BrowseSort::title); }},
        {"the albums", [&] { showLibrary(BrowseCategory::albums); }},
        {"the favorites", [&] { model->navigation().showBrowse(BrowseCollection::favorites, BrowseCategory::songs); }},
    };
    for (const Elsewhere& page : elsewhere) {
        SCOPED_TRACE(page.name);
        page.open();
        settle();
        EXPECT_FALSE(browse().state().preview);
        EXPECT_FALSE(browse().showsSongs());
        showLibrary(BrowseCategory::songs);
        browseList.applyBrowseFilter("");
        browseList.setCollectionSort(BrowseSort::original);
        settle();
        EXPECT_TRUE(browse().state().preview);
    }

    model->userData().setReadingStore(false);
    settle();
    EXPECT_TRUE(model->userData().readingPreview().empty());
    EXPECT_FALSE(browse().state().preview);
    EXPECT_FALSE(browse().showsSongs());
    model->userData().showReadingPreview(test::songs(3));
    settle();
    EXPECT_TRUE(model->userData().readingPreview().empty());
    EXPECT_FALSE(browse().showsSongs());

    // The same songs read whole are painted as their first page was: shown disabled, the rows
    // looked no different.
    setLibrary(60, 0);
    settle();
    ASSERT_NE(browse().songList(), nullptr);
    EXPECT_TRUE(browse().songList()->isEnabled());
    EXPECT_EQ(browse().songList()->model().rowCount(), 50);
    // Windowed, each list is as tall as the part of the page it has: the loading notice took
    // some of it. The rows both show are compared.
    const QImage whole = browse().songList()->grab().toImage();
    const QRect both(QPoint(0, 0), whole.size().boundedTo(shown.size()));
    ASSERT_GT(both.height(), 4 * browse().songList()->rowHeight());
    EXPECT_EQ(whole.copy(both), shown.copy(both));
}

// The Songs page stands as it will once the store is read before its first rows show: from the
// refresh that brings the first songs read on, through the turns after it and the read's end, the
// heading, the filter, the count's place and every row stay where they are. Each is read right
// after its refresh, as a paint then would show it, and again once the posted layouts and shows
// have run; the first songs arrive on the open page, or the page opens on them.
TEST_F(ContentPaneTest, TheFirstSongsReadStandWhereTheSongsReadWholeStand) {
    // What a paint shows of the page: the places of the title, the filter field, the count and
    // the first rows, in the pane's coordinates; empty while no rows show.
    const auto places = [&] {
        std::string now;
        CollectionHeading* heading = browse().collectionHeading();
        TrackListView* list = browse().songList();
        if (!heading || !list || !browse().showsSongs() || !list->isVisible()) return now;
        const auto place = [&now](const char* name, const QRect& rect) {
            now += std::string(name) + " " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
                   std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + "; ";
        };
        place("title", test::geometryIn(*heading->title(), *pane));
        place("field", test::geometryIn(*browse().filterBar()->field(), *pane));
        const QRect count = test::geometryIn(*browse().filterBar()->countLabel(), *pane);
        place("count row", QRect(0, count.y(), 0, count.height()));
        for (int row = 0; row < 8; ++row) place("row", list->rowRect(row).translated(list->mapTo(pane.get(), QPoint())));
        return now;
    };
    for (const bool opensOnThem : {false, true}) {
        SCOPED_TRACE(opensOnThem ? "the page opens on the first songs" : "the first songs arrive on the open page");
        pane.reset();
        model = makeModel();
        model->userData().setReadingStore(true);
        openPane();
        pane->show();
        if (opensOnThem) {
            model->userData().showReadingPreview(test::songs(60));
            settle();
            showLibrary(BrowseCategory::songs);
        } else {
            showLibrary(BrowseCategory::songs);
            settle();
            ASSERT_FALSE(browse().showsSongs());
            model->userData().showReadingPreview(test::songs(60));
        }
        pane->refresh();
        const std::string previewShown = places();
        settle();
        const std::string previewSettled = places();

        setLibrary(60, 0);
        model->userData().setReadingStore(false);
        pane->refresh();
        const std::string readShown = places();
        settle();
        const std::string readSettled = places();

        ASSERT_NE(readSettled, "");
        EXPECT_EQ(previewShown, readSettled);
        EXPECT_EQ(previewSettled, readSettled);
        EXPECT_EQ(readShown, readSettled);
    }
}

// The import's result replaces the Songs list's rows without moving the song the user looks at:
// the keyboard's row, or the row under the pointer, stands where it stood with the page scrolled
// for it when songs came above it, and where it went with them, the nearest row that stays
// keeps its place.
TEST_F(ContentPaneTest, TheImportsSwapKeepsTheSongLookedAtWhereItStood) {
    const auto library = [this](std::vector<Track> tracks) {
        UserSnapshot snapshot = model->userData().snapshot();
        snapshot.library = std::move(tracks);
        model->userData().assignSnapshot(std::move(snapshot));
    };
    const std::vector<Track> before = test::songs(200);
    struct Case {
        const char* name;
        bool byKeys;
        // The library after the import, from the one before and the song looked at.
        std::function<std::vector<Track>(const Track& looked)> imported;
        // The song expected to keep its place: the one looked at, or its nearest neighbour.
        int keptOffset;
    };
    const auto songsAbove = [&before](const Track&) {
        std::vector<Track> tracks;
        for (int i = 0; i < 10; ++i) tracks.push_back(test::song("new" + std::to_string(i), "New " + std::to_string(i)));
        tracks.insert(tracks.end(), before.begin(), before.end());
        return tracks;
    };
    const auto lookedGoes = [&songsAbove](const Track& looked) {
        std::vector<Track> tracks = songsAbove(looked);
        std::erase_if(tracks, [&looked](const Track& track) { return track.id == looked.id; });
        return tracks;
    };
    const Case cases[] = {
        {"the keys' row, songs added above it", true, songsAbove, 0},
        {"the pointer's row, songs added above it", false, songsAbove, 0},
        {"the keys' row, songs added above it and its song gone", true, lookedGoes, -1},
        {"the pointer's row, songs added above it and its song gone", false, lookedGoes, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pane.reset();
        library(before);
        showLibrary(BrowseCategory::songs);
        openPane();
        pane->show();
        QApplication::setActiveWindow(pane.get());
        model->navigation().list().setBrowseLimit(150);
        settle();
        TrackListView* list = browse().songList();
        ASSERT_NE(list, nullptr);
        const auto placeOf = [&](const ResourceID& id) {
            TrackListView* shown = browse().songList();
            for (int row = 0; shown && row < shown->model().rowCount(); ++row) {
                if (model->navigation().list().tracks()[std::size_t(row)].id == id) {
                    return shown->rowRect(row).translated(shown->mapTo(pane.get(), QPoint()));
                }
            }
            return QRect();
        };
        int looked = 20;
        if (c.byKeys) {
            list->setFocus(Qt::TabFocusReason);
            for (int step = 0; step < looked; ++step) QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(list->currentRow(), std::optional(looked));
        } else {
            pane->scrollArea().verticalScrollBar()->setValue(900);
            settle();
            const QPoint middle(list->width() / 2, list->height() / 2);
            looked = list->rowAt(middle);
            ASSERT_GE(looked, 0);
            QTest::mouseMove(list, middle);
        }
        settle();
        list->grab();
        const Track lookedAt = before[std::size_t(looked)];
        const ResourceID kept = before[std::size_t(looked + c.keptOffset)].id;
        const QRect place = placeOf(kept);
        ASSERT_FALSE(place.isEmpty());
        ASSERT_TRUE(list->rect().intersects(list->rowRect(looked)));

        library(c.imported(lookedAt));
        settle();
        EXPECT_EQ(placeOf(kept), place);
        if (c.byKeys && c.keptOffset == 0) {
            ASSERT_NE(browse().songList(), nullptr);
            EXPECT_TRUE(browse().songList()->hasFocus());
            EXPECT_EQ(browse().songList()->currentRow(), std::optional(looked + 10));
        }
    }
}

// Typing on narrows the list until "load more" goes and then until nothing matches, and each time
// the page is built again under the user's hands: every key still lands in the filter.
TEST_F(ContentPaneTest, TypingIntoTheFilterKeepsTheKeysWhileThePageIsBuiltAgain) {
    setLibrary(120, 0);
    showLibrary(BrowseCategory::songs);
    openPane();
    pane->show();
    QApplication::setActiveWindow(pane.get());
    ASSERT_NE(browse().filterBar(), nullptr);
    browse().filterBar()->field()->setFocus();
    ASSERT_NE(browse().loadMore(), nullptr);
    for (const QString& typed : {QStringLiteral("Song 110"), QStringLiteral("x")}) {
        for (const QChar character : typed) {
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr) << "before " << QString(character).toStdString();
            QTest::keyClick(focused, character.toLatin1());
            settle();
        }
    }
    EXPECT_EQ(browse().loadMore(), nullptr);
    EXPECT_EQ(model->navigation().list().browseFilter(), "Song 110x");
    EXPECT_EQ(browse().filterBar()->field()->text().toStdString(), "Song 110x");
    EXPECT_TRUE(browse().filterBar()->field()->hasFocus());
    EXPECT_EQ(browse().filterBar()->field()->cursorPosition(), 9);
}

TEST_F(ContentPaneTest, AnAlbumPagePlaysItsFilteredSongsAndNothingWhenTheFilterHidesThemAll) {
    const MusicResource album{.id = ResourceID{"alb", ResourceKind::album}, .title = "Salt & Cedar",
                              .subtitle = "Salt, Cedar & Ash"};
    model->access().setCanPlay(true);
    OpenPage& page = model->navigation().page();
    model->navigation().remember(true);
    model->navigation().leaveSearch();
    page.setCurrentResource(album);
    page.setTracks(test::songs(12));
    page.setLoad(PageLoad::ready());
    openPane();
    ASSERT_NE(browse().collectionBar(), nullptr);
    ASSERT_NE(browse().albumRows(), nullptr);
    EXPECT_TRUE(browse().albumRows()->headers().isEmpty());
    EXPECT_TRUE(browse().collectionBar()->actions().play()->isEnabled());
    EXPECT_TRUE(browse().collectionBar()->actions().shuffle()->isEnabled());

    model->navigation().list().applyBrowseFilter("no such song");
    settle();
    EXPECT_FALSE(browse().collectionBar()->actions().play()->isEnabled());
    EXPECT_FALSE(browse().collectionBar()->actions().shuffle()->isEnabled());

    // Pin shows at once on the button.
    model->navigation().list().applyBrowseFilter("");
    browse().collectionBar()->actions().pin()->click();
    settle();
    EXPECT_EQ(browse().collectionBar()->actions().pin()->accessibleName(), "Unpin");
}

// An artist's page is built once for its scope: a load that starts, finishes or refreshes shows
// and hides the notice, the songs and the similar artists, while the header and the filter field
// the user is typing into stay the same widgets, with the keys and the text.
TEST_F(ContentPaneTest, ALoadFinishingKeepsTheHeaderAndTheFilterAndShowsTheBlocksOfItsState) {
    const MusicResource artist{.id = ResourceID{"ar1", ResourceKind::artist}, .title = "Belda Torthavin"};
    auto related = [](std::initializer_list<const char*> ids) {
        CatalogDetail detail;
        for (const char* id : ids) detail.relatedArtists.push_back({.id = ResourceID{id, ResourceKind::artist}, .title = id});
        return detail;
    };
    OpenPage& page = model->navigation().page();
    model->navigation().remember(true);
    model->navigation().leaveSearch();
    page.setCurrentResource(artist);
    page.setLoad(PageLoad::loading());
    openPane();
    pane->show();
    QApplication::setActiveWindow(pane.get());
    ResourceDetailHeader* const header = browse().detailHeader();
    CollectionFilterBar* const filter = browse().filterBar();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(filter, nullptr);
    filter->field()->setFocus();
    QTest::keyClicks(filter->field(), "Song");
    settle();

    struct Step {
        const char* name;
        PageLoad load;
        int songs;
        std::optional<CatalogDetail> detail;
        bool notice;
        bool similar;
    };
    const std::vector<Step> steps{
        {"loading", PageLoad::loading(), 0, std::nullopt, true, false},
        {"finished", PageLoad::ready(), 12, related({"x1", "x2"}), false, true},
        {"refreshing", PageLoad::refreshing(), 12, related({"x1", "x2"}), true, true},
        {"others related", PageLoad::ready(), 12, related({"x3"}), false, true},
        {"no songs left", PageLoad::ready(), 0, std::nullopt, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        page.setTracks(test::songs(step.songs));
        page.setResourceDetail(step.detail);
        page.setLoad(step.load);
        settle();
        EXPECT_EQ(browse().detailHeader(), header);
        EXPECT_EQ(browse().filterBar(), filter);
        EXPECT_TRUE(filter->field()->hasFocus());
        EXPECT_EQ(filter->field()->text(), "Song");
        EXPECT_EQ(filter->field()->cursorPosition(), 4);
        EXPECT_EQ(browse().loadNotice() != nullptr, step.notice);
        if (browse().loadNotice()) {
            EXPECT_TRUE(browse().loadNotice()->isVisibleTo(pane.get()));
        }
        EXPECT_EQ(browse().showsSongs(), step.songs > 0);
        EXPECT_EQ(browse().state().songs, step.songs > 0);
        std::vector<QString> shelves;
        for (const QLabel* label : pane->findChildren<QLabel*>()) {
            if (label->isVisibleTo(pane.get()) && label->text() == "Similar artists") shelves.push_back(label->text());
        }
        EXPECT_EQ(shelves.size(), step.similar ? 1u : 0u);
        if (step.similar && step.detail) {
            // The shelf shows the artists of this step, not those of the first one it was made for.
            for (const MusicResource& shown : step.detail->relatedArtists) {
                bool found = false;
                for (const QWidget* widget : pane->findChildren<QWidget*>()) {
                    found = found || (widget->isVisibleTo(pane.get()) &&
                                      widget->accessibleName() == QString::fromStdString(shown.title));
                }
                EXPECT_TRUE(found) << shown.title;
            }
        }
    }
}

// Home fills its blocks in place, as a finished load does on a browse page: what the user pins,
// unpins, renames, plays or imports changes what the blocks show, never the blocks, and the keys
// stay on the pinned row that has them. Unpinned from its own row, that row's keys go to the pin
// that takes its place, or to the pin before it when it was the last.
TEST_F(ContentPaneTest, HomeKeepsItsBlocksAndTheKeysWhilePinsPlaylistsRecentItemsAndTheImportChange) {
    const auto album = [](const std::string& id) {
        return MusicResource{.id = ResourceID{id, ResourceKind::album}, .title = "Album " + id};
    };
    // Pinned at one instant, the pins go in the order of their ids.
    for (const char* id : {"al1", "al2", "al3"}) model->collections().togglePin(album(id));
    ASSERT_TRUE(model->collections().createPlaylist("Mix"));
    const UUID mix = model->userData().snapshot().playlists.items().front().id;
    // A new playlist opens its page; home is where it shows as a card.
    model->navigation().showBrowse(std::nullopt, BrowseCategory::all);
    model->navigation().page().setRecentResources({album("r1")});
    model->library().setImportStatus(LibraryImportStatus::running(LibraryImportRun(model->wallClock().now())));
    drawCardsOver(*model);
    openPane();
    pane->show();
    QApplication::setActiveWindow(pane.get());
    HomeContent* const home = pane->home();
    ASSERT_NE(home, nullptr);

    auto section = [&](const QString& title) -> SessionContentSection* {
        for (auto* each : home->findChildren<SessionContentSection*>()) {
            if (each->header()->titleLabel()->text() == title) return each;
        }
        return nullptr;
    };
    auto pinnedRow = [&](const std::string& id) -> QAbstractButton* {
        SessionContentSection* pinned = section("Pinned");
        if (!pinned) return nullptr;
        for (auto* button : pinned->findChildren<QAbstractButton*>()) {
            if (button->accessibleName() == QString::fromStdString(album(id).title)) return button;
        }
        return nullptr;
    };
    auto title = [&]() -> QLabel* {
        for (QLabel* label : home->findChildren<QLabel*>()) {
            if (label->text() == "Your music, your pace.") return label;
        }
        return nullptr;
    };
    auto playlistCard = [&]() -> ResourceCard* {
        SessionContentSection* playlists = section("Your playlists");
        return playlists ? playlists->findChild<ResourceCard*>() : nullptr;
    };
    // The blocks, found afresh: each step must leave every one of them in place.
    auto blocks = [&] {
        return std::vector<std::pair<const char*, QPointer<QWidget>>>{
            {"title", title()},
            {"pinned", section("Pinned")},
            {"playlists", section("Your playlists")},
            {"playlist card", playlistCard()},
            {"recent", section("Recently played on Apple Music")},
            {"import card", home->findChild<ImportCardView*>()},
        };
    };
    // Unpins the resource of the row with the keys, as its menu's "Unpin" does.
    auto unpinFromFocusedRow = [&] {
        auto* row = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        ASSERT_NE(row, nullptr);
        emit row->customContextMenuRequested(QPoint(4, 4));
        auto* menu = row->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        ASSERT_EQ(menu->actions().front()->text(), "Unpin");
        menu->actions().front()->trigger();
        // Gone at once, as the closed menu goes on the next turn: the row's next menu is its own.
        delete menu;
    };
    struct Step {
        const char* name;
        // The pin whose row has the keys before and after the change.
        std::string from;
        std::function<void()> change;
        std::string focused;
    };
    const std::vector<Step> steps{
        {"a pin before the focused one", "al2", [&] { model->collections().togglePin(album("al0")); }, "al2"},
        {"the focused pin unpinned from its row", "al2", unpinFromFocusedRow, "al3"},
        {"the last pin unpinned from its row", "al3", unpinFromFocusedRow, "al1"},
        {"a playlist renamed", "al1", [&] { ASSERT_TRUE(model->collections().renamePlaylist(mix, "Mix 2")); }, "al1"},
        {"a new recent item", "al1",
         [&] { model->navigation().page().setRecentResources({album("r0"), album("r1")}); }, "al1"},
        {"the import finishing", "al1",
         [&] {
             LibraryImportTotals totals;
             totals.songs = 12;
             model->library().setImportStatus(LibraryImportStatus::completed(totals));
         },
         "al1"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(pane->home(), home);
        const auto before = blocks();
        for (const auto& [name, block] : before) ASSERT_FALSE(block.isNull()) << name;
        QAbstractButton* from = pinnedRow(step.from);
        ASSERT_NE(from, nullptr);
        from->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(from->hasFocus());
        step.change();
        settle();
        ASSERT_EQ(pane->home(), home);
        const auto after = blocks();
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_FALSE(before[i].second.isNull()) << before[i].first;
            EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
        }
        QAbstractButton* focused = pinnedRow(step.focused);
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->hasFocus()) << (QApplication::focusWidget()
                                                 ? QApplication::focusWidget()->accessibleName().toStdString()
                                                 : std::string("no focus"));
    }
    // What the kept blocks show is the last step's.
    ASSERT_NE(playlistCard(), nullptr);
    EXPECT_EQ(playlistCard()->resource().title, "Mix 2");
    EXPECT_EQ(section("Recently played on Apple Music")->findChildren<ResourceCard*>().size(), 2);
    auto* card = home->findChild<ImportCardView*>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->card(), LibraryImportCard::completed);
    ASSERT_NE(card->title(), nullptr);
    EXPECT_TRUE(card->title()->isVisibleTo(home));
    EXPECT_EQ(card->title()->text(), ImportTexts::face(LibraryImportCard::completed, model->library().importStatus()).title);
}

// "Your playlists" fills its rows in place: a playlist renamed, moved or deleted elsewhere leaves
// the keys on the row of the playlist that had them, wherever the change moves it.
TEST_F(ContentPaneTest, YourPlaylistsKeepsTheKeysOnTheirPlaylistWhileOthersChange) {
    for (const char* name : {"B", "D", "F"}) ASSERT_TRUE(model->collections().createPlaylist(name));
    const auto idOf = [&](const std::string& name) {
        for (const LocalPlaylist& playlist : model->userData().snapshot().playlists) {
            if (playlist.name == name) return playlist.id;
        }
        testing::require(false, "no such playlist");
        return UUID();
    };
    const UUID b = idOf("B");
    model->navigation().remember(true);
    model->navigation().showBrowse(BrowseCollection::localPlaylists, BrowseCategory::all);
    openPane();
    pane->show();
    QApplication::setActiveWindow(pane.get());
    ASSERT_NE(browse().page(), nullptr);
    const auto names = [&] {
        std::vector<std::string> shown;
        for (SessionButton* row : browse().page()->playlistRows()) shown.push_back(row->accessibleName().toStdString());
        return shown;
    };
    const auto rowOf = [&](const std::string& name) -> SessionButton* {
        for (SessionButton* row : browse().page()->playlistRows()) {
            if (row->accessibleName().toStdString() == name) return row;
        }
        return nullptr;
    };
    ASSERT_EQ(names(), (std::vector<std::string>{"B", "D", "F"}));
    // Each row is as wide as the list and shows its whole name.
    for (SessionButton* row : browse().page()->playlistRows()) {
        const auto* name = row->findChild<QLabel*>();
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(row->width(), row->parentWidget()->width());
        EXPECT_TRUE(name->isVisibleTo(row));
        EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(row->accessibleName()));
    }
    QPointer<SessionButton> focused = rowOf("B");
    focused->setFocus(Qt::TabFocusReason);

    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> rows;
        // Which playlist's row has the keys after the change.
        std::string keys;
    } steps[] = {
        {"another renamed", [&] { ASSERT_TRUE(model->collections().renamePlaylist(idOf("F"), "G")); },
         {"B", "D", "G"}, "B"},
        {"another moved before it", [&] { ASSERT_TRUE(model->collections().movePlaylist(idOf("D"), b)); },
         {"D", "B", "G"}, "B"},
        {"its own rename", [&] { ASSERT_TRUE(model->collections().renamePlaylist(b, "C")); }, {"D", "C", "G"}, "C"},
        {"the one before it deleted", [&] { model->collections().deletePlaylist(idOf("D")); }, {"C", "G"}, "C"},
        {"the one after it deleted", [&] { model->collections().deletePlaylist(idOf("G")); }, {"C"}, "C"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<SessionButton*> before(browse().page()->playlistRows().begin(),
                                                 browse().page()->playlistRows().end());
        step.change();
        // Changes made elsewhere leave the open page where it is.
        model->navigation().showBrowse(BrowseCollection::localPlaylists, BrowseCategory::all);
        settle();
        ASSERT_NE(browse().page(), nullptr);
        EXPECT_EQ(names(), step.rows);
        // The rows that stay are the same widgets: only those past the playlists go.
        const auto& after = browse().page()->playlistRows();
        for (int i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[std::size_t(i)]) << i;
        SessionButton* keys = rowOf(step.keys);
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(keys->hasFocus()) << (QApplication::focusWidget()
                                              ? QApplication::focusWidget()->accessibleName().toStdString()
                                              : std::string("no focus"));
    }
    // A row opens the playlist it shows now.
    rowOf("C")->click();
    settle();
    EXPECT_EQ(model->navigation().page().currentPlaylistID(), std::optional(b));
}

TEST_F(ContentPaneTest, HomeAndLibraryPagesAndTheirSwitch) {
    // A pin gives home content, so the header stands beside any import card.
    model->collections().togglePin(MusicResource{.id = ResourceID{"al1", ResourceKind::album}, .title = "Pinned"});
    openPane();
    ASSERT_TRUE(model->navigation().page().isHome());
    EXPECT_EQ(pane->state().page, ContentPaneState::Page::home);
    ASSERT_NE(pane->home(), nullptr);
    ASSERT_NE(pane->home()->countLabel(0), nullptr);
    EXPECT_EQ(pane->home()->countLabel(0)->text(),
              QLocale().toString(qulonglong(model->userData().snapshot().library.size())));
    // A single pin keeps its column, a third of the row, instead of stretching across it.
    QAbstractButton* pin = nullptr;
    for (QAbstractButton* button : pane->home()->findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("Pinned")) pin = button;
    }
    ASSERT_NE(pin, nullptr);
    EXPECT_LT(pin->width(), pin->parentWidget()->width() / 2);
    // Its artwork and pin are sized at the default text size and grow as its title does.
    auto* art = pin->findChild<ArtworkView*>();
    auto* glyph = pin->findChild<tamsel::SymbolView*>();
    auto* title = pin->findChild<QLabel*>();
    ASSERT_TRUE(art && glyph && title);
    EXPECT_EQ(art->size(), QSize(32, 32));
    const int glyphSide = glyph->sizeHint().width();
    QFont larger = title->font();
    if (larger.pixelSize() > 0) {
        larger.setPixelSize(larger.pixelSize() * 2);
    } else {
        larger.setPointSizeF(larger.pointSizeF() * 2);
    }
    title->setFont(larger);
    EXPECT_EQ(art->size(), QSize(64, 64));
    EXPECT_GE(pin->sizeHint().height(), 64 + 2 * 8) << "the row holds its artwork";
    EXPECT_GE(glyph->sizeHint().width(), 2 * glyphSide - 2);
    // Each shelf of cards reads by its title.
    std::set<QString> named;
    for (QScrollArea* row : pane->home()->findChildren<QScrollArea*>()) named.insert(row->accessibleName());
    for (const char* shelf : {"Your playlists", "Recently played on Apple Music"}) {
        EXPECT_TRUE(named.contains(QString::fromLatin1(shelf))) << shelf;
    }

    showLibrary(BrowseCategory::albums);
    settle();
    EXPECT_EQ(pane->state().page, ContentPaneState::Page::browse);
    EXPECT_EQ(pane->home(), nullptr);
    EXPECT_NE(browse().grid(), nullptr);
    EXPECT_EQ(browse().songList(), nullptr);
}

// The header's action stands beside the title while both fit, and under it when a larger type
// size would squeeze the title and push the action off the page.
TEST_F(ContentPaneTest, TheHomeActionMovesUnderTheTitleWhenBothDoNotFit) {
    const struct {
        int factor;
        int width;
        bool beside;
    } cases[] = {{1, 1100, true}, {1, 700, true}, {3, 1100, false}, {3, 480, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x" << c.factor << " at " << c.width);
        openPane();
        ASSERT_NE(pane->home(), nullptr);
        SessionButton* action = pane->home()->headerAction();
        ASSERT_NE(action, nullptr);
        QLabel* title = nullptr;
        for (QLabel* label : pane->home()->findChildren<QLabel*>()) {
            if (label->text() == "Your music, your pace.") title = label;
        }
        ASSERT_NE(title, nullptr);
        for (QWidget* widget : {static_cast<QWidget*>(title), static_cast<QWidget*>(action)}) {
            QFont font = widget->font();
            font.setPixelSize(font.pixelSize() * c.factor);
            widget->setFont(font);
        }
        test::layOut(*pane, QSize(c.width, 800));
        settle();
        const QRect titleBox = test::geometryIn(*title, *pane->home());
        const QRect actionBox = test::geometryIn(*action, *pane->home());
        EXPECT_EQ(actionBox.top() > titleBox.bottom(), !c.beside);
        EXPECT_LE(actionBox.right(), pane->home()->width());
        EXPECT_GE(actionBox.width(), action->sizeHint().width()) << "the action is not cut";
    }
}

// Opening an album from its card leaves the keys on the page that opens, by mouse as by keyboard,
// never on the first widget of the window (the now-playing bar's artwork above the pane), where
// the focus chain wraps to from the card grid that goes.
TEST_F(ContentPaneTest, OpeningACardLeavesTheKeysOnTheOpenedPage) {
    setLibrary(3, 3);
    for (const bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse" : "keyboard");
        QWidget window;
        KeyKeeper keeper(&window);
        auto* layout = new QVBoxLayout(&window);
        auto* bar = new QPushButton(QStringLiteral("now playing"), &window);
        layout->addWidget(bar);
        openPane();
        pane->setParent(&window);
        layout->addWidget(pane.get());
        const std::unique_ptr<QWidget, void (*)(QWidget*)> release(pane.get(),
                                                                  [](QWidget* widget) { widget->setParent(nullptr); });
        window.resize(1100, 900);
        window.show();
        QApplication::setActiveWindow(&window);
        showLibrary(BrowseCategory::albums);
        settle();
        ResourceGridView* grid = browse().grid();
        ASSERT_NE(grid, nullptr);
        if (mouse) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cardRect(0).center());
        } else {
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key_Return);
        }
        settle();
        ASSERT_EQ(model->navigation().page().currentResource()->id.rawValue, "al0");
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_NE(focused, bar);
        EXPECT_TRUE(pane->isAncestorOf(focused)) << focused->metaObject()->className();
        EXPECT_NE(focused, &pane->scrollArea());
    }
}


// The pane keeps home and the collection heading while other pages show, instead of deleting and
// building them on every switch. A kept heading must show the open collection, not the one it was
// last used for: its title, the filter and order the switch reset, the counts and the artists' button.
TEST_F(ContentPaneTest, OpenLibraryGivesTheKeysToTheSongsFilter) {
    ASSERT_TRUE(model->library().hasImportedLibrary());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window);  // the header's search field, which had the keys
    layout->addWidget(search);
    openPane();
    pane->setParent(&window);
    layout->addWidget(pane.get());
    // The pane goes with the fixture, not with this window, whatever the test's end.
    const std::unique_ptr<QWidget, void (*)(QWidget*)> release(pane.get(), [](QWidget* widget) { widget->setParent(nullptr); });
    window.show();
    QApplication::setActiveWindow(&window);
    search->setFocus();
    settle();
    ASSERT_NE(pane->home(), nullptr);
    ASSERT_NE(pane->home()->headerAction(), nullptr);
    ASSERT_EQ(pane->home()->headerAction()->text(), "Open library");

    pane->home()->headerAction()->click();
    settle();
    ASSERT_NE(browse().filterBar(), nullptr);
    EXPECT_TRUE(browse().filterBar()->field()->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "Song 1");
    settle();
    EXPECT_EQ(model->navigation().list().browseFilter(), "Song 1");
    EXPECT_TRUE(search->text().isEmpty());

    // Another page opened later keeps the keys where they are.
    search->setFocus();
    showLibrary(BrowseCategory::albums);
    settle();
    EXPECT_TRUE(search->hasFocus());
}

TEST_F(ContentPaneTest, HomeAndTheCollectionHeadingAreKeptAcrossSwitchesAndShowTheOpenPage) {
    setLibrary(120, 60);
    openPane();
    pane->show();
    HomeContent* const home = pane->home();
    ASSERT_NE(home, nullptr);

    showLibrary(BrowseCategory::songs);
    settle();
    CollectionHeading* const heading = browse().collectionHeading();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->title()->text(), "Songs");
    QTest::keyClicks(browse().filterBar()->field(), "Song 11");
    settle();
    emit browse().filterBar()->sortChosen(BrowseSort::title);
    settle();
    ASSERT_EQ(browse().filterBar()->field()->text(), "Song 11");
    ASSERT_EQ(browse().filterBar()->sortButton()->accessibleDescription(), "Title");
    EXPECT_FALSE(home->isVisible());

    struct Step {
        const char* name;
        std::function<void()> open;
        bool showsHome;
        QString title;
        QString counts;
    };
    const std::vector<Step> steps{
        {"albums", [&] { showLibrary(BrowseCategory::albums); }, false, "Albums", "Showing 50 of 60 items"},
        {"home", [&] { model->navigation().showBrowse(std::nullopt, BrowseCategory::all); }, true, {}, {}},
        {"albums again", [&] { showLibrary(BrowseCategory::albums); }, false, "Albums", "Showing 50 of 60 items"},
        {"songs", [&] { showLibrary(BrowseCategory::songs); }, false, "Songs", "Showing 50 of 120 items"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.open();
        settle();
        EXPECT_EQ(pane->home(), step.showsHome ? home : nullptr);
        EXPECT_EQ(home->isVisible(), step.showsHome);
        EXPECT_EQ(heading->isVisible(), !step.showsHome);
        if (step.showsHome) continue;
        EXPECT_EQ(browse().collectionHeading(), heading);
        EXPECT_EQ(browse().filterBar(), &heading->filters());
        EXPECT_EQ(heading->title()->text(), step.title);
        EXPECT_EQ(heading->filters().field()->text(), "");
        // Nothing to undo back into the filter of the page before.
        EXPECT_FALSE(heading->filters().field()->isUndoAvailable());
        EXPECT_EQ(heading->filters().countLabel()->text(), step.counts);
        EXPECT_EQ(heading->filters().sortButton()->accessibleDescription(), "Original order");
        EXPECT_FALSE(heading->unidentifiedButton()->isVisible());
    }
    // Typing into the kept field still narrows the open list.
    emit browse().filterBar()->field()->textEdited("Song 11");
    settle();
    EXPECT_EQ(model->navigation().list().browseFilter(), "Song 11");
    EXPECT_EQ(heading->filters().countLabel()->text(), "Showing 11 of 11 items");

    // The library's artists add the button to the songs without identified artists; the next
    // collection goes without it.
    const std::size_t unidentified = model->library().artistCredits().unidentifiedTracks.size();
    ASSERT_GT(unidentified, 0u);
    showLibrary(BrowseCategory::artists);
    settle();
    EXPECT_EQ(heading->title()->text(), "Artists");
    EXPECT_TRUE(heading->unidentifiedButton()->isVisible());
    EXPECT_EQ(heading->unidentifiedButton()->text(),
              QString("%1 songs without identified artists").arg(QLocale().toString(qulonglong(unidentified))));
    showLibrary(BrowseCategory::albums);
    settle();
    EXPECT_FALSE(heading->unidentifiedButton()->isVisible());
}

// The blocks a screen reader meets under `column`, in the order it meets them: the shown children,
// as their parent lists them.
std::vector<QWidget*> readBlocks(const QWidget& column) {
    std::vector<QWidget*> blocks;
    for (QObject* child : column.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget->isVisibleTo(&column)) blocks.push_back(widget);
    }
    return blocks;
}

bool standInReadingOrder(const QWidget& column) {
    const std::vector<QWidget*> blocks = readBlocks(column);
    return std::is_sorted(blocks.begin(), blocks.end(),
                          [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
}

// A resource's header and bar are built once and serve every resource after, across other pages;
// each resource still starts as a new page would: its own title, an empty filter with nothing to
// undo, and the blocks made later (the collection heading, the artist's catalog) read in the order
// they stand.
TEST_F(ContentPaneTest, AResourcesHeaderServesTheNextResourceWhichStartsAnew) {
    setLibrary(120, 60);
    openPane();
    pane->show();
    const auto openResource = [&](const MusicResource& resource, bool catalog) {
        OpenPage& page = model->navigation().page();
        model->navigation().remember(true);
        model->navigation().leaveSearch();
        page.setCurrentResource(resource);
        page.setTracks(test::songs(12));
        CatalogDetail detail{.resource = resource};
        if (catalog) {
            detail.relatedArtists = {{.id = ResourceID{"rel", ResourceKind::artist}, .title = "Quill & Harrow"}};
            ArtistCatalogSection albums{.kind = ArtistCatalogSectionKind::albums, .hasMore = true, .loadedCount = 2};
            for (const char* id : {"c1", "c2"}) {
                albums.resources.push_back({.id = ResourceID{id, ResourceKind::album}, .title = id});
            }
            detail.artistSections = std::vector{albums};
        }
        page.setResourceDetail(detail);
        page.setLoad(PageLoad::ready());
    };
    const MusicResource first{.id = ResourceID{"ar1", ResourceKind::artist}, .title = "Belda Torthavin"};
    openResource(first, true);
    settle();
    ResourceDetailHeader* const header = browse().detailHeader();
    ResourceCollectionBar* const bar = browse().collectionBar();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(bar, nullptr);
    QWidget* const column = header->parentWidget();
    QTest::keyClicks(bar->filters().field(), "Song");
    settle();
    ASSERT_EQ(bar->filters().field()->text(), "Song");

    struct Step {
        const char* name;
        std::function<void()> open;
        QString title;
        bool catalog = false;
    };
    const std::vector<Step> steps{
        {"albums, loading",
         [&] {
             showLibrary(BrowseCategory::albums);
             model->navigation().page().setLoad(PageLoad::loading());
         },
         {}},
        {"another artist",
         [&] { openResource({.id = ResourceID{"ar2", ResourceKind::artist}, .title = "Marlow Vey"}, true); },
         "Marlow Vey", true},
        {"songs", [&] { showLibrary(BrowseCategory::songs); }, {}},
        {"a playlist",
         [&] { openResource({.id = ResourceID{"pl1", ResourceKind::playlist}, .title = "Tidewater"}, false); },
         "Tidewater"},
        {"the first artist again", [&] { openResource(first, true); }, "Belda Torthavin", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.open();
        settle();
        const bool resource = !step.title.isEmpty();
        EXPECT_EQ(browse().detailHeader(), resource ? header : nullptr);
        EXPECT_EQ(header->isVisible(), resource);
        EXPECT_TRUE(standInReadingOrder(*column));
        if (step.catalog) {
            ASSERT_NE(browse().artistCatalog(), nullptr);
            EXPECT_TRUE(standInReadingOrder(*browse().artistCatalog()->parentWidget()));
        }
        if (!resource) continue;
        EXPECT_EQ(browse().collectionBar(), bar);
        EXPECT_EQ(header->titleText()->text(), step.title);
        EXPECT_EQ(bar->filters().field()->text(), "");
        EXPECT_FALSE(bar->filters().field()->isUndoAvailable());
    }
}

// Every kind of page is one object the pane switches to: home and Explore are the same objects
// whichever page showed between them, and only the shown page is on screen.
TEST_F(ContentPaneTest, HomeAndExploreStayTheSameObjectsWhicheverPageShowsBetween) {
    using Page = ContentPaneState::Page;
    setLibrary(20, 20);
    UserSnapshot snapshot = model->userData().snapshot();
    const LocalPlaylist playlist = test::playlist("Mix", {});
    std::vector<LocalPlaylist> playlists = snapshot.playlists;
    playlists.push_back(playlist);
    snapshot.playlists = playlists;
    model->userData().assignSnapshot(std::move(snapshot));
    openPane();
    pane->show();
    HomeContent* const home = pane->home();
    ASSERT_NE(home, nullptr);
    model->explore().setExploring(true);
    settle();
    CatalogExploreContent* const explore = pane->explorePage();
    ASSERT_NE(explore, nullptr);

    auto goHome = [&] {
        model->explore().setExploring(false);
        model->navigation().showBrowse(std::nullopt, BrowseCategory::all);
    };
    struct Step {
        const char* name;
        std::function<void()> open;
        Page page;
    };
    const std::vector<Step> steps{
        {"home", goHome, Page::home},
        {"explore", [&] { model->explore().setExploring(true); }, Page::explore},
        {"albums", [&] { model->explore().setExploring(false); showLibrary(BrowseCategory::albums); }, Page::browse},
        {"explore from albums", [&] { model->explore().setExploring(true); }, Page::explore},
        {"playlist", [&] { model->explore().setExploring(false); model->navigation().openPlaylist(playlist.id); },
         Page::localPlaylist},
        {"home from the playlist", goHome, Page::home},
        {"explore from home", [&] { model->explore().setExploring(true); }, Page::explore},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.open();
        settle();
        ASSERT_EQ(pane->state().page, step.page);
        EXPECT_EQ(pane->home(), step.page == Page::home ? home : nullptr);
        EXPECT_EQ(pane->explorePage(), step.page == Page::explore ? explore : nullptr);
        EXPECT_EQ(home->isVisible(), step.page == Page::home);
        EXPECT_EQ(explore->isVisible(), step.page == Page::explore);
        EXPECT_EQ(pane->playlist() != nullptr, step.page == Page::localPlaylist);
        EXPECT_EQ(browse().grid() != nullptr, step.page == Page::browse);
    }
}

// The first start's import ends on home with nothing pinned, played or liked: the finished import's
// card stands in the header's place only where a screen draws it, or the page would be blank.
TEST_F(ContentPaneTest, AFinishedImportsCardTakesTheHeadersPlaceOnlyWhereAScreenDrawsIt) {
    ASSERT_EQ(model->navigation().list().importPrompt(), LibraryImportCard::completed);
    ASSERT_TRUE(model->navigation().list().isLibraryStart());
    for (const bool drawn : {false, true}) {
        SCOPED_TRACE(drawn);
        if (drawn) drawCardsOver(*model);
        pane.reset();
        openPane();
        ASSERT_NE(pane->home(), nullptr);
        EXPECT_EQ(pane->home()->countLabel(0) == nullptr, drawn);
    }
}

// An empty page's import card is one card that follows the import from face to face, so what
// stands around it keeps its place.
TEST_F(ContentPaneTest, AnEmptyPagesImportCardFollowsTheImportInPlace) {
    drawCardsOver(*model);
    setLibrary(0, 0);
    showLibrary(BrowseCategory::all);
    openPane();
    ASSERT_NE(browse().page(), nullptr);
    const QPointer<ImportCardView> card = browse().page()->importCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->card(), LibraryImportCard::completed);
    model->library().setImportStatus(LibraryImportStatus::running(LibraryImportRun(model->wallClock().now())));
    settle();
    ASSERT_EQ(browse().page()->importCard(), card.data());
    EXPECT_EQ(card->card(), LibraryImportCard::running);
    LibraryImportTotals totals;
    totals.songs = 3;
    model->library().setImportStatus(LibraryImportStatus::completed(totals));
    settle();
    ASSERT_EQ(browse().page()->importCard(), card.data());
    EXPECT_EQ(card->card(), LibraryImportCard::completed);
    EXPECT_TRUE(card->isVisibleTo(pane.get()));
}

TEST_F(ContentPaneTest, HomeOpensWithTheListeningHistoryNoticeUntilItIsDismissed) {
    model->collections().togglePin(MusicResource{.id = ResourceID{"al1", ResourceKind::album}, .title = "Pinned"});
    model->userData().loadSettings(false);
    // The finished import's card goes first: no card stands above the notice then.
    model->library().dismissImportCard();
    drawCardsOver(*model);
    openPane();
    ASSERT_TRUE(model->navigation().list().showsListeningHistoryNotice());
    ASSERT_NE(pane->home(), nullptr);
    auto notice = [&] { return pane->home()->findChild<ListeningHistoryNotice*>(); };
    ASSERT_NE(notice(), nullptr);
    // The first block of the page.
    EXPECT_EQ(pane->home()->layout()->itemAt(0)->widget(), notice());

    SettingsEnvelope envelope = model->userData().settingsEnvelope();
    envelope.listeningHistoryNoticeDismissed = true;
    model->userData().setSettingsEnvelope(envelope);
    settle();
    ASSERT_NE(pane->home(), nullptr);
    EXPECT_EQ(notice(), nullptr);
}

TEST_F(ContentPaneTest, HomesListeningHistoryNoticeWaitsUntilTheLaunchSettlesTheLibrarysRefresh) {
    model->userData().loadSettings(false);
    model->library().dismissImportCard();
    model->state().setLaunchSyncSettled(false);
    drawCardsOver(*model);
    openPane(&model->state());
    ASSERT_TRUE(model->navigation().list().showsListeningHistoryNotice());
    auto notice = [&] { return pane->home()->findChild<ListeningHistoryNotice*>(); };
    ASSERT_NE(pane->home(), nullptr);
    EXPECT_EQ(notice(), nullptr);

    model->state().setLaunchSyncSettled(true);
    settle();
    ASSERT_NE(pane->home(), nullptr);
    EXPECT_NE(notice(), nullptr);
}

TEST_F(ContentPaneTest, TextReadsAgainstWhatIsPaintedBehindItOnEveryPage) {
    setLibrary(120, 30);
    const MusicResource album{.id = ResourceID{"alb", ResourceKind::album}, .title = "Salt & Cedar",
                              .subtitle = "Salt, Cedar & Ash"};
    struct Case {
        const char* name;
        std::function<void()> show;
    };
    // In this order: the pane starts on home.
    const std::vector<Case> cases{
        {"home", [] {}},
        {"home-noaccess", [&] { model->access().setIsAuthorized(false); }},
        {"songs", [&] {
             model->access().setIsAuthorized(true);
             showLibrary(BrowseCategory::songs);
         }},
        {"albums", [&] { showLibrary(BrowseCategory::albums); }},
        {"album", [&] { model->navigation().showResource(album, test::songs(12), {}, PageLoad::ready()); }},
        {"failed", [&] {
             model->navigation().showResource(album, {}, {}, PageLoad::failed(PageLoad::Reason::offline));
         }},
    };
    for (const Case& c : cases) {
        c.show();
        // The desktop's scheme.
        for (const tamsel::ColorScheme scheme : {tamsel::ColorScheme::dark, tamsel::ColorScheme::light}) {
            // The pane sits on the window's own dark surface, which stays dark on a light desktop.
            QWidget window;
            window.setAutoFillBackground(true);
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, QColor(SessionColors::ink));
            window.setPalette(palette);
            tamsel::EnvironmentHost::install(&window, tamsel::Environment{.colorScheme = scheme});
            tamsel::EnvironmentHost::change(&window, [](tamsel::Environment& values) {
                values.colorScheme = tamsel::ColorScheme::dark;
            });
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            openPane();
            column->addWidget(pane.get());
            test::layOut(window, QSize(1100, 800));
            settle();
            const QString name = QStringLiteral("screens/pane-") + QLatin1String(c.name) +
                                 (scheme == tamsel::ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light"));
            const QImage image = test::render(window, window.size(), 1.0, name);
            const auto findings = test::lowContrastLabels(window, image, 1.0);
            EXPECT_TRUE(findings.empty()) << name.toStdString() << "\n" << test::describe(findings);
            column->removeWidget(pane.get());
            pane->setParent(nullptr);
            pane.reset();
        }
    }
}

}  // namespace
}  // namespace content_pane_test
}  // namespace lorvane::testing
