// The window's wiring with widgets: model changes reach the rows, clicks and keys reach the
// models, the search drop-down and its dismissal, the menus and the Space and arrow rules; and
// renderings of the window for a person to look at.
#include <gtest/gtest.h>

#include <QWheelEvent>

#include "FakeWindowModel.h"
#include "navigation/NavigationDoubles.h"
#include "support/WidgetRender.h"

#include "Lorvane/navigation/Search.h"
#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/SessionAlertButton.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/TurnQueue.h"
#include "Lorvane/views/SessionBackground.h"
#include "Lorvane/window/SearchSuggestionDropdown.h"
#include "Lorvane/window/SessionWindow.h"
#include "Lorvane/window/WindowMenus.h"

#include <algorithm>
#include <functional>
#include <map>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QMainWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QAbstractButton>
#include <QPushButton>
#include <QDialog>
#include <QTest>

namespace lorvane::testing {
namespace session_window_test {
namespace {

class SessionWindowTest : public NavigationTest {
protected:
    SessionWindowTest() {
        search.connectNavigation();
        catalog.readDelay = 100ms;
        catalog.suggestionAnswers["ja"] = {{"jazz", "jazz"}, {"java", "java"}, {"jam & co", "jam"}};
    }
    ~SessionWindowTest() override {
        host.reset();
        test::settle();
    }

    // The window inside a main window with its menus, shown off screen and active.
    SessionWindow& open(SessionWindow::Parts parts) {
        host = std::make_unique<QMainWindow>();
        host->setAttribute(Qt::WA_DontShowOnScreen);
        session = new SessionWindow(std::move(parts));
        host->setCentralWidget(session);
        // The keys' owner, as the application gives the window one.
        new KeyKeeper(host.get());
        menus = new WindowMenus(*host->menuBar(), *session, focusedValues,
                                {.togglePlayPause = [this] { ++toggles; },
                                 .nextTrack = [this] { ++nexts; },
                                 .quit = [this] { ++quits; }},
                                host.get());
        host->resize(1380, 860);
        host->show();
        QApplication::setActiveWindow(host.get());
        test::settle();
        return *session;
    }
    SessionWindow& open() { return open(parts()); }
    // Shown (off screen) and active for the platform too: the arrow rule works only in the active
    // window of an active application.
    void activate() {
        host->hide();
        host->setAttribute(Qt::WA_DontShowOnScreen, false);
        host->show();
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    }
    SessionWindow::Parts parts() {
        return SessionWindow::Parts{.navigation = navigation,
                                    .search = search,
                                    .model = model,
                                    .focusedValues = focusedValues,
                                    .executor = executor,
                                    .clock = clock};
    }
    // Lets the models' tasks and the window's refresh run.
    void turn(std::chrono::milliseconds by = 0ms) {
        advance(by);
        test::settle();
    }
    void type(const QString& text) {
        QTest::keyClicks(&session->searchField().edit(), text);
        turn();
    }

    FakeExplore explore;
    FakeAttribution attribution{clock};
    Search search{catalog, navigation, explore, attribution, access, executor, clock};
    FakeWindowModel model;
    FocusedValues focusedValues;
    std::unique_ptr<QMainWindow> host;
    SessionWindow* session = nullptr;
    WindowMenus* menus = nullptr;
    int toggles = 0;
    int nexts = 0;
    int quits = 0;
};

// The window's parts as a slot gives them, each holding a button Tab stops at.
SessionWindow::Slot namedSlot(const QString& name) {
    return [name](QWidget* parent) {
        auto* part = new QWidget(parent);
        part->setObjectName(name);
        (new QPushButton(name, part))->setObjectName(name + QStringLiteral(" button"));
        return part;
    };
}

// What a keyboard user and a screen reader meet: the Tab stops in order, and the window's parts
// in the order of its children.
std::vector<std::string> tabStops(QWidget& window) {
    std::vector<std::string> stops;
    QWidget* widget = &window;
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            stops.push_back((widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) +
                                                                  QLatin1Char(' ') + widget->accessibleName()
                                                            : widget->objectName())
                                .toStdString());
        }
        widget = widget->nextInFocusChain();
    } while (widget != &window);
    return stops;
}

std::vector<std::string> childParts(QWidget& session) {
    std::vector<std::string> names;
    for (QWidget* child : session.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        names.push_back(std::string(child->metaObject()->className()) + ' ' + child->objectName().toStdString());
    }
    return names;
}

TEST_F(SessionWindowTest, AWindowBuiltOverTurnsEndsAsOneBuiltAtOnce) {
    const auto slotted = [this](TurnQueue* turns) {
        SessionWindow::Parts filled = parts();
        filled.nowPlayingBar = namedSlot(QStringLiteral("now playing"));
        filled.sidebar = namedSlot(QStringLiteral("sidebar"));
        filled.page = namedSlot(QStringLiteral("page"));
        filled.importBar = namedSlot(QStringLiteral("import"));
        filled.turns = turns;
        return filled;
    };
    open(slotted(nullptr));
    const std::vector<std::string> stops = tabStops(*host);
    const std::vector<std::string> children = childParts(*session);
    ASSERT_NE(std::find(stops.begin(), stops.end(), "sidebar button"), stops.end());

    TurnQueue turns(TurnQueue::Pace::turnByTurn);
    host.reset();
    SessionWindow& staged = open(slotted(&turns));
    // Every kind of event, as the loop runs them: each step waits behind the repaint before it.
    for (int turn = 0; turn < 32 && !turns.isIdle(); ++turn) QCoreApplication::sendPostedEvents();
    test::settle();
    ASSERT_TRUE(turns.isIdle());
    EXPECT_EQ(tabStops(*host), stops);
    EXPECT_EQ(childParts(staged), children);
    EXPECT_EQ(staged.importBar().objectName(), QStringLiteral("import"));
}

TEST_F(SessionWindowTest, BackAndForwardFollowTheHistory) {
    SessionWindow& window = open();
    EXPECT_FALSE(window.header().back().isEnabled());
    EXPECT_FALSE(window.header().forward().isEnabled());
    navigation.openBrowse(BrowseCategory::albums);
    turn();
    EXPECT_TRUE(window.header().back().isEnabled());
    QTest::mouseClick(&window.header().back(), Qt::LeftButton);
    turn(1s);
    EXPECT_TRUE(window.header().forward().isEnabled());
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::all);
    navigation.openBrowse(BrowseCategory::songs);
    turn();
    EXPECT_FALSE(window.header().forward().isEnabled());
}

// A click on Forward that reaches the history's end leaves the keys on Back, the history button that
// can still be pressed, not on "Home" further along the row.
TEST_F(SessionWindowTest, ForwardAtTheHistorysEndHandsTheKeysToBack) {
    SessionWindow& window = open();
    navigation.openBrowse(BrowseCategory::albums);
    turn();
    QTest::mouseClick(&window.header().back(), Qt::LeftButton);
    turn(1s);
    ASSERT_TRUE(window.header().forward().isEnabled());
    QTest::mouseClick(&window.header().forward(), Qt::LeftButton);
    turn(1s);
    ASSERT_EQ(page.selectedCategory(), BrowseCategory::albums);
    ASSERT_FALSE(window.header().forward().isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), &window.header().back());
}

TEST_F(SessionWindowTest, TheCategoryRowFollowsTheSearchAndClicksOpenCategories) {
    SessionWindow& window = open();
    CategoryRow& row = window.categories();
    EXPECT_EQ(row.categoryButtons().size(), 5u);
    search.setSearchTerm("jazz");
    turn();
    ASSERT_EQ(row.categoryButtons().size(), 6u);
    EXPECT_EQ(row.categoryButtons().back()->text(), QStringLiteral("Stations"));
    // Tab takes the chips in the order they are shown, then Explore.
    const std::vector<SessionButton*> shown = row.categoryButtons();
    std::vector<QWidget*> chips(shown.begin(), shown.end());
    chips.push_back(&row.explore());
    for (std::size_t i = 0; i + 1 < chips.size(); ++i) {
        QWidget* next = chips[i]->nextInFocusChain();
        while (next != chips[i] && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
        EXPECT_EQ(next, chips[i + 1]) << chips[i]->accessibleName().toStdString();
    }
    QTest::mouseClick(row.categoryButtons()[2], Qt::LeftButton);
    turn();
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::albums);
    EXPECT_TRUE(row.categoryButtons()[2]->isSelected());

    QTest::mouseClick(&row.explore(), Qt::LeftButton);
    turn();
    EXPECT_TRUE(row.explore().isSelected());
    EXPECT_FALSE(row.categoryButtons()[2]->isSelected());

    EXPECT_TRUE(window.sidebarColumn().isVisible());
    QTest::mouseClick(&row.sidebarToggle(), Qt::LeftButton);
    turn();
    EXPECT_FALSE(navigation.sidebarVisible());
    EXPECT_FALSE(window.sidebarColumn().isVisible());
    EXPECT_EQ(row.sidebarToggle().accessibleDescription(), QStringLiteral("Hidden"));
    // With the sidebar hidden the page starts one inset from the window's leading edge.
    EXPECT_EQ(test::geometryIn(window.pageArea(), window).left(), 24);
}

// The chips keep one line of 32 as the window first shows them; three times as large in the
// narrowest window they keep one line, which scrolls sideways rather than take a second line from
// the page: a chip out of view comes into it when it takes the focus, and the wheel scrolls it.
TEST_F(SessionWindowTest, TheCategoryChipsKeepOneLineThatScrollsSideways) {
    SessionWindow& window = open();
    CategoryRow& row = window.categories();
    EXPECT_EQ(row.height(), 32);
    std::vector<SessionButton*> chips = row.categoryButtons();
    chips.push_back(&row.explore());
    for (SessionButton* chip : chips) {
        QFont font = chip->font();
        font.setPixelSize(font.pixelSize() * 3);
        chip->setFont(font);
    }
    host->resize(960, 640 + host->menuBar()->height());
    turn();
    test::layOut(*host, host->size());
    EXPECT_LE(row.height(), chips.front()->height() + 2) << "one line";
    for (SessionButton* chip : chips) {
        EXPECT_EQ(test::geometryIn(*chip, row).top(), test::geometryIn(*chips.front(), row).top())
            << chip->text().toStdString();
    }
    const auto shown = [&row](const QWidget& chip) {
        const QRect place = test::geometryIn(chip, row);
        return place.left() >= 0 && place.right() <= row.width() - 24;
    };
    ASSERT_FALSE(shown(row.explore())) << "wider than the row, the last chip starts out of view";
    row.explore().setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(shown(row.explore()));
    chips.front()->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(shown(*chips.front()));
    EXPECT_FALSE(shown(row.explore()));
    QWidget* viewport = chips.front()->parentWidget()->parentWidget();
    const QPoint inside = viewport->rect().center();
    QWheelEvent down(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, -120 * 20), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_TRUE(shown(row.explore())) << "the wheel scrolls the line to its end";
}

TEST_F(SessionWindowTest, AChipThatASearchAddsTakesItsOwnPlaceInTheRow) {
    SessionWindow& window = open();
    test::layOut(*host, {1380, 860 + host->menuBar()->height()});
    CategoryRow& row = window.categories();
    const auto chips = [&row] {
        std::vector<SessionButton*> shown = row.categoryButtons();
        shown.push_back(&row.explore());
        return shown;
    };
    const std::size_t before = chips().size();
    type(QStringLiteral("jam"));
    QTest::keyClick(&window.searchField().edit(), Qt::Key_Return);
    turn();
    const std::vector<SessionButton*> shown = chips();
    ASSERT_EQ(shown.size(), before + 1) << "a search adds its Stations chip";
    for (std::size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(test::geometryIn(*shown[i], row).left(), test::geometryIn(*shown[i - 1], row).right())
            << shown[i]->text().toStdString() << " after " << shown[i - 1]->text().toStdString();
    }
}

TEST_F(SessionWindowTest, TheFieldTakesTheInitialFocusAndSuggestionsOpenUnderIt) {
    SessionWindow& window = open();
    CatalogSearchField& field = window.searchField();
    EXPECT_TRUE(field.isFocused());
    type(QStringLiteral("ja"));
    EXPECT_EQ(search.query(), "ja");
    EXPECT_TRUE(field.dropdown().isVisible());
    EXPECT_EQ(field.state().status, SearchFieldState::Status::loading);
    turn(400ms);
    ASSERT_EQ(field.state().rows.size(), 3u);
    EXPECT_EQ(field.state().dropdownHeight, 3 * 44 + 16);
    // Drawn 12 below the field, as wide as the field, over the rows below.
    const QRect fieldFrame = field.fieldFrame();
    const QRect panel = *field.dropdownFrame();
    EXPECT_EQ(panel.top(), fieldFrame.bottom() + 1 + 12);
    EXPECT_EQ(panel.width(), fieldFrame.width());
    EXPECT_EQ(panel.height(), 3 * 44 + 16);
    EXPECT_FALSE(field.dropdown().hasFocus());

    QTest::keyClick(&field.edit(), Qt::Key_Up);
    turn();
    EXPECT_TRUE(field.state().rows[2].highlighted);
    QTest::keyClick(&field.edit(), Qt::Key_Down);
    turn();
    EXPECT_TRUE(field.state().rows[0].highlighted);
    QTest::keyClick(&field.edit(), Qt::Key_Up);
    QTest::keyClick(&field.edit(), Qt::Key_Return);
    turn();
    // The highlighted suggestion's term, not what was typed or shown.
    EXPECT_EQ(search.searchTerm(), std::optional<std::string>("jam"));
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(field.dropdown().isVisible());
}

// After Return the page the results show on holds the keys: the next Tab goes on into the page.
TEST_F(SessionWindowTest, ReturnInTheFieldHandsTheKeysToThePage) {
    SessionWindow::Parts withPage = parts();
    withPage.page = namedSlot(QStringLiteral("page"));
    SessionWindow& window = open(std::move(withPage));
    type(QStringLiteral("jazz"));
    QTest::keyClick(&window.searchField().edit(), Qt::Key_Return);
    turn();
    EXPECT_EQ(search.searchTerm(), std::optional<std::string>("jazz"));
    QWidget* holder = QApplication::focusWidget();
    ASSERT_NE(holder, nullptr) << "nothing holds the keys";
    EXPECT_TRUE(window.pageArea().isAncestorOf(holder));
    // A control a reader names, not the page's frame.
    EXPECT_EQ(holder->objectName(), QStringLiteral("page button"));
}

// The suggestions are a list a reader reads, one item per suggestion named as shown; the one Up
// and Down in the field reach reads as focused and selected, while the keys stay in the field.
TEST_F(SessionWindowTest, AReaderReadsTheSuggestionsAndTheOneTheArrowsReach) {
    PaintedItemsAccessible::install();
    SessionWindow& window = open();
    CatalogSearchField& field = window.searchField();
    type(QStringLiteral("ja"));
    turn(400ms);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&field.dropdown());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Search suggestions"));
    ASSERT_EQ(list->childCount(), 3);
    const QString shown[] = {QStringLiteral("jazz"), QStringLiteral("java"), QStringLiteral("jam & co")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list->child(i)->text(QAccessible::Name), shown[i]);
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
        EXPECT_EQ(list->child(i)->rect().topLeft(), field.dropdown().mapToGlobal(field.dropdown().rowRect(i).topLeft()));
    }

    // Each key and the one suggestion that then reads as current.
    const std::pair<Qt::Key, int> walk[] = {{Qt::Key_Down, 0}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_Up, 2}};
    for (const auto& [key, current] : walk) {
        QTest::keyClick(&field.edit(), key);
        turn();
        for (int i = 0; i < 3; ++i) {
            const QAccessible::State state = list->child(i)->state();
            EXPECT_EQ(state.focused, i == current) << key << " reaching " << current << ": " << i;
            EXPECT_EQ(state.selected, i == current) << key << " reaching " << current << ": " << i;
        }
    }
    EXPECT_TRUE(field.isFocused()) << "the keys stay in the field";
    EXPECT_FALSE(field.dropdown().hasFocus());
    EXPECT_EQ(field.dropdown().focusPolicy(), Qt::NoFocus);

    // A reader's press picks the suggestion as a click does.
    list->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    turn();
    EXPECT_EQ(search.searchTerm(), std::optional<std::string>("java"));
}

TEST_F(SessionWindowTest, EscapeAndClicksOutsideEndTheSuggestions) {
    SessionWindow& window = open();
    CatalogSearchField& field = window.searchField();
    type(QStringLiteral("ja"));
    turn(400ms);
    QTest::keyClick(&field.edit(), Qt::Key_Escape);
    turn();
    EXPECT_FALSE(field.dropdown().isVisible());
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(field.edit().text(), QStringLiteral("ja"));

    // A click 2 points above the drop-down's bottom keeps the search; one beside it ends it.
    type(QStringLiteral("\b"));
    type(QStringLiteral("a"));
    turn(400ms);
    ASSERT_TRUE(field.dropdown().isVisible());
    const QRect panel = *field.dropdownFrame();
    const QPoint lowInside(panel.center().x(), panel.bottom() - 1);
    QTest::mousePress(&field.dropdown(), Qt::LeftButton, {}, field.dropdown().mapFrom(&window, lowInside));
    QTest::mouseRelease(&field.dropdown(), Qt::LeftButton, {}, field.dropdown().mapFrom(&window, lowInside));
    turn();
    EXPECT_TRUE(field.isFocused());
    EXPECT_TRUE(field.dropdown().isVisible());
    QTest::mouseClick(&window.pageArea(), Qt::LeftButton, {}, window.pageArea().rect().bottomRight() - QPoint(5, 5));
    turn();
    EXPECT_FALSE(field.isFocused());
    EXPECT_FALSE(field.dropdown().isVisible());
    EXPECT_FALSE(search.searchTerm());
}

// A click on a place that takes no keys ends the search and leaves the keys in the window: in the
// part clicked, else where they were; the next Tab goes on from there, never to the now-playing
// bar where the window's chain wraps.
TEST_F(SessionWindowTest, AClickBesideTheFieldLeavesTheKeysInTheWindow) {
    struct Case {
        const char* name;
        std::function<QPoint(SessionWindow&)> at;
        // The named control nearest the place that takes the keys, where the place has one.
        std::string afterClick;
    };
    const Case cases[] = {
        {"the page's ground",
         [](SessionWindow& w) { return w.pageArea().mapTo(&w, w.pageArea().rect().bottomRight() - QPoint(5, 5)); },
         "Page button"},
        {"a label on the page",
         [](SessionWindow& w) {
             auto* label = w.pageArea().findChild<QLabel*>();
             return label->mapTo(&w, label->rect().center());
         },
         "Page button"},
        {"the sidebar's edge",
         [](SessionWindow& w) {
             return w.sidebarColumn().mapTo(&w, QPoint(w.sidebarColumn().width() - 1, w.sidebarColumn().height() / 2));
         },
         ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        SessionWindow::Parts withParts = parts();
        withParts.nowPlayingBar = namedSlot(QStringLiteral("Now playing"));
        withParts.sidebar = namedSlot(QStringLiteral("Sidebar"));
        withParts.page = [](QWidget* parent) {
            auto* page = namedSlot(QStringLiteral("Page"))(parent);
            auto* label = new QLabel(QStringLiteral("A label"), page);
            label->move(40, 80);
            return page;
        };
        SessionWindow& window = open(std::move(withParts));
        CatalogSearchField& field = window.searchField();
        field.focusField();
        type(QStringLiteral("ja"));
        turn(400ms);
        ASSERT_TRUE(field.isFocused());
        const QPoint at = each.at(window);
        QWidget* place = window.childAt(at);
        ASSERT_NE(place, nullptr);
        ASSERT_EQ(place->focusPolicy() & Qt::ClickFocus, 0) << place->metaObject()->className();
        QTest::mousePress(place, Qt::LeftButton, {}, place->mapFrom(&window, at));
        QTest::mouseRelease(place, Qt::LeftButton, {}, place->mapFrom(&window, at));
        turn();
        turn();
        EXPECT_FALSE(field.dropdown().isVisible());
        ASSERT_NE(QApplication::focusWidget(), nullptr) << "the keys ended with nobody";
        if (!each.afterClick.empty()) {
            EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), each.afterClick);
            continue;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next->objectName(), QStringLiteral("Now playing button")) << "Tab wrapped to the bar";
    }
}

// The field that held the keys when the program went to the background has them again when it
// comes back, its search ended meanwhile: typing goes on in it. The window and the application
// may tell of the change in either order.
TEST_F(SessionWindowTest, TheFieldGetsTheKeysBackWhenTheWindowReturns) {
    for (const bool windowFirst : {true, false}) {
        SCOPED_TRACE(windowFirst ? "the window first" : "the application first");
        SessionWindow& window = open();
        CatalogSearchField& field = window.searchField();
        field.edit().clear();
        type(QStringLiteral("dre"));
        ASSERT_TRUE(field.isFocused());
        const auto away = [&] {
            if (windowFirst) QApplication::setActiveWindow(nullptr);
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            if (!windowFirst) QApplication::setActiveWindow(nullptr);
        };
        const auto back = [&] {
            if (windowFirst) QApplication::setActiveWindow(host.get());
            emit qApp->applicationStateChanged(Qt::ApplicationActive);
            if (!windowFirst) QApplication::setActiveWindow(host.get());
        };
        away();
        turn();
        EXPECT_FALSE(field.isFocused());
        EXPECT_FALSE(field.dropdown().isVisible());
        back();
        turn();
        EXPECT_EQ(QApplication::focusWidget(), &field.edit());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("w"));
        EXPECT_EQ(field.edit().text(), QStringLiteral("drew"));
    }
}

TEST_F(SessionWindowTest, AClickOnASuggestionSearchesItsTerm) {
    SessionWindow& window = open();
    CatalogSearchField& field = window.searchField();
    type(QStringLiteral("ja"));
    turn(400ms);
    SearchSuggestionDropdown& dropdown = field.dropdown();
    QTest::mouseClick(&dropdown, Qt::LeftButton, {}, dropdown.rowRect(1).center());
    turn();
    EXPECT_EQ(search.searchTerm(), std::optional<std::string>("java"));
}

TEST_F(SessionWindowTest, SpaceTypesInTheFieldPressesAButtonAndOtherwisePlaysOrPauses) {
    SessionWindow& window = open();
    CatalogSearchField& field = window.searchField();
    ASSERT_TRUE(field.isFocused());
    type(QStringLiteral("a b"));
    EXPECT_EQ(field.edit().text(), QStringLiteral("a b"));
    EXPECT_EQ(toggles, 0);

    // Ctrl+Right in the field moves the caret by word and skips no track.
    field.edit().setCursorPosition(0);
    QTest::keyClick(&field.edit(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_GT(field.edit().cursorPosition(), 0);
    EXPECT_EQ(nexts, 0);

    navigation.openBrowse(BrowseCategory::albums);
    turn();
    SourceNavigationButton& back = window.header().back();
    back.setFocus();
    QTest::keyClick(&back, Qt::Key_Space);
    turn(1s);
    EXPECT_EQ(toggles, 0);
    EXPECT_EQ(page.selectedCategory(), BrowseCategory::all);  // Back was pressed

    model.status = "Ready";
    emit model.changed();
    turn();
    window.statusLine().setFocusPolicy(Qt::StrongFocus);
    window.statusLine().setFocus();
    ASSERT_TRUE(window.statusLine().hasFocus());
    QTest::keyClick(&window.statusLine(), Qt::Key_Space);
    EXPECT_EQ(toggles, 1);
    QTest::keyClick(&window.statusLine(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(nexts, 1);
}

TEST_F(SessionWindowTest, SearchAndRenameCommandsFollowTheWindow) {
    std::vector<std::string> renamed;
    SessionWindow::Parts withSheet = parts();
    withSheet.renamePlaylist = [&](const LocalPlaylist& playlist) { renamed.push_back(playlist.name); };
    const LocalPlaylist road = playlist(UUID::random(), {}, "Road & Rail");
    model.localPlaylists = {road};
    SessionWindow& window = open(std::move(withSheet));
    QAction* searchAction = menus->action(WindowCommand::Id::search);
    QAction* rename = menus->action(WindowCommand::Id::renamePlaylist);
    EXPECT_TRUE(searchAction->isEnabled());
    EXPECT_FALSE(rename->isEnabled());

    window.header().home().setFocus();
    turn();
    EXPECT_FALSE(window.searchField().isFocused());
    QTest::keyClick(&window.header().home(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window.searchField().isFocused());

    page.setCurrentPlaylistID(road.id);
    turn();
    menus->refresh();
    ASSERT_TRUE(rename->isEnabled());
    rename->trigger();
    EXPECT_EQ(renamed, std::vector<std::string>{"Road & Rail"});

    page.setCurrentPlaylistID(UUID::random());
    turn();
    menus->refresh();
    EXPECT_FALSE(rename->isEnabled());

    // Another window in front: the window's commands are off.
    QWidget other;
    other.setAttribute(Qt::WA_DontShowOnScreen);
    other.show();
    QApplication::setActiveWindow(&other);
    menus->refresh();
    EXPECT_FALSE(searchAction->isEnabled());
}

// Another of the program's windows in front (Settings, a sheet): Ctrl+Q still quits, while the
// window's own keys stay with the window.
TEST_F(SessionWindowTest, CtrlQQuitsFromAnyOfTheProgramsWindows) {
    open();
    activate();
    QWidget settings;
    auto* field = new QLineEdit(&settings);
    settings.show();
    settings.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&settings));
    field->setFocus();

    QTest::keyClick(field, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(nexts, 0) << "the window's next-track key reached another window";
    QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

// A window of the program that closes with the keys hands them back: Settings to the main window,
// a dialog over Settings to Settings. Without a window manager nobody else would, and Ctrl+F and
// typing would reach no window until a click. A menu closing changes nothing.
TEST_F(SessionWindowTest, AClosedWindowGivesTheKeysBackToTheWindowUnderIt) {
    open();
    activate();
    auto shown = [](QWidget& window) {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    };
    QWidget settings;
    settings.setWindowTitle(QStringLiteral("Settings"));
    ASSERT_TRUE(shown(settings));
    auto* question = new QDialog(&settings);
    ASSERT_TRUE(shown(*question));
    QTest::keyClick(question, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&settings)) << "the dialog hands the keys to the window it stood over";
    settings.close();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    EXPECT_EQ(QApplication::activeWindow(), host.get());

    // With the keys back, Ctrl+F reaches the search field.
    QTest::keyClick(host.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(session->searchField().isFocused());

    // A window hidden while another holds the keys leaves them there.
    QWidget other;
    ASSERT_TRUE(shown(other));
    settings.show();
    settings.hide();
    EXPECT_EQ(QApplication::activeWindow(), &other);
}

TEST_F(SessionWindowTest, ArrowsMoveTheFocusLikeTabOutsideTextInput) {
    SessionWindow& window = open();
    activate();
    model.status = "Ready";
    emit model.changed();
    turn();
    // A label does nothing with arrows of its own: only the rule moves the focus from it, as Tab
    // and Shift+Tab would.
    QLabel& label = window.statusLine();
    label.setFocusPolicy(Qt::StrongFocus);
    for (const auto& [arrow, tab] : {std::pair{Qt::Key_Right, Qt::Key_Tab}, std::pair{Qt::Key_Down, Qt::Key_Tab},
                                     std::pair{Qt::Key_Left, Qt::Key_Backtab}, std::pair{Qt::Key_Up, Qt::Key_Backtab}}) {
        label.setFocus();
        QTest::keyClick(&label, tab, tab == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget* expected = QApplication::focusWidget();
        ASSERT_NE(expected, &label);
        label.setFocus();
        QTest::keyClick(&label, arrow);
        EXPECT_EQ(QApplication::focusWidget(), expected) << arrow;
    }
    // A modified arrow is left to the focused widget.
    label.setFocus();
    QTest::keyClick(&label, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(label.hasFocus());
    // So are the arrows of a widget that moves its own current item with them (a card grid).
    label.setProperty(ownsArrowKeysProperty, true);
    QTest::keyClick(&label, Qt::Key_Right);
    EXPECT_TRUE(label.hasFocus());
    label.setProperty(ownsArrowKeysProperty, false);

    window.searchField().focusField();
    window.searchField().edit().setText(QStringLiteral("abc"));
    window.searchField().edit().setCursorPosition(0);
    QTest::keyClick(&window.searchField().edit(), Qt::Key_Right);
    EXPECT_TRUE(window.searchField().isFocused());
    EXPECT_EQ(window.searchField().edit().cursorPosition(), 1);
}

// A change of the model that moves nothing repaints what shows it: a new status text repaints the
// status line, not the header's rows and the sidebar above it.
TEST_F(SessionWindowTest, ANewStatusTextRepaintsTheStatusLineAlone) {
    SessionWindow& window = open();
    activate();
    model.status = "Reading";
    emit model.changed();
    turn();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    struct Paints final : QObject {
        std::map<QObject*, int> counted;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++counted[watched];
            return false;
        }
    } paints;
    QApplication::processEvents();
    window.header().installEventFilter(&paints);
    window.statusLine().installEventFilter(&paints);
    model.status = "Reading more";
    emit model.changed();
    turn();
    QApplication::processEvents();
    EXPECT_EQ(paints.counted[&window.statusLine()], 1);
    EXPECT_EQ(paints.counted[&window.header()], 0);
}

TEST_F(SessionWindowTest, StatusImportBarAlertAndLeavingHome) {
    SessionWindow& window = open();
    EXPECT_FALSE(window.statusLine().isVisible());
    EXPECT_FALSE(window.importBar().isVisible());
    model.status = "<b>B</b> & Co";
    model.importState = LibraryImportStatus::running(LibraryImportRun(Date(0)));
    emit model.changed();
    turn();
    EXPECT_TRUE(window.statusLine().isVisible());
    EXPECT_EQ(window.statusLine().text(), QStringLiteral("<b>B</b> & Co"));
    EXPECT_EQ(window.statusLine().textFormat(), Qt::PlainText);
    EXPECT_TRUE(window.importBar().isVisible());

    model.error = "The store could not be opened.";
    emit model.changed();
    turn();
    ASSERT_NE(window.alert(), nullptr);
    EXPECT_EQ(window.alert()->windowTitle(), QStringLiteral("Something went wrong"));
    // The title stands in the body too, the alert is as dark as the window, and Return closes it.
    EXPECT_EQ(window.alert()->text(), QStringLiteral("Something went wrong"));
    EXPECT_EQ(window.alert()->informativeText(), QStringLiteral("The store could not be opened."));
    // Drawn as the window's other alerts are: no platform icon, its one button the alerts' own.
    EXPECT_EQ(window.alert()->icon(), QMessageBox::NoIcon);
    ASSERT_EQ(window.alert()->buttons().size(), 1);
    EXPECT_EQ(window.alert()->defaultButton(), window.alert()->buttons().front());
    EXPECT_EQ(window.alert()->escapeButton(), window.alert()->buttons().front());
    EXPECT_NE(qobject_cast<SessionAlertButton*>(window.alert()->defaultButton()), nullptr);
    EXPECT_EQ(window.alert()->defaultButton()->text(), QStringLiteral("OK"));
    EXPECT_LT(window.alert()->palette().color(QPalette::Window).lightness(), 64);
    EXPECT_TRUE(window.alert()->autoFillBackground());
    EXPECT_GT(window.alert()->palette().color(QPalette::WindowText).lightness(), 200);
    QTest::keyClick(window.alert(), Qt::Key_Return);
    turn();
    EXPECT_FALSE(model.error);
    EXPECT_EQ(window.alert(), nullptr);

    model.importState = LibraryImportStatus::completed({});
    emit model.changed();
    turn();
    navigation.openBrowse(BrowseCategory::songs);
    turn();
    EXPECT_TRUE(model.importState.is<LibraryImportStatus::Idle>());
}

// At a larger text size the header's field grows around its text instead of cutting it, and its
// magnifying glass grows with the text.
TEST_F(SessionWindowTest, TheSearchFieldGrowsWithItsText) {
    SessionWindow& window = open();
    CatalogSearchField& field = window.searchField();
    EXPECT_EQ(field.height(), 32) << "at the default size";
    QWidget* glass = nullptr;
    for (auto* button : field.findChildren<QAbstractButton*>()) {
        if (button->accessibleName() == QStringLiteral("Search")) glass = button;
    }
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->size(), QSize(24, 28));
    QFont font = field.edit().font();
    font.setPixelSize(font.pixelSize() * 3);
    field.edit().setFont(font);
    turn();
    test::layOut(*host, {1380, 860});
    EXPECT_GE(field.edit().height(), field.edit().fontMetrics().height());
    EXPECT_GE(field.height(), field.edit().height());
    EXPECT_EQ(glass->size(), QSize(24 + 32, 28 + 32));
}

// The header's capsules and the sidebar toggle keep their sizes at the default text size; with
// three times larger text their symbols grow to 48 and each capsule grows as much around them.
TEST_F(SessionWindowTest, TheHeaderButtonsGrowWithTheText) {
    SessionWindow& window = open();
    HeaderRow& header = window.header();
    const struct {
        const char* name;
        SourceNavigationButton& button;
        int side;
    } cases[] = {
        {"back", header.back(), 32},         {"forward", header.forward(), 32},
        {"home", header.home(), 32},         {"sync", header.sync(), 28},
        {"settings", header.settings(), 28}, {"sidebar", window.categories().sidebarToggle(), 32},
    };
    test::layOut(*host, {1380, 860 + host->menuBar()->height()});
    for (const auto& row : cases) EXPECT_EQ(row.button.size(), QSize(row.side, row.side)) << row.name;
    QFont font = host->font();
    font.setPointSizeF(QApplication::font().pointSizeF() * 3);
    host->setFont(font);
    turn();
    test::layOut(*host, {1380, 860 + host->menuBar()->height()});
    for (const auto& row : cases) EXPECT_EQ(row.button.size(), QSize(row.side + 32, row.side + 32)) << row.name;
}

// The status line has a band of its own under the page and the sidebar, at the smallest window as
// at the default one: it never stands over the page's last row.
TEST_F(SessionWindowTest, TheStatusLineStandsUnderThePage) {
    SessionWindow& window = open();
    model.status = "Library updated: 138 songs · 9 albums · 4 artists · 4 playlists.";
    emit model.changed();
    turn();
    for (const QSize size : {QSize(1380, 860), QSize(960, 640)}) {
        host->resize(size.width(), size.height() + host->menuBar()->height());
        turn();
        const QRect line = test::geometryIn(window.statusLine(), window);
        EXPECT_GE(line.top(), test::geometryIn(window.pageArea(), window).bottom() + 1) << size.height();
        EXPECT_GE(line.top(), test::geometryIn(window.sidebarColumn(), window).bottom() + 1) << size.height();
        EXPECT_EQ(line.bottom(), window.height() - 1) << size.height();
        EXPECT_GE(line.height(), window.statusLine().fontMetrics().height() + 10) << size.height();
    }
}

TEST_F(SessionWindowTest, SyncOpensThePreferencesWhenTheImportIsOff) {
    std::vector<bool> opened;
    SessionWindow::Parts withSettings = parts();
    withSettings.openSettings = [&](bool musicPane) { opened.push_back(musicPane); };
    SessionWindow& window = open(std::move(withSettings));
    // Sync and Settings are 28-point squares beside the 32-point navigation buttons.
    EXPECT_EQ(window.header().sync().size(), QSize(28, 28));
    EXPECT_EQ(window.header().settings().size(), QSize(28, 28));
    EXPECT_EQ(window.header().back().size(), QSize(32, 32));
    QTest::mouseClick(&window.header().sync(), Qt::LeftButton);
    EXPECT_EQ(model.syncs, 1);
    model.imports = false;
    QTest::mouseClick(&window.header().sync(), Qt::LeftButton);
    QTest::mouseClick(&window.header().settings(), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<bool>{true, false}));
    model.syncing = true;
    emit model.changed();
    turn();
    EXPECT_FALSE(window.header().sync().isEnabled());
}

TEST_F(SessionWindowTest, RendersLightAndDarkWithTheDropDownOpen) {
    // The window keeps its own dark look whatever the desktop's scheme, its menu bar and its
    // alerts included.
    model.status = "Importing your library…";
    model.theme = AppBackground::aurora;
    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x24, 0x24, 0x27));
    dark.setColor(QPalette::WindowText, QColor(0xF4, 0xF4, 0xF5));
    dark.setColor(QPalette::Button, QColor(0x2E, 0x2E, 0x32));
    dark.setColor(QPalette::ButtonText, QColor(0xF4, 0xF4, 0xF5));
    dark.setColor(QPalette::Base, QColor(0x1A, 0x1A, 0x1C));
    dark.setColor(QPalette::Text, QColor(0xF4, 0xF4, 0xF5));
    for (const auto& [palette, name] : {std::pair{light, "light"}, std::pair{dark, "dark"}}) {
        QApplication::setPalette(palette);
        search.setQuery("");
        SessionWindow& window = open();
        type(QStringLiteral("ja"));
        turn(400ms);
        QTest::keyClick(&window.searchField().edit(), Qt::Key_Down);
        turn();
        const QImage image =
            test::render(*host, {1380, 860}, 1.0, QStringLiteral("window/window-%1").arg(QString::fromLatin1(name)));
        EXPECT_EQ(image.size(), QSize(1380, 860));
        EXPECT_TRUE(window.searchField().dropdown().isVisible()) << name;
        QTest::keyClick(&window.searchField().edit(), Qt::Key_Escape);
        turn();
        test::render(*host, {1380, 860}, 1.0, QStringLiteral("window/window-%1-closed").arg(QString::fromLatin1(name)));
        EXPECT_FALSE(window.searchField().dropdown().isVisible());
        // The window's text stays bright on its own dark backdrop in either scheme.
        EXPECT_LT(test::colorAt(image, test::geometryIn(window, *host).topLeft() + QPoint(700, 400)).lightness(), 60);
        // The menu bar, beyond its last title, is the window's backdrop, not a lighter strip.
        const QMenuBar& bar = *host->menuBar();
        const QColor strip = test::colorAt(image, QPoint(bar.width() - 20, bar.height() / 2));
        EXPECT_LE(std::abs(strip.lightness() - QColor(SessionBackground::base).lightness()), 4) << name;
    }
    QApplication::setPalette(light);
}

}  // namespace
}  // namespace session_window_test
}  // namespace lorvane::testing
