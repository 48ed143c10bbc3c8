// The main road from a user's seat, driven through the real window's widget tree on manual clocks:
// a first start that imports, browsing, playing, liking, resting, continuing, searching, Explore
// and discovery, a playlist made, ordered, renamed and moved, then a quit and a new start that
// finds it all again; and the first steps once more over the fake web API.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDrag>
#include <QDropEvent>
#include <QKeySequence>
#include <QListView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <set>

#include "AppFixture.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicTokens.h"
#include "Lorvane/app/AppLaunch.h"
#include "Lorvane/app/ContainerBootstrap.h"
#include "Lorvane/pages/PlaylistNameSheet.h"
#include "Lorvane/screens/PlaylistSongPickerSheet.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/screens/ArtistCatalogContent.h"
#include "Lorvane/screens/BrowseContent.h"
#include "Lorvane/screens/CuratorAlbumsSection.h"
#include "Lorvane/screens/ImportBar.h"
#include "Lorvane/screens/ImportCardView.h"
#include "Lorvane/screens/LocalPlaylistContent.h"
#include "Lorvane/sidebar/SessionSidebar.h"
#include "Lorvane/sidebar/SidebarListView.h"
#include "Lorvane/tracks/NowPlayingBar.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/window/SearchSuggestionDropdown.h"
#include "Lorvane/preferences/PreferencesAppearance.h"
#include "Lorvane/preferences/PreferencesView.h"
#include "Lorvane/preferences/ResetDataSheet.h"
#include "Lorvane/window/CategoryRow.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/PreferencesPaneLayout.h"
#include "TamselUI/ClampedText.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/PrivateBus.h"
#include "support/WidgetRender.h"

namespace lorvane::testing {
namespace main_road_test {
namespace {

using namespace std::chrono_literals;

class MainRoadTest : public AppFixture {
protected:
    ~MainRoadTest() override {
        remote_.reset();
        launch_.reset();
        test::settle();
    }

    // The program as the executable builds it, on the fixture's data home and clocks; returns once
    // the window is drawn and its content is in place.
    void start() {
        // What the program's launch installs: the faces a reader reads of painted lists and of
        // widgets it can press.
        PaintedItemsAccessible::install();
        AppLaunch::Environment environment;
        environment.model = modelEnvironment(scratch.path());
        if (configure) configure(environment.model);
        environment.arguments = {"lorvane"};
        launch_ = std::make_unique<AppLaunch>(std::move(environment));
        launch_->window().resize(MainWindow::defaultSize);
        launch_->show();
        activate();
        require(spinUntil([&] { return launch_->content() != nullptr; }), "the window's content was never built");
        writing.emplace_back(&model().userData());
        networks.emplace_back(&model().network());
        // The remote control as the process offers it, on the test's own bus.
        if (bus.started) {
            remote_ = std::make_unique<AppRemoteService>(
                model(), bus.connect("lorvane-service"),
                AppRemoteService::Parts{.bundleIdentifier = std::string(ContainerBootstrap::releaseBundleIdentifier),
                                        .logSink = sink});
            remote_->install();
        }
    }
    // A property of the player as a desktop panel reads it over the bus.
    QVariant mpris(const char* name) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            platform::ScriptingBridge::busName(std::string(ContainerBootstrap::releaseBundleIdentifier)),
            "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties", "Get");
        get << QString("org.mpris.MediaPlayer2.Player") << QString(name);
        QDBusPendingCall pending = client.asyncCall(get, realIOLimit.count());
        require(spinUntil([&] {
                    executor.runUntilIdle();
                    return pending.isFinished();
                }),
                "the player never answered on the bus");
        const QDBusMessage reply = pending.reply();
        if (reply.type() != QDBusMessage::ReplyMessage) return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    // Keys reach the focused widget only in the active window of an active application; a popup
    // menu that closed leaves no window active, where a user's click would activate it again.
    void activate() {
        if (QApplication::activeWindow() == &window()) return;
        window().activateWindow();
        require(QTest::qWaitForWindowActive(&window()), "the window never became active");
    }
    AppModel& model() { return *launch_->model(); }
    MainWindow& window() { return launch_->window(); }

    // The queued events, and what the event loop deletes later (a closed sheet) as it returns to it.
    static void events() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One turn of everything a running program does between two ticks: queued events, the
    // model's tasks, the store's writes, and the window's layout.
    void turn() {
        events();
        settle([] { return false; });
        test::settle();
    }
    // Time passing in tenths of a second: a fixed number of turns, so background work that takes
    // its own time is given the same chances on every run.
    void pass(std::chrono::milliseconds duration) {
        for (auto passed = 0ms; passed < duration; passed += 100ms) {
            turn();
            clock.advance(100ms);
            wallClock.advance(0.1);
        }
        turn();
    }
    // Time passes until what the user waits for shows, at most `limit`. The model's tasks run one
    // at a time with the window brought up to date between them, as the event loop interleaves
    // them, so a state that lasts only a few tasks is seen.
    void waitFor(const std::function<bool()>& shown, const char* what, std::chrono::seconds limit = 30s) {
        auto passed = 0ms;
        QDeadlineTimer network(realIOLimit);
        while (!shown() && passed < limit) {
            events();
            flushWrites();
            if (!executor.runOne()) {
                // An answer on its way from the loopback server comes in real time: the clocks
                // wait for it, or its own time limit would pass first.
                if (overNetwork && requestsInFlight()) {
                    require(!network.hasExpired(), "a request to the loopback server never ended");
                    spinUntil([&] { return executor.pendingCount() > 0 || !requestsInFlight(); }, 5ms);
                    continue;
                }
                network.setRemainingTime(realIOLimit);
                clock.advance(100ms);
                wallClock.advance(0.1);
                passed += 100ms;
            }
            test::settle();
        }
        require(shown(), what);
    }

    // The visible widgets of a type in the window, in tree order.
    template <class W>
    std::vector<W*> shownWidgets() {
        std::vector<W*> shown;
        for (W* widget : window().findChildren<W*>()) {
            if (widget->isVisible()) shown.push_back(widget);
        }
        return shown;
    }
    template <class W>
    W* shownWidget() {
        const auto shown = shownWidgets<W>();
        return shown.empty() ? nullptr : shown.front();
    }
    // The visible button a user knows by its text or accessible name.
    QAbstractButton* button(const QString& name) {
        for (QAbstractButton* candidate : shownWidgets<QAbstractButton>()) {
            if (candidate->accessibleName() == name || candidate->text() == name) return candidate;
        }
        return nullptr;
    }
    void click(QWidget* widget, QPoint at = {}) {
        require(widget != nullptr, "what the test clicks is not shown");
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        test::settle();
    }
    void clickButton(const QString& name) {
        QAbstractButton* found = button(name);
        if (!found) ADD_FAILURE() << "no button " << name.toStdString();
        require(found != nullptr && found->isEnabled(), "the button is not there to press");
        click(found);
    }
    // The titles a song list shows, in order.
    static std::vector<std::string> titles(TrackListView& list) {
        std::vector<std::string> shown;
        for (int row = 0; row < list.model().rowCount(); ++row) {
            shown.push_back(list.model().data(list.model().index(row), Qt::DisplayRole).toString().toStdString());
        }
        return shown;
    }
    // The song list of the page (not the sidebar's).
    TrackListView* pageSongs() {
        for (TrackListView* list : shownWidgets<TrackListView>()) {
            if (window().isAncestorOf(list) && list->model().rowCount() > 0) return list;
        }
        return nullptr;
    }
    SidebarListView& sidebar() {
        auto* list = shownWidget<SidebarListView>();
        require(list != nullptr, "the sidebar is not shown");
        return *list;
    }
    // The names of the sidebar's rows, as a screen reader reads them.
    std::vector<std::string> sidebarRows() {
        SidebarListView& list = sidebar();
        std::vector<std::string> rows;
        for (int index = 0; index < list.itemCount(); ++index) {
            if (auto item = list.paintedItem(index)) rows.push_back(item->name.toStdString());
        }
        return rows;
    }
    // The sidebar's rows a screen reader reads for a tab: each row's name and value.
    std::vector<std::pair<std::string, std::string>> sidebarTab(const QString& tab) {
        // The tabs are the sidebar's own: the library has buttons of the same names.
        auto* side = window().findChild<SessionSidebar*>();
        require(side != nullptr, "the sidebar is not shown");
        const auto tabs = side->tabs().buttons();
        const auto chosen =
            std::find_if(tabs.begin(), tabs.end(), [&](auto* button) { return button->accessibleName() == tab; });
        require(chosen != tabs.end(), "the sidebar has no such tab");
        click(*chosen);
        pass(0ms);
        SidebarListView& list = sidebar();
        std::vector<std::pair<std::string, std::string>> rows;
        for (int index = 0; index < list.itemCount(); ++index) {
            if (auto item = list.paintedItem(index)) rows.emplace_back(item->name.toStdString(), item->value.toStdString());
        }
        return rows;
    }
    // The open popup menu's item, as the user picks it.
    void pickFromMenu(const QString& text) {
        QMenu* open = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) open = menu;
        }
        require(open != nullptr, "no menu opened");
        QAction* picked = nullptr;
        for (QAction* action : open->actions()) {
            if (action->text().startsWith(text)) picked = action;
        }
        if (!picked) ADD_FAILURE() << "no menu item " << text.toStdString();
        require(picked != nullptr && picked->isEnabled(), "the menu item is not there to pick");
        QTest::mouseClick(open, Qt::LeftButton, {}, open->actionGeometry(picked).center());
        test::settle();
    }
    QString nowPlayingTitle() {
        auto* bar = shownWidget<NowPlayingBar>();
        return bar ? bar->titleLabel().text() : QString();
    }

    // A first start: the window shows, the import runs with its card on home and its bar on the
    // songs page, ends, and the songs page lists the library.
    void firstStartImports() {
        start();
        ASSERT_TRUE(window().isVisible());
        // The running import's card on home has its own "Stop import".
        waitFor([&] { return shownWidget<ImportCardView>() && button("Stop import"); },
                "the running import's card never showed on home");
        ASSERT_TRUE(model().library().isSyncing());
        clickButton("Songs");
        // While the songs page shows its import prompt the bar stays away; over the web the
        // import's reads come paced, a few a second, and the prompt lasts a minute or more of
        // the clock.
        waitFor([&] { return shownWidget<ImportBar>() || !model().library().isSyncing(); },
                "the songs page never opened", importLimit);
        auto* bar = shownWidget<ImportBar>();
        ASSERT_TRUE(bar) << "the import bar shows under the songs page while the import runs";
        EXPECT_FALSE(bar->text()->text().isEmpty());
        EXPECT_TRUE(button("Stop import")) << "the bar's own";
        waitFor([&] { return model().library().importStatus().is<LibraryImportStatus::Completed>(); },
                "the import never ended", importLimit);
        pass(1s);
        EXPECT_EQ(shownWidget<ImportBar>(), nullptr);
        // The songs come a page at a time; "Load more" brings the rest.
        for (int page = 0; page < 10 && button("Load more"); ++page) {
            clickButton("Load more");
            pass(0ms);
        }
        EXPECT_FALSE(button("Load more"));
        TrackListView* songs = pageSongs();
        ASSERT_TRUE(songs);
        std::multiset<std::string> listed;
        for (const std::string& title : titles(*songs)) listed.insert(title);
        std::multiset<std::string> library;
        for (const auto& song : demo.librarySongs) library.insert(song.title);
        EXPECT_EQ(listed, library);
    }

    // Albums, open the first album's card, and its Play: the bar, the queue and the desktop's
    // player all show its first song.
    void playFirstAlbum() {
        clickButton("Albums");
        waitFor([&] {
            auto* grid = shownWidget<ResourceGridView>();
            return grid && grid->model().rowCount() > 0;
        }, "the albums never showed");
        ResourceGridView* grid = shownWidget<ResourceGridView>();
        album = grid->paintedItem(0)->name.toStdString();
        click(grid, grid->cardRect(0).center());
        waitFor([&] {
            auto* actions = shownWidget<ResourceDetailActions>();
            return actions && actions->play()->isEnabled() && pageSongs();
        }, "the album's page never showed its songs and Play");
        albumSongs = titles(*pageSongs());
        ASSERT_GE(albumSongs.size(), 3u) << album;
        click(shownWidget<ResourceDetailActions>()->play());
        waitFor([&] { return nowPlayingTitle().toStdString() == albumSongs[0]; }, "the album's first song never played");
        clickButton("Up next");
        pass(0ms);
        const std::vector<std::string> rows = sidebarRows();
        const auto first = std::find(rows.begin(), rows.end(), albumSongs[1]);
        ASSERT_NE(first, rows.end()) << "up next lists the album's second song";
        const std::vector<std::string> upNext(first, first + std::min(rows.end() - first, std::ptrdiff_t(albumSongs.size() - 1)));
        EXPECT_EQ(upNext, std::vector<std::string>(albumSongs.begin() + 1, albumSongs.end())) << "and the rest of the album after it";
        ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
        EXPECT_EQ(mpris("PlaybackStatus").toString(), "Playing");
        EXPECT_EQ(qdbus_cast<QVariantMap>(mpris("Metadata")).value("xesam:title").toString().toStdString(),
                  albumSongs[0]);
    }

    // On the album's page: like its second song from the row, rest its third from the row's menu;
    // the sidebar's tabs list them; the album played again leaves the resting song out, and past
    // its end the last song's station plays, without the songs just heard.
    void likeRestAndContinue() {
        TrackListView* songs = pageSongs();
        ASSERT_TRUE(songs);
        click(songs, songs->layoutOf(1).like.center().toPoint());
        click(songs, songs->layoutOf(2).more.center().toPoint());
        pickFromMenu("Rest");
        pass(0ms);
        EXPECT_TRUE(songs->stateOf(2).resting.startsWith("Resting until ")) << "the row says it rests";

        const auto liked = sidebarTab("Liked");
        EXPECT_TRUE(std::any_of(liked.begin(), liked.end(), [&](const auto& row) { return row.first == albumSongs[1]; }));
        const auto resting = sidebarTab("Resting");
        const auto rest = std::find_if(resting.begin(), resting.end(), [&](const auto& row) { return row.first == albumSongs[2]; });
        ASSERT_NE(rest, resting.end());
        EXPECT_NE(rest->second.find("Resting until "), std::string::npos) << rest->second;

        click(shownWidget<ResourceDetailActions>()->play());
        waitFor([&] { return model().playback().queue().entries.size() == 2; }, "the album never played again");
        EXPECT_EQ(nowPlayingTitle().toStdString(), albumSongs[0]);
        const auto upNext = sidebarTab("Up next");
        EXPECT_TRUE(std::none_of(upNext.begin(), upNext.end(), [&](const auto& row) { return row.first == albumSongs[2]; }))
            << "the resting song is left out";

        clickButton("Next song");
        waitFor([&] { return nowPlayingTitle().toStdString() == albumSongs[1]; }, "the queue's last song never played");
        const std::string footer = "Then, the \u201C" + albumSongs[1] + "\u201D station";
        waitFor([&] {
            const auto rows = sidebarTab("Up next");
            return std::any_of(rows.begin(), rows.end(), [&](const auto& row) { return row.first == footer; });
        }, "the footer never named the last song's station");

        clickButton("Next song");
        waitFor([&] { return model().player().isStation(); }, "the station never started");
        pass(1s);
        const std::set<std::string> heard(albumSongs.begin(), albumSongs.begin() + 2);
        EXPECT_FALSE(nowPlayingTitle().isEmpty());
        EXPECT_FALSE(heard.count(nowPlayingTitle().toStdString())) << nowPlayingTitle().toStdString();
        const auto station = sidebarTab("Up next");
        ASSERT_GE(station.size(), 3u);
        EXPECT_EQ(station.front().second, "Chosen by Apple") << "the station's heading";
        EXPECT_EQ(station.back(), (std::pair<std::string, std::string>("And so on", "What you just heard stays out")));
        for (const auto& row : station) EXPECT_FALSE(heard.count(row.first)) << row.first << " is listed again";
    }

    QLineEdit* searchField() {
        for (QLineEdit* edit : shownWidgets<QLineEdit>()) {
            if (edit->accessibleName() == "Search Apple Music") return edit;
        }
        require(false, "the search field is not shown");
        return nullptr;
    }
    // Types into the search field as a user does, key by key, with the field focused.
    void typeSearch(const QString& text) {
        QLineEdit* field = searchField();
        activate();
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        test::settle();
    }
    // Whether a label shows the text (letter case aside, as a reader would take it).
    bool shownText(const QString& text) {
        const auto labels = shownWidgets<QLabel>();
        const auto clamped = shownWidgets<tamsel::ClampedText>();
        return std::any_of(labels.begin(), labels.end(),
                           [&](QLabel* label) { return label->text().compare(text, Qt::CaseInsensitive) == 0; }) ||
               std::any_of(clamped.begin(), clamped.end(), [&](tamsel::ClampedText* title) {
                   return title->text().compare(text, Qt::CaseInsensitive) == 0;
               });
    }
    // The cards of the page's grid, by the names a screen reader reads.
    std::vector<std::string> resultCards() {
        std::vector<std::string> names;
        if (auto* grid = shownWidget<ResourceGridView>()) {
            for (int index = 0; index < grid->model().rowCount(); ++index) {
                if (auto item = grid->paintedItem(index)) names.push_back(item->name.toStdString());
            }
        }
        return names;
    }
    void openCard(int index) {
        auto* grid = shownWidget<ResourceGridView>();
        require(grid != nullptr, "no cards are shown");
        click(grid, grid->cardRect(index).center());
    }

    // A catalog search typed and sent, its first result (an album) opened with its songs; a
    // suggestion chosen with the arrow keys; an artist result opened with its catalog.
    void searchAndOpen() {
        typeSearch("copper garden");
        QTest::keyClick(searchField(), Qt::Key_Return);
        waitFor([&] { return !resultCards().empty(); }, "no result cards showed");
        EXPECT_EQ(resultCards().front(), "Copper Garden");
        openCard(0);
        waitFor([&] { return shownWidget<ResourceDetailActions>() && pageSongs(); }, "the album's songs never showed");
        EXPECT_EQ(model().navigation().page().currentResource()->id.kind, ResourceKind::album);
        click(shownWidget<ResourceDetailActions>()->pin());
        waitFor([&] { return shownWidget<ResourceDetailActions>()->pin()->accessibleName() == "Unpin"; },
                "the album was never pinned");

        typeSearch("cop");
        waitFor([&] {
            auto* dropdown = window().findChild<SearchSuggestionDropdown*>();
            return dropdown && dropdown->isVisible() && !dropdown->state().rows.empty();
        }, "no suggestions showed");
        auto* dropdown = window().findChild<SearchSuggestionDropdown*>();
        const std::string suggestion = dropdown->state().rows.front().searchTerm;
        QTest::keyClick(searchField(), Qt::Key_Down);
        test::settle();
        EXPECT_TRUE(dropdown->state().rows.front().highlighted);
        QTest::keyClick(searchField(), Qt::Key_Return);
        waitFor([&] { return model().search().query() == suggestion && !resultCards().empty(); },
                "the suggestion's results never showed");
        EXPECT_FALSE(dropdown->isVisible());
        const std::string artist = demo.artists.front().name;
        typeSearch(QString::fromStdString(artist));
        QTest::keyClick(searchField(), Qt::Key_Return);
        // The albums picked above still filter the results: the artist is under "Artists".
        waitFor([&] { return shownText("Results for \u201C" + QString::fromStdString(artist) + "\u201D"); },
                "the artist's results never showed");
        clickButton("Artists");
        waitFor([&] { return !resultCards().empty(); }, "no artist card showed");
        EXPECT_EQ(resultCards().front(), artist);
        openCard(0);
        waitFor([&] { return shownWidget<ArtistCatalogContent>() && !shownWidgets<ResourceCard>().empty(); },
                "the artist's catalog never showed");
        EXPECT_TRUE(shownText(QString::fromStdString(artist))) << "the page's heading";
        EXPECT_TRUE(shownText("Albums"));
        std::set<std::string> cards;
        for (ResourceCard* card : shownWidgets<ResourceCard>()) cards.insert(card->resource().title);
        const auto ownAlbums = std::count_if(demo.albums.begin(), demo.albums.end(), [&](const auto& album) {
            return album.artistID == demo.artists.front().id && cards.count(album.title) > 0;
        });
        EXPECT_GT(ownAlbums, 0) << "the catalog shelves the artist's own albums";
    }

    // Explore, a curator and its albums; on home, a discovery suggestion's details.
    void exploreAndDiscover() {
        clickButton("Explore");
        waitFor([&] { return button("Curators") != nullptr; }, "Explore never showed its entries");
        clickButton("Curators");
        waitFor([&] { return !resultCards().empty(); }, "no curators showed");
        const std::string curator = resultCards().front();
        openCard(0);
        waitFor([&] { return shownText(QString::fromStdString(curator)) && shownWidget<CuratorAlbumsSection>(); },
                "the curator's page never showed");
        // The albums are gathered from the curator's playlists after the page shows.
        const auto curatorAlbums = [&] {
            for (ResourceGridView* grid : shownWidgets<ResourceGridView>()) {
                if (grid->accessibleName() == "Albums in these playlists") return grid->model().rowCount();
            }
            return 0;
        };
        pass(10s);
        EXPECT_GT(curatorAlbums(), 0) << "the curator's albums";

        clickButton("Home");
        pass(1s);
        QAbstractButton* connection = nullptr;
        for (QAbstractButton* candidate : shownWidgets<QAbstractButton>()) {
            if (!connection && candidate->accessibleName().startsWith("Show the connection from ")) connection = candidate;
        }
        require(connection != nullptr, "home shows no discovery suggestion");
        click(connection);
        pass(0ms);
        QPointer<QWidget> details;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top->accessibleName() == "A connection from your universe") details = top;
        }
        require(details != nullptr, "the suggestion's details never opened");
        const auto lines = details->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](QLabel* line) { return line->text().contains("\u2192"); }))
            << "the details name the two artists it joins";
        QTest::keyClick(details, Qt::Key_Escape);
        pass(0ms);
        EXPECT_TRUE(!details || !details->isVisible()) << "Escape closes the details";
        // Opened by the keys, the details hand them to their button, which shows its ring.
        require(QApplication::focusWidget() == connection, "Escape gave the keys elsewhere");
        QTest::keyClick(connection, Qt::Key_Space);
        pass(0ms);
        QWidget* keys = QApplication::focusWidget();
        require(keys != nullptr && keys->window() != &window(), "the details did not take the keys");
        EXPECT_TRUE(keys->accessibleName().startsWith("Explore ")) << keys->accessibleName().toStdString();
        EXPECT_TRUE(tamsel::WindowFocusRings::showsFocus(keys)) << "the details' button shows its ring";
        QTest::keyClick(keys, Qt::Key_Escape);
        pass(0ms);
    }

    // The page of a local playlist, while one is shown.
    LocalPlaylistContent* playlistPage() {
        auto* pane = shownWidget<BrowseContent>();
        return pane ? pane->playlist() : nullptr;
    }
    // The Settings window, opened by the header's button.
    QWidget& openSettings() {
        clickButton("Settings");
        pass(0ms);
        QWidget* settings = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != &window() && top->findChild<PreferencesView*>()) settings = top;
        }
        require(settings != nullptr, "Settings never opened");
        return *settings;
    }
    // The dialog of a type the window shows above itself (a sheet), once it is up.
    template <class S>
    S& sheet(const char* what) {
        waitFor([&] { return shownWidget<S>() != nullptr; }, what, 5s);
        return *shownWidget<S>();
    }
    // A playlist named in the sheet the sidebar's "+" opens; the new playlist's page opens.
    void createPlaylist(const QString& name) {
        sidebarTab("Your playlists");
        clickButton("New Lorvane playlist");
        auto& naming = sheet<PlaylistNameSheet>("the new playlist's sheet never opened");
        EXPECT_EQ(naming.title()->text(), "New playlist");
        QTest::keyClicks(naming.field(), name);
        EXPECT_TRUE(naming.primaryButton()->isEnabled());
        click(naming.primaryButton());
        waitFor([&] { return !shownWidget<PlaylistNameSheet>() && playlistPage(); },
                "the new playlist's page never opened");
        EXPECT_EQ(playlistPage()->nameLabel()->text(), name);
        activate();
    }
    // The index of the sidebar's first row of a kind, named `name` when given.
    int sidebarRow(SidebarItem::Kind kind, const QString& name = {}) {
        SidebarListView& list = sidebar();
        for (int index = 0; index < list.itemCount(); ++index) {
            if (list.items()[std::size_t(index)].kind != kind) continue;
            const auto item = list.paintedItem(index);
            if (name.isEmpty() || (item && item->name == name)) return index;
        }
        return -1;
    }
    // The local playlists in the sidebar's order, by name.
    std::vector<std::string> sidebarPlaylists() {
        sidebarTab("Your playlists");
        std::vector<std::string> names;
        for (int index = 0; index < sidebar().itemCount(); ++index) {
            if (sidebar().items()[std::size_t(index)].kind == SidebarItem::Kind::localPlaylist) {
                names.push_back(sidebar().paintedItem(index)->name.toStdString());
            }
        }
        return names;
    }
    // A mouse press and a move past the drag distance, which start the view's own drag.
    static void pressAndMove(QWidget* receiver, QPointF from) {
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, receiver->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(receiver, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, from + QPointF(0, QApplication::startDragDistance() + 2), Qt::LeftButton);
    }
    static void release(QWidget* receiver, QPointF at) {
        QMouseEvent event(QEvent::MouseButtonRelease, at, receiver->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(receiver, &event);
    }
    // What the desktop's drag loop delivers to the widget under the pointer: the entry, a move
    // and the drop of the data a view's drag carries.
    static void dropOn(QWidget* target, QPoint at, const QMimeData* data) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // The data of the drag a view started last: the desktop holds it while the drag lasts.
    static const QMimeData* dragData(QWidget* source) {
        const auto drags = source->findChildren<QDrag*>(Qt::FindDirectChildrenOnly);
        require(!drags.empty() && drags.back()->mimeData() != nullptr, "the view started no drag");
        return drags.back()->mimeData();
    }

    // A local playlist from the sidebar's "+", two songs from the song picker, the second dragged
    // above the first, a rename with Ctrl+Alt+R, and the playlist dragged below another one in
    // the sidebar.
    void makeAPlaylist() {
        createPlaylist("Morning");
        EXPECT_TRUE(shownText("Your playlist is ready"));
        EXPECT_EQ(playlistPage()->countLabel()->text(), "Local playlist \u00B7 0 songs");
        ASSERT_TRUE(sidebarRow(SidebarItem::Kind::localPlaylist, "Morning") >= 0) << "the sidebar lists it";

        clickButton("Add to playlist");
        auto& picker = sheet<PlaylistSongPickerSheet>("the song picker never opened");
        waitFor([&] { return picker.results()->model()->rowCount() >= 2; }, "the picker never listed the library");
        EXPECT_FALSE(picker.addButton()->isEnabled()) << "nothing ticked yet";
        std::vector<std::string> picked;
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = picker.results()->model()->index(row, 0);
            picked.push_back(index.data().toString().toStdString());
            click(picker.results()->viewport(), picker.results()->visualRect(index).center());
        }
        EXPECT_EQ(picker.countLabel()->text(), "Selected songs: 2");
        ASSERT_TRUE(picker.addButton()->isEnabled());
        click(picker.addButton());
        waitFor([&] { return !shownWidget<PlaylistSongPickerSheet>() && pageSongs(); },
                "the picked songs never showed in the playlist");
        activate();
        TrackListView* songs = pageSongs();
        EXPECT_EQ(titles(*songs), picked) << "in the order they were ticked";
        EXPECT_EQ(playlistPage()->countLabel()->text(), "Local playlist \u00B7 2 songs");

        pressAndMove(songs, songs->layoutOf(1).title.center());
        dropOn(songs, songs->rowRect(0).center(), dragData(songs));
        release(songs, songs->rowRect(0).center());
        pass(0ms);
        playlistSongs = {picked[1], picked[0]};
        ASSERT_TRUE(pageSongs());
        EXPECT_EQ(titles(*pageSongs()), playlistSongs) << "the second song dragged above the first";

        activate();
        QTest::keyClick(&window(), Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
        auto& renaming = sheet<PlaylistNameSheet>("Ctrl+Alt+R never opened the rename sheet");
        EXPECT_EQ(renaming.title()->text(), "Rename playlist");
        EXPECT_EQ(renaming.field()->text(), "Morning");
        renaming.field()->selectAll();
        QTest::keyClicks(renaming.field(), "Long drive");
        QTest::keyClick(renaming.field(), Qt::Key_Return);
        waitFor([&] { return !shownWidget<PlaylistNameSheet>(); }, "the rename sheet never closed");
        activate();
        waitFor([&] { return playlistPage() && playlistPage()->nameLabel()->text() == "Long drive"; },
                "the page never showed the new name", 5s);

        // A second playlist to move the first past.
        createPlaylist("Later");
        EXPECT_EQ(sidebarPlaylists(), (std::vector<std::string>{"Long drive", "Later"}));
        SidebarListView& list = sidebar();
        auto* playlists = window().findChild<SessionSidebar*>();
        require(playlists != nullptr, "no sidebar");
        // The drop arrives while the drag is in flight, as the desktop's drag loop delivers it.
        QObject context;
        QObject::connect(&playlists->dragSession(), &PlaylistDragSession::playlistIDChanged, &context, [&] {
            if (!playlists->dragSession().playlistID()) return;
            const int end = sidebarRow(SidebarItem::Kind::moveToEnd);
            require(end >= 0, "the sidebar offers no place at the end of the playlists");
            dropOn(list.viewport(), list.itemRect(end).center(), dragData(&list));
        });
        const QRect row = list.itemRect(sidebarRow(SidebarItem::Kind::localPlaylist, "Long drive"));
        pressAndMove(list.viewport(), QPointF(row.left() + 40, row.center().y()));
        release(list.viewport(), QPointF(row.left() + 40, row.center().y()));
        pass(0ms);
        EXPECT_EQ(sidebarPlaylists(), (std::vector<std::string>{"Later", "Long drive"}));
        clickButton("Home");
        pass(1s);
    }

    // A song of the library, whose cover is on the program's artwork host, dragged from the songs
    // page onto a sidebar playlist and added at its end: the drag's own data, as the view hands it
    // to the desktop, reaches the drop.
    void dropSongs() {
        clickButton("Songs");
        waitFor([&] { return pageSongs() != nullptr; }, "the songs page never listed its songs");
        TrackListView* songs = pageSongs();
        const std::vector<std::string> listed = titles(*songs);
        ASSERT_GE(listed.size(), 3u);

        sidebarTab("Your playlists");
        const int later = sidebarRow(SidebarItem::Kind::localPlaylist, "Later");
        ASSERT_GE(later, 0);
        pressAndMove(songs, songs->layoutOf(0).title.center());
        dropOn(sidebar().viewport(), sidebar().itemRect(later).center(), dragData(songs));
        release(songs, songs->layoutOf(0).title.center());
        pass(0ms);
        EXPECT_FALSE(model().state().errorMessage()) << *model().state().errorMessage();
        const auto& playlists = model().userData().snapshot().playlists;
        const auto found = std::find_if(playlists.begin(), playlists.end(), [](const LocalPlaylist& playlist) {
            return playlist.name == "Later";
        });
        ASSERT_NE(found, playlists.end());
        ASSERT_EQ(found->entries.size(), 1u) << "the song dropped on the playlist's row";
        EXPECT_EQ(found->entries[0].track.title, listed[0]);

        clickButton("Home");
        pass(1s);
    }

    // Ctrl+Q ends the main loop as the running program's does, and the termination steps run.
    void quitWithCtrlQ() {
        bool quitting = false;
        QObject context;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &context, [&] { quitting = true; });
        activate();
        QTimer::singleShot(0, &context, [&] { QTest::keyClick(&window(), Qt::Key_Q, Qt::ControlModifier); });
        QTimer::singleShot(realIOLimit, &context, [] { QCoreApplication::exit(1); });
        EXPECT_EQ(QApplication::exec(), 0) << "Ctrl+Q never quit";
        EXPECT_TRUE(quitting);
        flushWrites();
        remote_.reset();
        launch_.reset();
        executor.runUntilIdle();
    }

    // What the user left is there after a quit and a new start on the same data.
    void restartKeepsEverything() {
        // A station's songs are Apple's to choose and are not kept: the artist's popular songs
        // make a queue that is, played a while into its second song.
        TrackListView* popular = pageSongs();
        ASSERT_TRUE(popular);
        const std::vector<std::string> popularSongs = titles(*popular);
        ASSERT_GE(popularSongs.size(), 3u);
        click(popular, popular->layoutOf(0).play.center().toPoint());
        waitFor([&] { return nowPlayingTitle().toStdString() == popularSongs[0]; }, "the popular songs never played");
        clickButton("Next song");
        waitFor([&] { return nowPlayingTitle().toStdString() == popularSongs[1]; }, "the next song never played");
        pass(20s);
        const QString playing = nowPlayingTitle();
        const int position = shownWidget<NowPlayingBar>()->slider().value();
        ASSERT_GT(position, 0);
        const auto queue = sidebarTab("Up next");
        quitWithCtrlQ();

        start();
        waitFor([&] { return model().library().hasImportedLibrary() && !nowPlayingTitle().isEmpty(); },
                "the new start never settled");
        pass(1s);
        EXPECT_EQ(nowPlayingTitle(), playing);
        EXPECT_EQ(shownWidget<NowPlayingBar>()->slider().value(), position) << "the position in the song";
        EXPECT_EQ(sidebarTab("Up next"), queue);
        const auto liked = sidebarTab("Liked");
        EXPECT_TRUE(std::any_of(liked.begin(), liked.end(), [&](const auto& row) { return row.first == albumSongs[1]; }));
        const auto resting = sidebarTab("Resting");
        EXPECT_TRUE(std::any_of(resting.begin(), resting.end(), [&](const auto& row) {
            return row.first == albumSongs[2] && row.second.find("Resting until ") != std::string::npos;
        }));

        EXPECT_EQ(sidebarPlaylists(), (std::vector<std::string>{"Later", "Long drive"}))
            << "in the places they were left";
        const int playlist = sidebarRow(SidebarItem::Kind::localPlaylist, "Long drive");
        ASSERT_GE(playlist, 0);
        click(sidebar().viewport(), sidebar().itemRect(playlist).center());
        waitFor([&] {
            auto* page = playlistPage();
            return page && page->nameLabel()->text() == "Long drive" && pageSongs();
        }, "the playlist never opened from the sidebar");
        EXPECT_EQ(titles(*pageSongs()), playlistSongs) << "its songs in the order they were dragged to";

        clickButton("Home");
        pass(1s);
        EXPECT_TRUE(shownText("Pinned"));
        EXPECT_TRUE(button("Copper Garden")) << "the album pinned before the quit";
        EXPECT_TRUE(shownText("Recently played on Apple Music"));
        EXPECT_FALSE(shownWidgets<ResourceCard>().empty()) << "the recent items' cards";
    }

    // The web form: both tokens, and the loopback web API serving the demo's pages, which refuses
    // the import's first paced page of the library's songs (the one with their catalog songs)
    // with a 429 the traffic rules wait out.
    void onTheWebAPI() {
        overNetwork = true;
        api.unrouted = [this](const FakeAppleMusicAPI::Request& request) -> std::optional<FakeAppleMusicAPI::Answer> {
            if (refusedRead.isEmpty() && request.path == "/v1/me/library/songs" &&
                request.query.contains("include=catalog")) {
                refusedRead = request.target;
                return FakeAppleMusicAPI::Answer::tooManyRequests("5");
            }
            return FakeAppleMusicAPI::demoAnswer(pages, request);
        };
        configure = [this](AppModel::Environment& environment) { signIn(environment, api.root()); };
    }

    // Home's station cards (in the demo an artist's station and live radio), each pressed in turn
    // as a user does (a click, Return on the card, a screen reader's Press): each time the pressed
    // station plays one of its songs, and the bar, Up next and the desktop's player say so.
    void playStationsFromHome() {
        start();
        auto stationCards = [&] {
            std::vector<ResourceCard*> cards;
            for (ResourceCard* card : shownWidgets<ResourceCard>()) {
                if (card->resource().id.kind == ResourceKind::station) cards.push_back(card);
            }
            return cards;
        };
        // Home reads what was recently played only while the library is imported, which the
        // first start turns on after home has loaded: once the import has ended, the user comes
        // back to home.
        waitFor([&] { return model().library().importStatus().is<LibraryImportStatus::Completed>(); },
                "the first start's import never ended", importLimit);
        clickButton("Home");
        waitFor([&] { return stationCards().size() >= 2; }, "home never showed its recently played stations");
        std::vector<MusicResource> stations;
        for (ResourceCard* card : stationCards()) stations.push_back(card->resource());
        enum class Press { click, returnKey, reader };
        const std::vector<std::pair<Press, const char*>> presses{
            {Press::click, "a click"}, {Press::returnKey, "Return"}, {Press::reader, "a reader's Press"}};
        for (std::size_t turn = 0; turn < presses.size() * stations.size(); ++turn) {
            // Alternating the cards, each press starts a station other than the one playing.
            const MusicResource station = stations[turn % stations.size()];
            const auto& [press, how] = presses[turn % presses.size()];
            SCOPED_TRACE(station.title + " by " + how);
            const auto cards = stationCards();
            const auto found = std::find_if(cards.begin(), cards.end(),
                                            [&](ResourceCard* card) { return card->resource() == station; });
            require(found != cards.end(), "the station's card left home");
            ResourceCard* card = *found;
            bool preparing = false;
            bool prepared = false;
            MusicPlaybackController* player = &model().player();
            const QMetaObject::Connection watch =
                QObject::connect(player, &MusicPlaybackController::isPreparingChanged, player, [&] {
                    preparing = preparing || player->isPreparing();
                    prepared = preparing && !player->isPreparing();
                });
            activate();
            switch (press) {
            case Press::click: click(card); break;
            case Press::returnKey:
                card->setFocus(Qt::TabFocusReason);
                QTest::keyClick(card, Qt::Key_Return);
                break;
            case Press::reader:
                QAccessible::queryAccessibleInterface(card)->actionInterface()->doAction(
                    QAccessibleActionInterface::pressAction());
                break;
            }
            // The station is named at the press, and the song before it plays on until the
            // station's own songs are in (two stations may well begin with the same song): the
            // press has played once the player has prepared and plays.
            waitFor([&] {
                const MusicPlaybackController& player = model().player();
                return prepared && model().playback().stationResource() == station && player.isPlaying() &&
                       player.isStation() && player.nowPlaying() &&
                       nowPlayingTitle().toStdString() == player.nowPlaying()->title;
            }, "the station never played a song", 10s);
            QObject::disconnect(watch);
            EXPECT_FALSE(model().state().errorMessage()) << *model().state().errorMessage();
            const std::string title = nowPlayingTitle().toStdString();
            ASSERT_TRUE(bus.started) << "dbus-daemon did not start";
            EXPECT_EQ(mpris("PlaybackStatus").toString(), "Playing");
            const QVariantMap metadata = qdbus_cast<QVariantMap>(mpris("Metadata"));
            EXPECT_EQ(metadata.value("xesam:title").toString().toStdString(), title);
            const auto upNext = sidebarTab("Up next");
            ASSERT_GE(upNext.size(), 3u) << "the station, its coming songs and what follows";
            EXPECT_EQ(upNext.front(), (std::pair<std::string, std::string>(station.title, "Chosen by Apple")));
            EXPECT_EQ(upNext.back(), (std::pair<std::string, std::string>("And so on", "Apple keeps choosing")));
        }
    }

    static constexpr std::chrono::seconds importLimit{600};

    platform::DemoCatalog demo;
    platform::DemoWebPages pages{demo};
    FakeAppleMusicAPI api;
    QByteArray refusedRead;
    PrivateBus bus;
    QDBusConnection client = bus.connect("lorvane-client");
    std::unique_ptr<AppLaunch> launch_;
    std::unique_ptr<AppRemoteService> remote_;
    std::string album;
    std::vector<std::string> albumSongs;
    std::vector<std::string> playlistSongs;

    // Tab from the search field round the window until the focus comes back to it: every control
    // it reaches shows that it holds the focus and has a name a screen reader reads. Answers what
    // it reached, one line per control, and the controls that fail either rule.
    struct TabRound {
        std::vector<std::string> reached;
        std::vector<std::string> unseen;
        std::vector<std::string> unnamed;
    };
    TabRound tabRound(QWidget* top, QWidget* from) {
        activate();
        top->activateWindow();
        require(QTest::qWaitForWindowActive(top), "the window never became active");
        from->setFocus(Qt::TabFocusReason);
        test::settle();
        TabRound round;
        for (int step = 0; step < 400; ++step) {
            QWidget* focus = QApplication::focusWidget();
            require(focus != nullptr, "the focus left the window");
            QTest::keyClick(focus, Qt::Key_Tab);
            test::settle();
            focus = QApplication::focusWidget();
            require(focus != nullptr, "the focus left the window");
            if (focus == from) break;
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(focus);
            const QString name = readable ? readable->text(QAccessible::Name) : QString();
            const std::string line = std::string(focus->metaObject()->className()) + " \"" + name.toStdString() + "\"";
            round.reached.push_back(line);
            if (!tamsel::WindowFocusRings::showsFocus(focus)) round.unseen.push_back(line);
            if (name.trimmed().isEmpty()) round.unnamed.push_back(line);
        }
        EXPECT_EQ(QApplication::focusWidget(), from) << "Tab comes round to where it started";
        return round;
    }
    void expectEveryControlShowsFocus(const char* page) {
        const TabRound round = tabRound(&window(), searchField());
        std::string reached;
        for (const std::string& line : round.reached) reached += "\n  " + line;
        EXPECT_GT(round.reached.size(), 3u) << page << reached;
        EXPECT_EQ(round.unseen, std::vector<std::string>{}) << page << ": controls that hold the focus unseen" << reached;
        EXPECT_EQ(round.unnamed, std::vector<std::string>{}) << page << ": controls without a name" << reached;
    }
};

// A keyboard user tabs through every page, and Settings: each control Tab reaches shows the focus
// and has a name; a link and a card answer Return.
TEST_F(MainRoadTest, TabReachesEveryControlWithItsFocusShown) {
    firstStartImports();
    expectEveryControlShowsFocus("Songs");
    clickButton("Home");
    pass(1s);
    expectEveryControlShowsFocus("Home");
    clickButton("Albums");
    waitFor([&] { return !resultCards().empty(); }, "the albums never showed");
    expectEveryControlShowsFocus("Albums");
    // The grid takes the focus from the keyboard, and Return opens its current card.
    ResourceGridView* grid = shownWidget<ResourceGridView>();
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Return);
    waitFor([&] { return shownWidget<ResourceDetailActions>() && pageSongs(); }, "Return opened no album");
    expectEveryControlShowsFocus("an album");
    clickButton("Artists");
    waitFor([&] { return !resultCards().empty(); }, "the artists never showed");
    openCard(0);
    waitFor([&] { return shownWidget<ArtistCatalogContent>() && !shownWidgets<ResourceCard>().empty(); },
            "the artist's catalog never showed");
    expectEveryControlShowsFocus("an artist");
    // The albums' category, as the search's filter.
    clickButton("Albums");
    pass(1s);
    typeSearch("copper garden");
    QTest::keyClick(searchField(), Qt::Key_Return);
    waitFor([&] { return !resultCards().empty(); }, "no result cards showed");
    expectEveryControlShowsFocus("search results");
    clickButton("Explore");
    waitFor([&] { return button("Curators") != nullptr; }, "Explore never showed its entries");
    expectEveryControlShowsFocus("Explore");
    QWidget* settings = &openSettings();
    // Each pane, chosen from the keyboard, and its controls.
    const auto panes = settings->findChildren<tamsel::PreferencesPaneRow*>();
    ASSERT_FALSE(panes.empty());
    for (tamsel::PreferencesPaneRow* pane : panes) {
        pane->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pane, Qt::Key_Space);
        pass(0ms);
        EXPECT_TRUE(pane->isSelected()) << pane->accessibleName().toStdString();
        const TabRound round = tabRound(settings, pane);
        std::string reached = pane->accessibleName().toStdString();
        for (const std::string& line : round.reached) reached += "\n  " + line;
        EXPECT_EQ(round.unseen, std::vector<std::string>{}) << reached;
        EXPECT_EQ(round.unnamed, std::vector<std::string>{}) << reached;
    }
}

// What a screen reader reads of a control: its role, its name, its description in brackets and,
// for one that shows and hides a part, whether it is expanded.
std::string reading(QWidget* widget) {
    QAccessibleInterface* readable = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (readable == nullptr) return "nothing";
    std::string role;
    switch (readable->role()) {
        case QAccessible::Button: role = "button"; break;
        case QAccessible::List: role = "list"; break;
        case QAccessible::Dialog: role = "dialog"; break;
        case QAccessible::EditableText: role = "text"; break;
        default: role = "role " + std::to_string(int(readable->role()));
    }
    std::string line = role + " \"" + readable->text(QAccessible::Name).toStdString() + "\"";
    if (const QString description = readable->text(QAccessible::Description); !description.isEmpty()) {
        line += " (" + description.toStdString() + ")";
    }
    if (readable->state().expandable) line += readable->state().expanded ? " {expanded}" : " {collapsed}";
    return line;
}

// A reader hears which scope and which sidebar tab are chosen and what each list shows; the album's
// artwork in the bar is a button that opens it; Settings' reset sheet and its field are named and
// "Cache details" says whether it is expanded. The keys land where the page reads: an album opened
// from its card by Return on Play, Settings' opening focus with its ring, and the backgrounds are
// one Tab stop that the arrows walk as they stand.
TEST_F(MainRoadTest, AReaderHearsEachChoiceAndTheKeysLandWhereThePageReads) {
    firstStartImports();
    auto* scopes = window().findChild<CategoryRow*>();
    ASSERT_NE(scopes, nullptr);
    const auto scope = [&](const QString& name) -> QWidget* {
        for (SessionButton* button : scopes->categoryButtons()) {
            if (button->text() == name) return button;
        }
        return nullptr;
    };
    auto* side = window().findChild<SessionSidebar*>();
    ASSERT_NE(side, nullptr);
    const auto tab = [&](const QString& name) -> QWidget* {
        for (QWidget* button : side->tabs().buttons()) {
            if (button->accessibleName() == name) return button;
        }
        return nullptr;
    };
    sidebarTab("Up next");
    const struct {
        const char* what;
        std::function<QWidget*()> widget;
        std::string heard;
    } heard[] = {
        {"the chosen scope", [&] { return scope("Songs"); }, R"(button "Songs" (Selected))"},
        {"another scope", [&] { return scope("Albums"); }, R"(button "Albums")"},
        {"the chosen tab", [&] { return tab("Up next"); }, R"(button "Up next" (Selected))"},
        {"another tab", [&] { return tab("History"); }, R"(button "History")"},
        {"the sidebar's list", [&] { return &sidebar(); }, R"(list "Up next")"},
    };
    for (const auto& each : heard) EXPECT_EQ(reading(each.widget()), each.heard) << each.what;
    sidebarTab("Your playlists");
    EXPECT_EQ(reading(&sidebar()), R"(list "Your playlists")");

    // The albums' grid, and an album opened from it by Return: the keys go to its Play.
    clickButton("Albums");
    waitFor([&] { return !resultCards().empty(); }, "the albums never showed");
    auto* grid = shownWidget<ResourceGridView>();
    EXPECT_EQ(reading(grid), R"(list "Albums")");
    EXPECT_EQ(reading(scope("Albums")), R"(button "Albums" (Selected))");
    const std::string album = resultCards()[0];
    activate();
    grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(grid, Qt::Key_Return);
    waitFor([&] {
        auto* actions = shownWidget<ResourceDetailActions>();
        return actions && actions->play()->isEnabled() && pageSongs();
    }, "Return opened no album");
    turn();
    EXPECT_EQ(QApplication::focusWidget(), shownWidget<ResourceDetailActions>()->play())
        << reading(QApplication::focusWidget());

    // The bar's artwork opens the album playing, as a button a reader presses.
    click(shownWidget<ResourceDetailActions>()->play());
    waitFor([&] { return model().playback().displayedTrack().has_value(); }, "the album never played");
    clickButton("Home");
    pass(0ms);
    QWidget& artwork = shownWidget<NowPlayingBar>()->albumButton();
    EXPECT_EQ(reading(&artwork), "button \"" + album + "\"");
    QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&artwork)->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    waitFor([&] { return shownWidget<ResourceDetailActions>() != nullptr; }, "pressing the artwork opened nothing");
    EXPECT_EQ(model().navigation().page().currentResource()->title, album);

    // Settings opens with the keys on its first pane, and shows it.
    QWidget* settings = &openSettings();
    settings->activateWindow();
    require(QTest::qWaitForWindowActive(settings), "Settings never became active");
    pass(0ms);
    QWidget* opening = QApplication::focusWidget();
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->accessibleName().toStdString(), "General");
    EXPECT_TRUE(tamsel::WindowFocusRings::showsFocus(opening)) << "the focus Settings opens with shows its ring";

    // The backgrounds: Tab round the pane meets one of them, the chosen one; the arrows walk them
    // along their lines, and up and down only straight.
    const auto choices = settings->findChildren<AppearanceChoiceButton*>();
    ASSERT_EQ(choices.size(), 4);
    std::set<QWidget*> met;
    for (int step = 0; step < 40; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        turn();
        if (auto* choice = qobject_cast<AppearanceChoiceButton*>(QApplication::focusWidget())) met.insert(choice);
        if (QApplication::focusWidget() == opening) break;
    }
    ASSERT_EQ(met.size(), 1u) << "the backgrounds are one Tab stop";
    EXPECT_TRUE(static_cast<AppearanceChoiceButton*>(*met.begin())->choice().selected);
    const auto at = [&] { return int(choices.indexOf(qobject_cast<AppearanceChoiceButton*>(QApplication::focusWidget()))); };
    choices[0]->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        int choice;
    } walk[] = {{Qt::Key_Right, 1}, {Qt::Key_Left, 0}, {Qt::Key_Left, 0}, {Qt::Key_End, 3}, {Qt::Key_Home, 0}};
    for (const auto& step : walk) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(at(), step.choice) << "after key " << step.key;
    }
    for (const int from : {0, 1, 2, 3}) {
        for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
            choices[from]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(choices[from], key);
            ASSERT_GE(at(), 0) << "the arrows leave the backgrounds from " << from;
            EXPECT_EQ(choices[at()]->x(), choices[from]->x()) << "no diagonal step from " << from << " by " << key;
        }
    }

    // Storage: the details' disclosure and the reset sheet.
    for (tamsel::PreferencesPaneRow* pane : settings->findChildren<tamsel::PreferencesPaneRow*>()) {
        if (pane->accessibleName() == "Storage") click(pane);
    }
    pass(0ms);
    QAbstractButton* details = nullptr;
    QAbstractButton* startOver = nullptr;
    for (QAbstractButton* candidate : settings->findChildren<QAbstractButton*>()) {
        if (!candidate->isVisible()) continue;
        if (candidate->accessibleName() == "Cache details") details = candidate;
        if (candidate->text().startsWith("Start over")) startOver = candidate;
    }
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(reading(details), R"(button "Cache details" {collapsed})");
    click(details);
    pass(0ms);
    EXPECT_EQ(reading(details), R"(button "Cache details" {expanded})");
    ASSERT_NE(startOver, nullptr);
    click(startOver);
    pass(0ms);
    ResetDataSheet* sheet = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* shown = qobject_cast<ResetDataSheet*>(top); shown && shown->isVisible()) sheet = shown;
    }
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(reading(sheet), R"(dialog "Delete your Lorvane data?")");
    // The field's placeholder, what it waits for, is read as its description.
    EXPECT_EQ(reading(sheet->findChild<QLineEdit*>()), R"(text "Type RESET to confirm." (RESET))");
    sheet->reject();
    pass(0ms);
}

// Keys alone, walked as tables: each step a key and where the focus is after it ("row N" for the
// song list's current row, else the control's accessible name). A song list is one Tab stop: the
// arrows, Home and End move its row and never leave it, one Tab leaves it from any row; elsewhere
// arrows act as Tab and Shift+Tab; Tab follows the page as it reads; the header's Back, Forward
// and Home are stops.
TEST_F(MainRoadTest, KeysAloneWalkASongListAnAlbumAndTheHeader) {
    firstStartImports();
    struct Step {
        Qt::Key key;
        std::string focus;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    auto where = [] {
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr) return std::string("nothing");
        if (auto* list = qobject_cast<TrackListView*>(focus)) {
            return list->currentRow() ? "row " + std::to_string(*list->currentRow()) : std::string("no row");
        }
        QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(focus);
        return readable ? readable->text(QAccessible::Name).toStdString() : std::string(focus->metaObject()->className());
    };
    auto walk = [&](const char* page, QWidget* from, const std::vector<Step>& steps) {
        activate();
        require(from != nullptr, "the walk has no start");
        from->setFocus(Qt::TabFocusReason);
        turn();
        std::string walked = where();
        for (const Step& step : steps) {
            activate();
            QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
            turn();
            walked += " > " + QKeySequence(QKeyCombination(step.modifiers, step.key)).toString().toStdString() + ": " + where();
            if (where() != step.focus) {
                ADD_FAILURE() << page << ": expected " << step.focus << " after\n  " << walked;
                return;
            }
        }
    };

    // The songs page, every song loaded: its sort button, then the rows.
    const std::vector<std::string> songs = titles(*pageSongs());
    ASSERT_GT(songs.size(), 3u);
    // The last "Load more" left the keys on the row in view where it stood: Tab comes back to that
    // row, and Home goes to the first.
    const std::optional<int> kept = pageSongs()->currentRow();
    walk("songs", button("Sort"),
         {{Qt::Key_Tab, "row " + std::to_string(kept.value_or(0))}, {Qt::Key_Home, "row 0"}, {Qt::Key_Down, "row 1"}, {Qt::Key_Right, "row 2"}, {Qt::Key_Up, "row 1"},
          {Qt::Key_Left, "row 0"}, {Qt::Key_Up, "row 0"}, {Qt::Key_Backtab, "Sort", Qt::ShiftModifier},
          {Qt::Key_Tab, "row 0"}, {Qt::Key_Down, "row 1"}});
    // Return on the current row plays it, and the focus stays on it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    waitFor([&] { return nowPlayingTitle().toStdString() == songs[1]; }, "Return on the row played nothing");
    EXPECT_EQ(where(), "row 1");
    // End reaches the last row, which keeps the keys; one Tab leaves the list from there, and
    // Shift+Tab comes back to it.
    {
        const std::string last = "row " + std::to_string(songs.size() - 1);
        walk("songs to the end", QApplication::focusWidget(),
             {{Qt::Key_End, last}, {Qt::Key_Down, last}, {Qt::Key_Home, "row 0"}, {Qt::Key_End, last}});
        activate();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        turn();
        EXPECT_EQ(qobject_cast<TrackListView*>(QApplication::focusWidget()), nullptr) << "still in the list: " << where();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        turn();
        EXPECT_EQ(where(), last) << "Shift+Tab comes back to the last row";
    }

    // An album: its header's artist link, the collection bar, then its songs.
    clickButton("Albums");
    waitFor([&] { return !resultCards().empty(); }, "the albums never showed");
    const std::string albumTitle = resultCards()[0];
    openCard(0);
    waitFor([&] { return shownWidget<ResourceDetailActions>() && pageSongs(); }, "the album never opened");
    const std::vector<std::string> albumSongs = titles(*pageSongs());
    ASSERT_GE(albumSongs.size(), 2u);
    std::string artist;
    for (const auto& song : demo.librarySongs) {
        if (song.title == albumSongs[0] && song.albumName == albumTitle) artist = song.artistName;
    }
    ASSERT_FALSE(artist.empty());
    walk("an album", shownWidget<ResourceDetailActions>()->play(),
         {{Qt::Key_Backtab, artist, Qt::ShiftModifier},
          {Qt::Key_Tab, "Play"},
          {Qt::Key_Tab, "Shuffle"},
          {Qt::Key_Tab, "Pin"},
          {Qt::Key_Tab, "Filter this collection"},
          {Qt::Key_Tab, "Sort"},
          {Qt::Key_Tab, "row 0"},
          {Qt::Key_Down, "row 1"},
          {Qt::Key_Up, "row 0"},
          {Qt::Key_Left, "row 0"},
          {Qt::Key_Backtab, "Sort", Qt::ShiftModifier},
          {Qt::Key_Right, "row 0"},
          {Qt::Key_Right, "row 1"}});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    waitFor([&] { return nowPlayingTitle().toStdString() == albumSongs[1]; }, "Return on the album's row played nothing");

    // The header: Home and Back before the search field; Back taken from the keys makes Forward a
    // stop between them.
    walk("the header", searchField(),
         {{Qt::Key_Backtab, "Home", Qt::ShiftModifier},
          {Qt::Key_Left, "Back"},
          {Qt::Key_Space, "Back"},
          {Qt::Key_Tab, "Forward"},
          {Qt::Key_Right, "Home"},
          {Qt::Key_Tab, QAccessible::queryAccessibleInterface(searchField())->text(QAccessible::Name).toStdString()}});
}

TEST_F(MainRoadTest, OnTheDemo) {
    {
        SCOPED_TRACE("a first start imports the library");
        firstStartImports();
    }
    {
        SCOPED_TRACE("the first album plays");
        playFirstAlbum();
    }
    {
        SCOPED_TRACE("a like, a rest and the station after the album");
        likeRestAndContinue();
    }
    {
        SCOPED_TRACE("a search and its results");
        searchAndOpen();
    }
    {
        SCOPED_TRACE("Explore and discovery");
        exploreAndDiscover();
    }
    {
        SCOPED_TRACE("a playlist made, ordered, renamed and moved");
        makeAPlaylist();
    }
    {
        SCOPED_TRACE("a song dropped on a sidebar playlist");
        dropSongs();
    }
    {
        SCOPED_TRACE("a quit and a new start");
        restartKeepsEverything();
    }
}

// Home's recently played stations, live radio among them, play their songs in either form.
TEST_F(MainRoadTest, AStationCardOnHomePlaysItsSongs) {
    playStationsFromHome();
}

TEST_F(MainRoadTest, AStationCardOnHomePlaysItsSongsOverTheWebAPI) {
    onTheWebAPI();
    playStationsFromHome();
    EXPECT_FALSE(model().isDemo());
}

// The first three steps again in the web form, where the import meets a 429 on its way.
TEST_F(MainRoadTest, OnTheWebAPI) {
    onTheWebAPI();
    {
        SCOPED_TRACE("a first start imports the library from the web API");
        firstStartImports();
        ASSERT_FALSE(model().isDemo());
        const auto& requests = api.requests();
        ASSERT_FALSE(refusedRead.isEmpty()) << "the import never read the library's songs";
        EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                                [&](const auto& request) { return request.target == refusedRead; }),
                  2)
            << "the refused read is asked again once its wait is over";
    }
    {
        SCOPED_TRACE("the first album plays");
        playFirstAlbum();
    }
    {
        SCOPED_TRACE("a like, a rest and the station after the album");
        likeRestAndContinue();
    }
}

}  // namespace
}  // namespace main_road_test
}  // namespace lorvane::testing
