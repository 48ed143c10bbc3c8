// The sidebar's widgets wired to its models: tabs, load more, menus, the station rows, the rest
// timer, plain-text names, playlist drags and drops, and a virtual list whatever the queue's length.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <map>

#include "Lorvane/sidebar/SessionSidebar.h"
#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/views/NavigationTitles.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionAlertButton.h"
#include "Lorvane/views/SessionSheet.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "LorvaneCore/foundation/FixedOffsetTimeZone.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/navigation/PlaylistListDrag.h"
#include "TamselUI/TextStyle.h"
#include "sidebar/SidebarDoubles.h"
#include "support/WidgetRender.h"
#include "tracks/TrackDoubles.h"

namespace lorvane {
namespace session_sidebar_test {
namespace {

using Kind = SidebarItem::Kind;

// Holds everything the sidebar is wired to, so a test fills the models, calls show() and then
// reads the widgets or the recorded calls. The sidebar is declared last: members are destroyed in
// reverse order, so it goes first, while the models, the row models and the time zone it was
// handed by reference or address still exist.
struct Fixture {
    test::RecordedSidebarModels models;
    test::RecordedRowModels rows;
    FixedOffsetTimeZone zone{0};
    // Two sinks, one for each log the sidebar writes, so a test can tell which of them a drop was
    // reported to. A test that expects silence in one reads it beside the other.
    std::shared_ptr<RecordingLogSink> dragLog = std::make_shared<RecordingLogSink>();
    std::shared_ptr<RecordingLogSink> playlistLog = std::make_shared<RecordingLogSink>();
    std::unique_ptr<SessionSidebar> sidebar;

    // The sidebar is built here and not with the fixture, so whatever a test puts into the models
    // beforehand is what the first display shows. State changed after this call needs a model
    // signal, a setter or refresh() to be seen. The size is fixed because row positions and what
    // is in view depend on it, and the events are run so that geometry is settled before a test
    // reads it.
    void show() {
        sidebar = std::make_unique<SessionSidebar>(
            SessionSidebar::Parts{.models = models, .rows = rows, .artwork = nullptr, .timeZone = &zone,
                                  .dragLog = Log("DragDrop", dragLog),
                                  .playlistLog = Log("PlaylistDragDrop", playlistLog)});
        sidebar->resize(320, 700);
        sidebar->show();
        QCoreApplication::processEvents();
    }
    SidebarListView& list() { return sidebar->list(); }
    // Gives the index that menuFor, itemRect, play and dropOn take. The answer is -1 when no item
    // has the kind, which tests use as proof of absence, as for "Load more" once everything is
    // shown. Tests reach neighbours by adding to it, which holds while rows of one kind lie next
    // to each other.
    int first(Kind kind) {
        const auto& items = list().items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == kind) return int(i);
        }
        return -1;
    }
    // A separator becomes "-" instead of being skipped, so a position in the expected list is also
    // the index in menu.actions(). In a queue row's menu "Add to playlist" is text 5 and action 5,
    // with the separator counted as 3.
    std::vector<QString> actionTexts(QMenu& menu) {
        std::vector<QString> texts;
        for (QAction* action : menu.actions()) texts.push_back(action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

// The new-playlist button is 48 by 32 at the default text size; its "+" grows with the text and
// the button as much around it.
TEST(SessionSidebar, TheNewPlaylistButtonGrowsWithItsSymbol) {
    Fixture f;
    f.show();
    SessionButton& button = f.sidebar->newPlaylistButton();
    EXPECT_EQ(button.size(), QSize(48, 32));
    QFont font = button.font();
    // QFont::pixelSize() is -1 for a font set in points, so this step relies on the button's font
    // being set in pixels.
    font.setPixelSize(font.pixelSize() * 3);
    button.setFont(font);
    QCoreApplication::processEvents();
    // Both sides gain the same 32, which is what a 16 pixel symbol gains in growing to 48. The
    // room around it stays as it was: the result is 80 by 64, where scaling the whole button by
    // three would give 144 by 96.
    EXPECT_EQ(button.size(), QSize(48 + 32, 32 + 32));
}

// In a sidebar too short for everything the list, which scrolls, gives up its height: the tabs,
// the header and the filter field keep theirs.
TEST(SessionSidebar, AShortSidebarShortensTheListNotTheFieldAbove) {
    Fixture f;
    f.show();
    SessionField& field = f.sidebar->filterField();
    const int tall = field.height();
    // The header row is as tall as the taller of its two parts, the heading or the button beside
    // it, so the height computed next holds whichever of them wins.
    const int header = std::max(f.sidebar->heading().sizeHint().height(), f.sidebar->newPlaylistButton().height());
    // Adds up what must keep its height, the tabs, the header, the field and three gaps of 16, and
    // leaves 10 pixels over. That is all the list can get unless something else shrinks.
    f.sidebar->resize(320, f.sidebar->tabs().height() + header + tall + 3 * 16 + 10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field.isVisible());
    EXPECT_EQ(field.height(), tall);
    // Falling below its own minimum hint shows the sidebar really was too short. Without this the
    // unchanged field height above could simply mean there was room for everything.
    EXPECT_LT(f.list().height(), f.list().minimumSizeHint().height());
}

// A click on a tab goes to the models, which record "section ..." and change the section; the
// heading, the filter field and the new-playlist button then follow. Events are run between the
// click and the checks so the widgets have caught up.
TEST(SessionSidebar, TabsChooseTheListAndOnlyChangeOnADifferentTab) {
    Fixture f;
    f.show();
    const auto& buttons = f.sidebar->tabs().buttons();
    ASSERT_EQ(buttons.size(), 6u);
    std::vector<QString> names;
    for (SidebarTabButton* button : buttons) names.push_back(button->objectName());
    // The order is fixed here because the rest of the test addresses tabs by index: 0 is
    // playlists, 2 history, 3 liked and 4 resting.
    EXPECT_EQ(names, (std::vector<QString>{"sidebar.playlists", "sidebar.queue", "sidebar.history", "sidebar.liked",
                                           "sidebar.resting", "sidebar.disliked"}));
    // The pointer shows a tab's name.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), buttons[4]->mapToGlobal(QPoint(4, 4)));
    // The help event is sent straight to the button, so the test needs neither a real pointer nor
    // the hover delay. The tool tip is shared by the whole application, which is why it is hidden
    // again after its text is read.
    QApplication::sendEvent(buttons[4], &help);
    EXPECT_EQ(QToolTip::text(), "Resting");
    QToolTip::hideText();
    // The fixture starts on the playlists, so this clicks the tab that is already chosen. The log
    // has to stay empty for the exact comparison after the next click to hold as well.
    buttons[0]->click();
    EXPECT_TRUE(f.models.log.empty()) << "the chosen tab changes nothing";
    buttons[2]->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.models.log, std::vector<std::string>{"section history"});
    EXPECT_EQ(f.sidebar->heading().title(), "History");
    EXPECT_FALSE(f.sidebar->filterField().isVisible());
    EXPECT_FALSE(f.sidebar->newPlaylistButton().isVisible());
    // Counting the chosen tabs catches the earlier tab staying chosen beside the new one, which
    // looking at the history tab alone would miss.
    int selected = 0;
    for (SidebarTabButton* button : buttons) selected += button->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(buttons[2]->isSelected());
    // The chosen tab's symbol takes the colour of the theme's palette for that widget, while an
    // unchosen one has a fixed grey.
    EXPECT_EQ(buttons[2]->symbolColor(), SessionTheme::paletteOf(buttons[2]).color());
    EXPECT_EQ(buttons[3]->symbolColor(), QColor(0xB8, 0xBD, 0xC7));
    // A reader hears each tab's name once, and the chosen one as chosen.
    for (SidebarTabButton* button : buttons) {
        // Qt keeps the interface it returns for an object and owns it, so it is not deleted here.
        // The chosen state is read from the description, which keeps the name the same whether or
        // not the tab is chosen.
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(button);
        EXPECT_EQ(read->text(QAccessible::Name), button->accessibleName());
        EXPECT_EQ(read->text(QAccessible::Description), button == buttons[2] ? "Selected" : "")
            << button->accessibleName().toStdString();
    }
}

// There are two limits: one for imported playlists, one shared by the activity tabs. Both grow by
// 50 with "Load more". Leaving a tab puts the activity limit back to 50 and clears the selection,
// but the imported limit survives the trip to another tab and back.
TEST(SessionSidebar, LoadMoreRaisesTheLimitAndATabChangeResetsOnlyTheActivityLimit) {
    Fixture f;
    for (int i = 0; i < 120; ++i) {
        f.models.user.libraryResources.push_back(MusicResource{
            .id = ResourceID{"p" + std::to_string(i), ResourceKind::playlist, ResourceOrigin::library},
            .title = "List " + std::to_string(i)});
    }
    const auto songs = test::songs(120);
    for (const Track& song : songs) f.models.user.preferences.push_back(test::preference(song, TrackAffinity::liked));
    f.show();
    // The list's signal is emitted directly, so no button has to be found or scrolled to. Two
    // requests bring the limit to 150, past the 120 imported playlists, so the "Load more" row
    // must be gone.
    emit f.list().loadMoreRequested();
    emit f.list().loadMoreRequested();
    EXPECT_EQ(f.sidebar->importedLimit(), 150u);
    EXPECT_EQ(f.first(Kind::loadMore), -1);
    f.models.setSection(SidebarSection::liked);
    QCoreApplication::processEvents();
    emit f.list().loadMoreRequested();
    // One request raises the activity limit from 50 to 100, still short of the 120 liked songs,
    // and the imported limit plays no part in it.
    EXPECT_EQ(f.sidebar->activityLimit(), 100u);
    // A selection is set on purpose before leaving the tab, so that its absence at the end shows
    // the change cleared it and not that there was none.
    f.list().setSelection(SidebarActivitySelection::preference(SidebarSection::liked, songs[0].id));
    f.models.setSection(SidebarSection::playlists);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.sidebar->activityLimit(), 50u);
    EXPECT_EQ(f.sidebar->importedLimit(), 150u);
    EXPECT_FALSE(f.list().selection());
}

// Menus are built for both upcoming rows, then triggered later, after the queue has changed under
// one of them. What the menu offers comes from the queue when it was built; what an action does
// depends on the queue when it runs.
TEST(SessionSidebar, QueueRowMenusOfferTheMovesThatExistAndRunThemOnTheLiveQueue) {
    Fixture f;
    for (const Track& track : test::songs(3)) f.models.queueState.entries.push_back({UUID::random(), track});
    // Entry 0 is playing, so the rows of Up next are entries 1 and 2. The first track row is
    // therefore entry 1, which cannot go up, and the row after it is entry 2, which cannot go
    // down.
    f.models.queueState.currentEntryID = f.models.queueState.entries[0].id;
    f.models.tab = SidebarSection::queue;
    f.show();
    const int row = f.first(Kind::track);
    ASSERT_GE(row, 0);
    // The caller owns the menu it gets, so it is kept in a unique_ptr and can outlive changes to
    // the list.
    std::unique_ptr<QMenu> firstMenu(f.list().menuFor(row));
    std::unique_ptr<QMenu> secondMenu(f.list().menuFor(row + 1));
    EXPECT_EQ(f.actionTexts(*firstMenu),
              (std::vector<QString>{"Move up", "Move down", "Remove from queue", "-", "Add to queue", "Add to playlist",
                                    "-", "Like", "Rest for 90 days", "Dislike"}));
    EXPECT_FALSE(firstMenu->actions()[0]->isEnabled());
    EXPECT_TRUE(firstMenu->actions()[1]->isEnabled());
    EXPECT_TRUE(secondMenu->actions()[0]->isEnabled());
    EXPECT_FALSE(secondMenu->actions()[1]->isEnabled());
    EXPECT_FALSE(firstMenu->actions()[5]->isEnabled()) << "no local playlist: \"Add to playlist\" is disabled";
    // This is the second entry of the queue but the first row of Up next, so it belongs to
    // firstMenu. Moving it down puts it past entry 2, the last one, and a move behind the last
    // entry is recorded as "end" instead of as the entry to go before.
    const UUID second = f.models.queueState.entries[1].id;
    firstMenu->actions()[1]->trigger();
    EXPECT_EQ(f.models.log.back(), "moveEntry " + second.uuidString() + " end");
    // The entry was played meanwhile: the move finds it no longer upcoming and does nothing.
    f.models.log.clear();
    // The current entry changes without a signal, so the menu already built still shows its action
    // as enabled. The empty log shows that the action asks the queue again when triggered instead
    // of relying on what was true when the menu opened.
    f.models.queueState.currentEntryID = second;
    secondMenu->actions()[0]->trigger();
    EXPECT_TRUE(f.models.log.empty());
}

// The listed station songs are the ones still to come, so the first is one step away from what is
// playing. Row 0 is reached with "skip 1" and row 2 with "skip 3"; using the row number itself
// would stop one song short.
TEST(SessionSidebar, StationRowNStepsNPlusOneTimes) {
    Fixture f;
    f.models.tab = SidebarSection::queue;
    f.models.station = MusicResource{.id = ResourceID{"ra.1", ResourceKind::station, ResourceOrigin::catalog},
                                     .title = "Start Again Station"};
    f.models.stationSongs = test::songs(3);
    f.show();
    EXPECT_TRUE(f.sidebar->heading().isEndless());
    const int row = f.first(Kind::track);
    f.list().play(row);
    f.list().play(row + 2);
    EXPECT_EQ(f.models.log, (std::vector<std::string>{"skip 1", "skip 3"}));
}

// Three inputs meet the same row: a click, which selects it, Space while playback is being
// prepared, and Return once it is not. Only the last may play, and the log is compared whole, so
// an earlier play would show up as an extra line.
TEST(SessionSidebar, ReturnPlaysTheSelectedRowOnlyWhilePlayingIsPossible) {
    Fixture f;
    const auto songs = test::songs(2);
    f.models.user.history = {ListeningSession{.id = UUID::random(), .track = songs[0], .startedAt = f.models.clock,
                                              .endedAt = std::nullopt, .listenedSeconds = 0}};
    f.models.tab = SidebarSection::history;
    f.show();
    const int row = f.first(Kind::track);
    f.list().activate(row);
    EXPECT_EQ(f.list().selection(), f.list().items()[std::size_t(row)].selection);
    EXPECT_TRUE(f.models.log.empty()) << "a click selects and plays nothing";
    f.rows.preparing = true;
    // Key events are sent straight to the list, so the window need not be active and the list need
    // not hold the focus for this test.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(&f.list(), &space);
    EXPECT_TRUE(f.models.log.empty());
    f.rows.preparing = false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&f.list(), &enter);
    // A history row plays its track by the track's id. Rows of the queue play by entry id instead,
    // since the same track may be queued twice.
    EXPECT_EQ(f.models.log, std::vector<std::string>{"playTrack s0"});
}

// The playlists are one Tab stop: Tab into the list stops at the first playlist (Shift+Tab at the
// last), the arrows, Home and End move from row to row and never leave, the next Tab leaves from
// any row and Tab back in returns to the row it left; Return opens the row; the row with the keys
// is the one a reader hears as focused.
TEST(SessionSidebar, ThePlaylistsAreOneTabStopWalkedByTheArrows) {
    Fixture f;
    f.models.user.playlists = {test::playlist("A"), test::playlist("B"), test::playlist("C")};
    f.show();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks below mean nothing before this wait succeeds.
    f.sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.sidebar.get()));
    // Reports three states: "elsewhere" when another widget or none has the focus, the name of the
    // row marked focused, or "no row" when the list has the focus but no row in view is marked.
    // Only rows in view are asked, so a focused row scrolled out of sight also counts as "no row".
    auto focus = [&]() -> std::string {
        if (QApplication::focusWidget() != &f.list()) return "elsewhere";
        for (const int index : f.list().itemsInView()) {
            const std::optional<PaintedItem> item = f.list().paintedItem(index);
            if (item && item->focused) return item->name.toStdString();
        }
        return "no row";
    };
    EXPECT_TRUE(f.list().property(ownsArrowKeysProperty).toBool()) << "the arrows are the list's, not Tab's";
    f.list().setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focus(), "A");
    QTest::keyClick(&f.list(), Qt::Key_Down);
    EXPECT_EQ(focus(), "B");
    QTest::keyClick(&f.list(), Qt::Key_Down);
    EXPECT_EQ(focus(), "C") << "the last row keeps the keys";
    QTest::keyClick(&f.list(), Qt::Key_Down);
    EXPECT_EQ(focus(), "C") << "the last row keeps the keys";
    QTest::keyClick(&f.list(), Qt::Key_Home);
    EXPECT_EQ(focus(), "A");
    QTest::keyClick(&f.list(), Qt::Key_Up);
    EXPECT_EQ(focus(), "A") << "the first row keeps the keys";
    QTest::keyClick(&f.list(), Qt::Key_End);
    EXPECT_EQ(focus(), "C");
    // In this one-column list Left steps back as Up does, so from C it reaches B, the middle row
    // the following steps need.
    QTest::keyClick(&f.list(), Qt::Key_Left);
    EXPECT_EQ(focus(), "B");
    QTest::keyClick(&f.list(), Qt::Key_Return);
    // The whole log is one line, which also shows that walking with the arrows opened nothing on
    // the way.
    EXPECT_EQ(f.models.log, std::vector<std::string>{"openPlaylist " + f.models.user.playlists[1].id.uuidString()});
    QTest::keyClick(&f.list(), Qt::Key_Tab);
    EXPECT_EQ(focus(), "elsewhere") << "one Tab leaves from a middle row";
    // Coming in backwards would choose the last row if there were nothing to return to. Landing on
    // B shows the remembered row wins over the direction.
    f.list().setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(focus(), "B") << "back in on the row it left";
    QTest::keyClick(&f.list(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focus(), "elsewhere");
    // Forgetting the remembered row is what makes the direction count again: the same backward
    // entry now goes to C.
    f.list().setFocusedPlaylist(std::nullopt);
    f.list().setFocus(Qt::BacktabFocusReason);
    EXPECT_EQ(focus(), "C") << "Shift+Tab into a list with no row of the keys comes to its last";
}

// Down through more playlists than a short sidebar shows, and Up back: the row with the keys always
// lies whole in the list's view, its last pixel too.
TEST(SessionSidebar, TheRowWithTheKeysShowsWhole) {
    Fixture f;
    for (int i = 0; i < 12; ++i) f.models.user.playlists.push_back(test::playlist(std::to_string(i)));
    f.show();
    // Twelve rows of 48 need 576 pixels, more than the whole sidebar has at this height, so the
    // list has to scroll to follow the keys.
    f.sidebar->resize(320, 360);
    f.sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.sidebar.get()));
    f.list().setFocus(Qt::TabFocusReason);
    auto focusedRow = [&] {
        for (const int index : f.list().itemsInView()) {
            const std::optional<PaintedItem> item = f.list().paintedItem(index);
            if (item && item->focused) return index;
        }
        return -1;
    };
    // The keys start on row 0 of 12, so eleven steps Down reach the last row and the twelfth
    // presses against the end. The way Up does the same at the top, which covers the scroll
    // position at both edges.
    for (const auto key : {Qt::Key_Down, Qt::Key_Up}) {
        for (int step = 0; step < 12; ++step) {
            QTest::keyClick(&f.list(), key);
            const int row = focusedRow();
            ASSERT_GE(row, 0) << "step " << step;
            // QRect::contains includes the edges, so a row that misses the view by a single pixel
            // fails. The message gives the row's edges and the view's height to show by how much.
            EXPECT_TRUE(f.list().viewport()->rect().contains(f.list().itemRect(row)))
                << "step " << step << ": row " << row << " at " << f.list().itemRect(row).top() << ".."
                << f.list().itemRect(row).bottom() << " in a view " << f.list().viewport()->height() << " high";
        }
    }
    // If every row fitted without scrolling, the checks above would pass without testing anything.
    ASSERT_GT(f.list().verticalScrollBar()->maximum(), 0) << "the list must be longer than its view";
}

// The activity tabs are walked as the playlists are: one Tab stop, Tab into a list stops at its
// first song (Shift+Tab at its last stop), the arrows, Home, End and the page keys move inside it
// and the next Tab leaves, however long the list; the song with the keys is the one a reader hears
// as focused, and Return selects and plays it. Walking selects nothing.
TEST(SessionSidebar, AnActivityListIsOneTabStopWalkedByTheArrows) {
    // The same walk runs over all five activity tabs, with a new fixture for each so that no
    // selection, focus or log carries over.
    for (const SidebarSection tab : {SidebarSection::queue, SidebarSection::history, SidebarSection::liked,
                                     SidebarSection::disliked, SidebarSection::resting}) {
        SCOPED_TRACE(rawValue(tab));
        Fixture f;
        const auto songs = test::songs(4);
        std::vector<QueueEntry> entries;
        for (const Track& song : songs) entries.push_back({UUID::random(), song});
        f.models.queueState.entries = entries;
        // Entry 0 is current and so is not in Up next, which leaves songs 1 to 3. The loop below
        // starts at 1 for the same reason: history and preferences get those three too, and one
        // set of expected names fits every tab.
        f.models.queueState.currentEntryID = entries[0].id;
        for (std::size_t i = 1; i < songs.size(); ++i) {
            f.models.user.history.push_back(ListeningSession{.id = UUID::random(), .track = songs[i],
                                                             .startedAt = f.models.clock, .endedAt = std::nullopt,
                                                             .listenedSeconds = 0});
            // Each tab needs songs that qualify for it: the disliked tab gets disliked ones, the
            // others liked ones. The rest lasts until 86400 seconds, one day, after the fixture's
            // clock, so the same preferences also fill the resting tab.
            const TrackAffinity affinity = tab == SidebarSection::disliked ? TrackAffinity::disliked : TrackAffinity::liked;
            f.models.user.preferences.push_back(
                test::preference(songs[i], affinity, Date(f.models.clock.timeIntervalSince1970() + 86400)));
        }
        f.models.tab = tab;
        f.show();
        f.sidebar->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.sidebar.get()));
        auto focus = [&]() -> std::string {
            if (QApplication::focusWidget() != &f.list()) return "elsewhere";
            for (const int index : f.list().itemsInView()) {
                const std::optional<PaintedItem> item = f.list().paintedItem(index);
                if (item && item->focused) return item->name.toStdString();
            }
            return "no row";
        };
        // The tab strip's last button, then Tab: the list, on its first song.
        f.sidebar->tabs().buttons().back()->setFocus(Qt::TabFocusReason);
        // The key goes to the widget that has the focus, here the last tab button, because Tab
        // moves on from the widget that receives it. This tests the real order from the tab strip
        // into the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focus(), "Song 1");
        QTest::keyClick(&f.list(), Qt::Key_Down);
        EXPECT_EQ(focus(), "Song 2");
        QTest::keyClick(&f.list(), Qt::Key_End);
        EXPECT_EQ(focus(), "Song 3");
        QTest::keyClick(&f.list(), Qt::Key_Down);
        EXPECT_EQ(focus(), "Song 3") << "the last song keeps the keys";
        // A page is longer than these three songs, so Page Up and Page Down stop at the first and
        // the last instead of running past them.
        QTest::keyClick(&f.list(), Qt::Key_PageUp);
        EXPECT_EQ(focus(), "Song 1");
        QTest::keyClick(&f.list(), Qt::Key_PageDown);
        EXPECT_EQ(focus(), "Song 3");
        QTest::keyClick(&f.list(), Qt::Key_Home);
        EXPECT_EQ(focus(), "Song 1");
        QTest::keyClick(&f.list(), Qt::Key_Down);
        QTest::keyClick(&f.list(), Qt::Key_Tab);
        EXPECT_EQ(focus(), "elsewhere") << "one Tab leaves from a middle song";
        f.list().setFocus(Qt::TabFocusReason);
        EXPECT_EQ(focus(), "Song 2") << "back in on the song it left";
        // Right steps forward as Down does, so this goes from Song 2 to Song 3 and the Up after it
        // comes back to Song 2.
        QTest::keyClick(&f.list(), Qt::Key_Right);
        QTest::keyClick(&f.list(), Qt::Key_Up);
        EXPECT_EQ(focus(), "Song 2");
        EXPECT_FALSE(f.list().selection()) << "walking selects nothing";
        EXPECT_TRUE(f.models.log.empty());
        QTest::keyClick(&f.list(), Qt::Key_Return);
        // Return selects before it plays: the selection must be that of the very item holding the
        // keys. The check before the key showed that there was no selection until then.
        EXPECT_EQ(f.list().selection(), SidebarActivitySelection(f.list().items()[std::size_t(*f.list().focusedStop())].selection.value()));
        ASSERT_EQ(f.models.log.size(), 1u);
        // Song 2 is entries[2] in the queue and track s2 elsewhere. The queue names the entry, so
        // that a track queued more than once plays from the right place; the other tabs name the
        // track.
        EXPECT_EQ(f.models.log[0], tab == SidebarSection::queue ? "playEntry " + entries[2].id.uuidString() : "playTrack s2");
        QTest::keyClick(&f.list(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), "elsewhere") << "Shift+Tab leaves the list from any song";
    }
}

// A long Up next is one Tab stop too: from the tab strip one Tab enters it and the next leaves it,
// with 135 songs queued as with four; End reaches its last song without walking the rest.
TEST(SessionSidebar, ALongUpNextIsLeftWithOneTab) {
    Fixture f;
    std::vector<QueueEntry> entries;
    // 136 songs with the first one playing leave 135 in Up next, entries 1 to 135, far more than
    // the view can hold.
    for (const Track& song : test::songs(136)) entries.push_back({UUID::random(), song});
    f.models.queueState.entries = entries;
    f.models.queueState.currentEntryID = entries[0].id;
    f.models.tab = SidebarSection::queue;
    f.show();
    f.sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.sidebar.get()));
    f.sidebar->tabs().buttons().back()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &f.list());
    // The keys are compared by queue entry and not by painted name, so the check does not depend
    // on the row being in view.
    EXPECT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[1].id));
    QTest::keyClick(&f.list(), Qt::Key_End);
    EXPECT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[135].id));
    QTest::keyClick(&f.list(), Qt::Key_PageUp);
    // How far a page goes depends on the height of the view, so the test asks only that the keys
    // have left the last song.
    EXPECT_NE(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[135].id));
    QTest::keyClick(&f.list(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &f.list());
    // Tab went on to whatever follows the list. Going back from there must enter the list in one
    // step, and the next step back must reach the tab strip, so the list is a single stop in both
    // directions.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &f.list());
    QTest::keyClick(&f.list(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f.sidebar->tabs().buttons().back());
}

// Up next with the keys, scrolled away from the song that holds them (the wheel), stays where the
// user left it when the window is activated again; a reader still hears the song with the keys.
TEST(SessionSidebar, UpNextStaysWhereItWasWhenTheWindowComesBack) {
    Fixture f;
    std::vector<QueueEntry> entries;
    for (const Track& song : test::songs(136)) entries.push_back({UUID::random(), song});
    f.models.queueState.entries = entries;
    f.models.queueState.currentEntryID = entries[0].id;
    f.models.tab = SidebarSection::queue;
    f.show();
    f.sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.sidebar.get()));
    f.sidebar->tabs().buttons().back()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &f.list());
    ASSERT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[1].id));
    QScrollBar& bar = *f.list().verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    // Setting the bar directly scrolls as the wheel does, without moving the keys. They stay on
    // entry 1 at the top while the view shows the end of the queue.
    bar.setValue(bar.maximum());
    const int scrolled = bar.value();

    // Taking the active window away makes the list lose the focus, and giving it back returns the
    // focus because of the window and not because of a key. That kind of return must not scroll to
    // the row with the keys, as entering with Tab would.
    QApplication::setActiveWindow(nullptr);
    EXPECT_FALSE(f.list().hasFocus());
    QApplication::setActiveWindow(f.sidebar.get());
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), &f.list());
    EXPECT_EQ(bar.value(), scrolled) << "the list scrolled back to the song with the keys";
    EXPECT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[1].id));
}

// A song with the keys that leaves Up next (played, so now the current song) hands them to the
// song after it, the last song to the one before it: the keys stay where the user was.
TEST(SessionSidebar, ASongThatLeavesUpNextHandsTheKeysToItsNeighbour) {
    Fixture f;
    std::vector<QueueEntry> entries;
    for (const Track& song : test::songs(5)) entries.push_back({UUID::random(), song});
    f.models.queueState.entries = entries;
    f.models.queueState.currentEntryID = entries[0].id;
    f.models.tab = SidebarSection::queue;
    f.show();
    f.list().setFocus(Qt::TabFocusReason);
    // Up next holds entries 1 to 4. Focus enters on entry 1, and this step puts the keys on entry
    // 2, with neighbours on both sides.
    QTest::keyClick(&f.list(), Qt::Key_Down);
    ASSERT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[2].id));
    // Entry 2 becomes the current song, so Up next shrinks to entries 3 and 4 and the keys go
    // forward to 3. The state is changed before the signal because the sidebar reads the models in
    // answer to it.
    f.models.queueState.currentEntryID = entries[2].id;
    emit f.models.queueChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[3].id));
    QTest::keyClick(&f.list(), Qt::Key_Down);
    // The keys are now on entry 4, the last. Removing it leaves nothing after it, so they have to
    // fall back to entry 3.
    f.models.queueState.entries.pop_back();
    emit f.models.queueChanged();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.list().focusedActivity(), SidebarActivitySelection::queue(entries[3].id));
}

// A long history's "Load more" is the list's last stop: Shift+Tab into the list lands on it, and
// Return shows 50 more with the keys on the first of them.
TEST(SessionSidebar, LoadMoreIsTheLastStopAndReturnOnItGoesOnToTheSongsItBrings) {
    Fixture f;
    // 60 sessions exceed the first 50 shown, so the list ends in a "Load more" row with 10 songs
    // behind it.
    for (const Track& song : test::songs(60)) {
        f.models.user.history.push_back(ListeningSession{.id = UUID::random(), .track = song,
                                                         .startedAt = f.models.clock, .endedAt = std::nullopt,
                                                         .listenedSeconds = 0});
    }
    f.models.tab = SidebarSection::history;
    f.show();
    f.sidebar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.sidebar.get()));
    f.list().setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(f.list().focusesLoadMore());
    // The button is the last row and must be scrolled into view for the picture to show how its
    // focus looks.
    f.list().verticalScrollBar()->setValue(f.list().verticalScrollBar()->maximum());
    QImage shown(f.sidebar->size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(QColor(0x0B, 0x0B, 0x0D));
    // Without DrawWindowBackground the sidebar paints no ground of its own, so the colour filled
    // in above is the background of the picture. The picture is for looking at; the test compares
    // nothing in it.
    f.sidebar->render(&shown, {}, {}, QWidget::DrawChildren);
    shown.save(test::renderFolder() + QStringLiteral("/sidebar/history-load-more-focused.png"));
    const std::optional<PaintedItem> button = f.list().paintedItem(f.first(Kind::loadMore));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->focused);
    // Space presses the button when it holds the keys. The limit goes from 50 to 100, which covers
    // all 60 sessions, so the row that held the keys disappears and they need a new place.
    QTest::keyClick(&f.list(), Qt::Key_Space);
    EXPECT_EQ(f.sidebar->activityLimit(), 100u);
    EXPECT_EQ(f.first(Kind::loadMore), -1);
    ASSERT_TRUE(f.list().focusedStop());
    const std::optional<PaintedItem> next = f.list().paintedItem(*f.list().focusedStop());
    ASSERT_TRUE(next);
    // Names count from 0, so the first 50 rows were Song 0 to Song 49 and the first one brought in
    // is Song 50. Landing there lets the user go on from where the list used to end.
    EXPECT_EQ(next->name, "Song 50");
    EXPECT_TRUE(next->focused);
    EXPECT_TRUE(f.models.log.empty()) << "Space on the button plays nothing";
}

// The sidebar sets one timer, for the rest that ends first, and works out both the list and the
// next wait again at each refresh. The test moves the models' clock by hand, so nothing here waits
// for real time.
TEST(SessionSidebar, RestingListIsDerivedAgainWhenTheEarliestRestEnds) {
    Fixture f;
    const auto songs = test::songs(2);
    f.models.user.preferences = {test::preference(songs[0], TrackAffinity::neutral, f.models.clock.addingTimeInterval(90)),
                                 test::preference(songs[1], TrackAffinity::neutral, f.models.clock.addingTimeInterval(600))};
    f.models.tab = SidebarSection::resting;
    f.show();
    EXPECT_EQ(f.sidebar->heading().countText(), "2");
    ASSERT_TRUE(f.sidebar->restTimerInterval());
    // The wait is the 90 seconds to the first end in milliseconds, plus 1. The extra millisecond
    // puts the refresh just after the end, where the rest no longer counts, instead of exactly on
    // it.
    EXPECT_EQ(*f.sidebar->restTimerInterval(), 90'001);
    // The moment comes: the timer's refresh drops the ended rest and waits for the next one.
    f.models.clock = f.models.clock.addingTimeInterval(91);
    // Calls directly what the timer would call. At 91 seconds the first rest is over and the
    // second has 600 - 91 = 509 seconds left, so the new wait is 509'000 + 1.
    f.sidebar->refresh();
    EXPECT_EQ(f.sidebar->heading().countText(), "1");
    EXPECT_EQ(*f.sidebar->restTimerInterval(), 509'001);
}

// The name holds both markup and an ampersand, which Qt treats in different ways: labels may read
// the markup as rich text, and menus take "&" as the mark of a shortcut letter.
TEST(SessionSidebar, PlaylistNamesShowAsWrittenInMenusAndTheDeleteAlert) {
    Fixture f;
    const std::string name = "<b>B</b> & Co";
    f.models.user.playlists = {test::playlist(name), test::playlist("Other")};
    // The row menus take their playlists from the row models, so the list is set there as well as
    // in the user's data. Without a local playlist "Add to playlist" is disabled, as the queue
    // menu test shows.
    f.rows.playlists = f.models.user.playlists;
    f.models.user.preferences = {test::preference(test::song("s1", "S1"), TrackAffinity::liked)};
    f.models.tab = SidebarSection::liked;
    f.show();
    std::unique_ptr<QMenu> menu(f.list().menuFor(f.first(Kind::track)));
    QMenu* add = menu->actions()[1]->menu();
    ASSERT_NE(add, nullptr);
    // A menu draws "&&" as one "&", so doubling it is what makes the name appear as written. The
    // angle brackets go through unchanged, since a menu's text is not read as markup.
    EXPECT_EQ(add->actions()[0]->text(), "<b>B</b> && Co");
    f.sidebar->confirmDelete(f.models.user.playlists[0]);
    ASSERT_NE(f.sidebar->deleteConfirmation(), nullptr);
    // The alert carries the name as its window title, where it stays exactly as written and needs
    // no doubling. The question itself does not include the name.
    EXPECT_EQ(f.sidebar->deleteConfirmation()->windowTitle(), QString::fromStdString(name));
    EXPECT_EQ(f.sidebar->deleteConfirmation()->text(), "Delete local playlist?");
    f.sidebar->deleteConfirmation()->close();
}

// A step is recorded as the playlist moved and the one it should go before, or "end". Deleting
// takes two steps: the menu action opens the alert, and the alert's button does the deleting.
TEST(SessionSidebar, PlaylistRowMenuStepsAndDeletes) {
    Fixture f;
    f.models.user.playlists = {test::playlist("A"), test::playlist("B"), test::playlist("C")};
    f.show();
    const auto& p = f.models.user.playlists;
    const int a = f.first(Kind::localPlaylist);
    std::unique_ptr<QMenu> menuA(f.list().menuFor(a));
    std::unique_ptr<QMenu> menuC(f.list().menuFor(a + 2));
    EXPECT_EQ(f.actionTexts(*menuA), (std::vector<QString>{"Move up", "Move down", "-", "Rename", "Delete"}));
    EXPECT_FALSE(menuA->actions()[0]->isEnabled());
    EXPECT_FALSE(menuC->actions()[1]->isEnabled());
    menuA->actions()[1]->trigger();
    menuC->actions()[0]->trigger();
    // With the order A, B, C, moving A down means placing it before C, and moving C up means
    // placing it before B. The recording models leave the order alone, so both steps are worked
    // out from the same list.
    EXPECT_EQ(f.models.log, (std::vector<std::string>{"movePlaylist " + p[0].id.uuidString() + " " + p[2].id.uuidString(),
                                                      "movePlaylist " + p[2].id.uuidString() + " " + p[1].id.uuidString()}));
    f.models.log.clear();
    menuA->actions()[4]->trigger();
    ASSERT_NE(f.sidebar->deleteConfirmation(), nullptr);
    QMessageBox* box = f.sidebar->deleteConfirmation();
    QAbstractButton* remove = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        // The button is found by its role, so this test does not depend on its wording.
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) remove = button;
    }
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(f.models.log, std::vector<std::string>{"delete " + p[0].id.uuidString()});
}

// The delete alert is dark as the window's sheets are, and Return or Escape there keep the
// playlist: only "Delete" chosen deletes.
TEST(SessionSidebar, TheDeleteAlertIsDarkAsTheSheetsAndReturnKeepsThePlaylist) {
    Fixture f;
    f.models.user.playlists = {test::playlist("A"), test::playlist("B")};
    f.show();
    // Both keys run on one sidebar, so the second round also shows that the alert can be opened
    // again after it was dismissed.
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        f.sidebar->confirmDelete(f.models.user.playlists[0]);
        // QPointer turns null when the box is destroyed, so the check after the key works whether
        // closing the alert deletes it or only hides it.
        QPointer<QMessageBox> box = f.sidebar->deleteConfirmation();
        ASSERT_NE(box, nullptr);
        // The sheets' ground: in the window's own colour, with no window manager's frame, it read
        // as loose words over the page.
        EXPECT_EQ(box->palette().color(QPalette::Window), SessionSheet::ground());
        EXPECT_LT(box->palette().color(QPalette::Window).lightness(), 128) << "dark as the window";
        EXPECT_TRUE(box->autoFillBackground());
        ASSERT_NE(box->defaultButton(), nullptr);
        // Return presses the default button, so giving that place to the one that rejects is what
        // makes Return keep the playlist.
        EXPECT_EQ(box->buttonRole(box->defaultButton()), QMessageBox::RejectRole);
        // Drawn as the sheets are: no platform icon, the buttons in the action style without an
        // icon, "Delete" in the destructive red, the message in lines long enough to read.
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        // Collects the colours by button text and compares the whole map afterwards, so a missing
        // or additional button fails the test as well as a wrong colour.
        std::map<QString, QColor> foregrounds;
        for (QAbstractButton* button : box->buttons()) {
            EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
            const auto* drawn = qobject_cast<SessionAlertButton*>(button);
            ASSERT_NE(drawn, nullptr) << button->text().toStdString();
            foregrounds[button->text()] = drawn->foreground();
        }
        EXPECT_EQ(foregrounds, (std::map<QString, QColor>{{"Cancel", SessionColors::opaque(SessionColors::brightText)},
                                                         {"Delete", SessionColors::opaque(SessionColors::destructiveText)}}));
        // QMessageBox does not offer its labels through its interface, so they are found by the
        // object names Qt gives them. If Qt renamed them, the null checks would stop the test here
        // before the labels are used.
        const auto* message = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_NE(message, nullptr);
        EXPECT_LT(message->height(), 4 * message->fontMetrics().lineSpacing()) << "at most three lines";
        // Its question set as a sheet's title.
        const auto* title = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->font().weight(), SessionContentMetrics::sheetTitleFont().weight());
        QTest::keyClick(box, Qt::Key(key));
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isNull() || !box->isVisible()) << key;
        EXPECT_TRUE(f.models.log.empty()) << key << ": " << (f.models.log.empty() ? "" : f.models.log[0]);
    }
}

// What a quit does first, closing every window (the alert as its Cancel), without ending the
// test's application.
class ClosingQuit final : public QObject {
protected:
    // Reacts only to a quit sent to the application object. Returning true ends the event there,
    // so the test's event loop is not told to stop; for everything else false lets the event go on
    // as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance()) return false;
        QApplication::closeAllWindows();
        return true;
    }
};

// "Delete" chosen in the delete alert right before a quit deletes the playlist, once, however it
// was pressed: a screen reader's Press clicks at once, as a click does, before the quit closes the
// alert as its Cancel.
TEST(SessionSidebar, ADeleteChosenRightBeforeAQuitDeletesThePlaylistOnce) {
    PaintedItemsAccessible::install();
    // Each way of pressing is a function on the button, so the steps around it are the same for
    // all three and a failure is named by the trace.
    const std::pair<const char*, std::function<void(QAbstractButton&)>> ways[] = {
        {"a reader's Press",
         [](QAbstractButton& button) {
             // A failed ASSERT returns from this function only, not from the test. The test then
             // goes on without a press, and the comparison of the log fails too.
             QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
             ASSERT_NE(face, nullptr);
             ASSERT_NE(face->actionInterface(), nullptr);
             face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
         }},
        {"a click", [](QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center()); }},
        {"Space", [](QAbstractButton& button) { QTest::keyClick(&button, Qt::Key_Space); }},
    };
    for (const auto& [way, press] : ways) {
        SCOPED_TRACE(way);
        // Declared before the fixture so it outlives the sidebar. If an ASSERT leaves the test
        // early, Qt drops the filter when this object is destroyed, so it cannot stay on the
        // application.
        ClosingQuit closing;
        QCoreApplication::instance()->installEventFilter(&closing);
        Fixture f;
        f.models.user.playlists = {test::playlist("A"), test::playlist("B")};
        f.show();
        f.sidebar->confirmDelete(f.models.user.playlists[0]);
        QPointer<QMessageBox> box = f.sidebar->deleteConfirmation();
        ASSERT_NE(box, nullptr);
        QCoreApplication::processEvents();
        QAbstractButton* remove = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == "Delete") remove = button;
        }
        ASSERT_NE(remove, nullptr);
        press(*remove);
        // No events run between the press and the quit. A press that only queued its click would
        // lose here, because closing the alert as its Cancel would come first.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box.isNull() || !box->isVisible());
        // Comparing the whole log catches both failures: an empty one means the quit cancelled the
        // choice, and two lines mean the press and the closing each deleted.
        EXPECT_EQ(f.models.log, std::vector<std::string>{"delete " + f.models.user.playlists[0].id.uuidString()});
        QCoreApplication::instance()->removeEventFilter(&closing);
    }
}

// A playlist drag starts at the drag distance measured between the unrounded positions: under
// fractional scaling 4.9 points is no drag, whatever the rounding makes of it.
TEST(SessionSidebar, APlaylistDragStartsAtFivePointsUnrounded) {
    Fixture f;
    f.models.user.playlists = {test::playlist("A"), test::playlist("B")};
    f.show();
    // The session's playlist changes when a drag begins, so the count tells whether one did. It is
    // later checked to be above 0 and not exactly 1, because the end of a drag changes the
    // playlist too.
    QSignalSpy began(&f.sidebar->dragSession(), &PlaylistDragSession::playlistIDChanged);
    const QRect row = f.list().itemRect(f.first(Kind::localPlaylist));
    // The fraction is chosen so that rounding would mislead. With the row's left edge at 0, the
    // press at 40.4 rounds to 40 and the move by 4.9 to 45.3 rounds to 45: 5 apart when rounded,
    // 4.9 in truth.
    const QPointF press(row.left() + 40.4, row.center().y());
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, f.list().viewport()->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(f.list().viewport(), &event);
    };
    send(QEvent::MouseButtonPress, press, Qt::LeftButton);
    send(QEvent::MouseMove, press + QPointF(4.9, 0), Qt::LeftButton);
    EXPECT_EQ(began.count(), 0) << "4.9 points, rounded to 5 before";
    send(QEvent::MouseMove, press + QPointF(5.0, 0), Qt::LeftButton);
    EXPECT_GT(began.count(), 0) << "5 points starts the drag";
    send(QEvent::MouseButtonRelease, press + QPointF(5.0, 0), Qt::NoButton);
}

// The painted rows tell tool tips and screen readers what a sighted user reads: full titles, what
// "…" and the station switch do, a playlist's name and its song count.
TEST(SessionSidebar, RowsGiveToolTipsAndAccessibleNamesValuesAndButtons) {
    // Installed before the list's interface is first asked for, because Qt keeps the interface it
    // made for an object. The rows are painted and not widgets, so they reach a reader only as
    // children of that interface.
    PaintedItemsAccessible::install();
    Fixture f;
    const auto songs = test::songs(6);
    std::vector<QueueEntry> entries;
    for (const Track& song : songs) entries.push_back({UUID::random(), song});
    f.models.user.playlists = {test::playlist("Road trip <b>mix</b> & more", entries)};
    f.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&f.list());
    ASSERT_NE(face, nullptr);
    const int playlistRow = f.first(Kind::localPlaylist);
    QAccessibleInterface* playlist = nullptr;
    for (int i = 0; i < face->childCount(); ++i) {
        // Finding the row by its full name also tests the name: markup and ampersand must come
        // through as written, with nothing doubled as a menu would need.
        if (face->child(i)->text(QAccessible::Name) == QStringLiteral("Road trip <b>mix</b> & more")) playlist = face->child(i);
    }
    ASSERT_NE(playlist, nullptr) << "one child per row in view, named after the playlist";
    EXPECT_EQ(playlist->text(QAccessible::Value), QStringLiteral("6 songs"));
    EXPECT_EQ(playlist->role(), QAccessible::Button);
    EXPECT_EQ(f.list().toolTipAt(f.list().itemRect(playlistRow).center()), QStringLiteral("Road trip <b>mix</b> & more"));
    // A reader's press on the painted row takes the same path as a click or Return on it and opens
    // the playlist.
    playlist->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(f.models.log, std::vector<std::string>{"openPlaylist " + f.models.user.playlists[0].id.uuidString()});

    f.models.queueState.entries = entries;
    f.models.queueState.currentEntryID = entries[0].id;
    f.models.setSection(SidebarSection::queue);
    QCoreApplication::processEvents();
    const int song = f.first(Kind::track);
    ASSERT_GE(song, 0);
    const SidebarRowLayout layout = f.list().layoutOf(song);
    const QString actions = QStringLiteral("Actions for ") + QString::fromStdString(songs[1].title);
    EXPECT_EQ(f.list().toolTipAt(layout.more.center().toPoint()), actions);
    // The point lies just inside the top left of the text area, on the title's line, so the tip is
    // the song's full title and not that of the button at the row's end.
    EXPECT_EQ(f.list().toolTipAt(QPoint(int(layout.text.left()) + 2, int(layout.text.top()) + 4)),
              QString::fromStdString(songs[1].title));
    const std::optional<PaintedItem> row = f.list().paintedItem(song);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QString::fromStdString(songs[1].title));
    ASSERT_EQ(f.list().partCount(song), 1);
    EXPECT_EQ(f.list().paintedPart(song, 0)->name, actions);
    // The interface's children count from the first row in view while the list counts from its
    // first item, so the difference is taken. With a view starting at item 1, item 3 would be
    // child 2.
    QAccessibleInterface* songChild = face->child(song - f.list().itemsInView().front());
    ASSERT_NE(songChild, nullptr);
    ASSERT_EQ(songChild->childCount(), 1);
    EXPECT_EQ(songChild->child(0)->text(QAccessible::Name), actions);

    // The footer under Up next holds the station switch as its one painted part. The part is
    // marked checkable so a reader can present it as something to turn on and off, and the tool
    // tip and the name use the same words.
    const int footer = f.first(Kind::footer);
    ASSERT_GE(footer, 0);
    const SidebarRowLayout footerLayout = f.list().layoutOf(footer);
    EXPECT_EQ(f.list().toolTipAt(footerLayout.toggle.center().toPoint()), QStringLiteral("Keep going with a station"));
    const std::optional<PaintedItem> toggle = f.list().paintedPart(footer, 0);
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->name, QStringLiteral("Keep going with a station"));
    EXPECT_TRUE(toggle->checkable);
}

// Dropped data alone is not enough to move a playlist: the sidebar's own drag session must be live
// and name the same playlist as the data. begin() returns a token, and finish() ends the drag only
// when given the token of the one in flight.
TEST(SessionSidebar, APlaylistDropMovesOnlyDuringItsOwnLiveDrag) {
    Fixture f;
    f.models.user.playlists = {test::playlist("A"), test::playlist("B"), test::playlist("C")};
    f.show();
    const auto& p = f.models.user.playlists;
    const int rowC = f.first(Kind::localPlaylist) + 2;
    const int end = f.first(Kind::moveToEnd);
    QMimeData data;
    const std::string payload = PlaylistListDrag{.version = 1, .playlistID = p[0].id}.encoded();
    // Fixes the size of a real payload, far below the 257 bytes that are refused further down.
    EXPECT_EQ(payload.size(), 65u);
    data.setData(SidebarListView::playlistMimeType(), QByteArray::fromStdString(payload));
    EXPECT_FALSE(f.list().acceptsDrop(rowC, &data)) << "no drag of this list in flight";
    EXPECT_FALSE(f.list().dropOn(rowC, &data));

    PlaylistDragSession& session = f.sidebar->dragSession();
    // The data names A while this drag is of B. The drop is refused although a drag is live, so
    // the two are really compared.
    const UUID token = session.begin(p[1].id);
    EXPECT_FALSE(f.list().dropOn(rowC, &data)) << "the live drag names another playlist";
    session.finish(token);
    const UUID live = session.begin(p[0].id);
    // Dropping on a row moves the playlist before that row, and the zone at the end stands for
    // behind the last one. That gives the two lines at the bottom of the test; the refused drops
    // add none.
    EXPECT_TRUE(f.list().dropOn(rowC, &data));
    EXPECT_TRUE(f.list().dropOn(end, &data));
    QMimeData oversized;
    // A matching drag is live at this point, so the refusal can only come from the data itself.
    oversized.setData(SidebarListView::playlistMimeType(), QByteArray(257, ' '));
    EXPECT_FALSE(f.list().dropOn(rowC, &oversized));
    // An older drag's end leaves the newer one alone.
    session.finish(token);
    // The token of B's drag is handed in a second time while A's drag runs. Were it accepted, a
    // late end of an old drag would make the current one refuse its drop.
    EXPECT_EQ(session.playlistID(), p[0].id);
    session.finish(live);
    EXPECT_FALSE(session.playlistID());
    EXPECT_EQ(f.models.log, (std::vector<std::string>{"movePlaylist " + p[0].id.uuidString() + " " + p[2].id.uuidString(),
                                                      "movePlaylist " + p[0].id.uuidString() + " end"}));
}

// The same track is offered to a playlist row, the end zone and the empty queue. The end zone
// takes playlists being reordered and refuses music, and where the track lands decides which log
// tells of it.
TEST(SessionSidebar, MusicDropsGoToPlaylistRowsAndTheQueueButNotTheEndZone) {
    Fixture f;
    f.models.user.playlists = {test::playlist("A"), test::playlist("B")};
    f.show();
    QMimeData data;
    data.setData(MusicDragEnvelope::mimeType(), MusicDragEnvelope::encode(MusicDrag::track(test::song("s", "S"))));
    EXPECT_TRUE(f.list().acceptsDrop(f.first(Kind::localPlaylist), &data));
    EXPECT_FALSE(f.list().acceptsDrop(f.first(Kind::moveToEnd), &data));
    EXPECT_TRUE(f.list().dropOn(f.first(Kind::localPlaylist), &data));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.models.recordedDrops.log, std::vector<std::string>{"insertTracks 1"});
    // A playlist row first reports the drop under its own name, then the three music steps. The
    // other log has to stay empty, so the same drop is not told twice.
    EXPECT_EQ(f.playlistLog->messages(), (std::vector<std::string>{"playlist.drop.received", "music.drop.dataReceived",
                                                                    "music.drop.mainEntered", "music.drop.applied"}))
        << "a playlist row logs its music drops with the playlist drops";
    EXPECT_TRUE(f.dragLog->messages().empty());

    f.models.setSection(SidebarSection::queue);
    QCoreApplication::processEvents();
    // An empty queue has no song rows. Its first item is a note, which must take the music, or
    // nothing could be dragged into an empty queue.
    ASSERT_EQ(f.list().items().front().kind, Kind::note);
    EXPECT_TRUE(f.list().dropOn(0, &data));
    QCoreApplication::processEvents();
    EXPECT_EQ(f.models.recordedDrops.log.back(), "addToQueue 1");
    EXPECT_EQ(f.dragLog->messages(),
              (std::vector<std::string>{"drag.drop.dataReceived", "drag.drop.mainEntered", "drag.drop.applied"}));
}

// The desktop hands a drag's moves and its drop only to the widget that took the drag's entry,
// through the application as every event: music that comes into the list over a place that takes
// nothing goes on to the row it is let go on.
TEST(SessionSidebar, MusicThatComesInWhereNothingIsTakenLandsWhereItIsLetGo) {
    struct Case {
        const char* what;
        SidebarSection tab;
        // Chooses how the queue is filled: with a station and its songs, or with two plain
        // entries. It has no effect on the playlists case beyond leaving two entries in the queue.
        bool station;
        // A function and not a point, because the rows have positions only after the case's own
        // sidebar is shown.
        std::function<QPoint(Fixture&)> comesIn;
        Kind letGo;
        std::string applied;
    };
    // Returns a function that remembers the kind by value, so it can be stored in the table and
    // looks up the row's rectangle when the case runs.
    const auto centreOf = [](Kind kind) { return [kind](Fixture& f) { return f.list().itemRect(f.first(kind)).center(); }; };
    const std::vector<Case> cases{
        {"over a heading, onto a playlist", SidebarSection::playlists, false, centreOf(Kind::groupHeading),
         Kind::localPlaylist, "insertTracks 1"},
        {"over the station, onto the station queue's end", SidebarSection::queue, true, centreOf(Kind::stationHeader),
         Kind::stationTail, "addToQueue 1"},
        {"under the last row of Up next, onto a song of it", SidebarSection::queue, false,
         [](Fixture& f) { return QPoint(40, f.list().itemRect(f.list().itemCount() - 1).bottom() + 40); }, Kind::track,
         "addToQueue 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        f.models.user.playlists = {test::playlist("A")};
        f.models.tab = c.tab;
        if (c.station) {
            f.models.station = MusicResource{.id = ResourceID{"ra.1", ResourceKind::station, ResourceOrigin::catalog},
                                             .title = "Start Again Station"};
            f.models.stationSongs = test::songs(2);
        } else {
            for (const Track& track : test::songs(2)) f.models.queueState.entries.push_back({UUID::random(), track});
        }
        f.show();
        QMimeData data;
        data.setData(MusicDragEnvelope::mimeType(), MusicDragEnvelope::encode(MusicDrag::track(test::song("s", "S"))));
        QWidget* viewport = f.list().viewport();
        const QPoint from = c.comesIn(f);
        // Guards the setup: if the starting place took music, the case would pass without testing
        // the passage from a refusing place to an accepting one.
        ASSERT_FALSE(f.list().acceptsDrop(f.list().itemAt(from), &data)) << "the drag comes in where nothing is taken";
        const QPoint to = f.list().itemRect(f.first(c.letGo)).center();
        constexpr Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;

        QDragEnterEvent enter(from, offered, &data, Qt::LeftButton, Qt::NoModifier);
        // Accepting the entry says only that the list wants to hear more of the drag. The move to
        // the same point is then refused, which tells the user that letting go there does nothing.
        QApplication::sendEvent(viewport, &enter);
        EXPECT_TRUE(enter.isAccepted()) << "the list takes the drag in";
        QDragMoveEvent over(from, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &over);
        EXPECT_FALSE(over.isAccepted()) << "no drop where it came in";
        QDragMoveEvent onto(to, offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &onto);
        EXPECT_TRUE(onto.isAccepted()) << "the row it reaches takes it";
        QDropEvent drop(QPointF(to), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        EXPECT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.models.recordedDrops.log, std::vector<std::string>{c.applied});
        // The drop was already compared in its own log; this looks in the general one for a
        // reported error, which could come along with a successful drop.
        EXPECT_TRUE(std::ranges::none_of(f.models.log, [](const std::string& line) { return line.starts_with("error"); }));
    }
}

// A song of Up next dragged and let go where nothing takes it: no place sees the drop, so its
// source writes the refusal, once.
TEST(SessionSidebar, AQueueSongLetGoWhereNothingTakesItWritesOneLine) {
    Fixture f;
    for (const Track& track : test::songs(2)) f.models.queueState.entries.push_back({UUID::random(), track});
    f.models.tab = SidebarSection::queue;
    f.show();
    QWidget* viewport = f.list().viewport();
    const QPointF from = f.list().itemRect(f.first(Kind::track)).center();
    // The distance is a multiple of the platform's own threshold, so one move is enough to start
    // the drag whatever that threshold is.
    const QPointF away = from + QPointF(0, 40 * QApplication::startDragDistance());
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // The desktop's drag loop ends with the button let go.
    QTimer::singleShot(0, viewport, [&] { send(QEvent::MouseButtonRelease, away, Qt::NoButton); });
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // This move starts the drag, whose loop runs inside the call and returns only when the drag
    // ends. The release therefore had to be queued on a timer beforehand: sent after this line it
    // would come too late to end the loop.
    send(QEvent::MouseMove, away, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.dragLog->messages(), std::vector<std::string>{"drag.drop.negotiation.rejected"});
    EXPECT_TRUE(f.models.log.empty()) << "nothing moved, nothing shown";
}

TEST(SessionSidebar, TheQueueIsVirtualWhateverItsLength) {
    // Runs the same steps for a given length and returns the number of widgets in the sidebar,
    // with the number of items painted handed back through the pointer.
    const auto widgetsWith = [](int entries, int* painted) {
        Fixture f;
        for (const Track& track : test::songs(entries)) f.models.queueState.entries.push_back({UUID::random(), track});
        f.models.tab = SidebarSection::queue;
        f.show();
        // repaint() paints at once where update() would wait for the event loop, so the count read
        // next belongs to this state of the list.
        f.list().viewport()->repaint();
        *painted = f.list().lastPaintedItems();
        // No entry is current, so every entry is a row, and one more item follows them. The last
        // index therefore equals the number of entries, which is what the lookup near the bottom
        // of the scrolled view expects.
        EXPECT_EQ(f.list().itemCount(), entries + 1);
        // The last row is reachable.
        f.list().verticalScrollBar()->setValue(f.list().verticalScrollBar()->maximum());
        EXPECT_EQ(f.list().itemAt(QPoint(10, f.list().viewport()->height() - 2)), entries);
        return f.sidebar->findChildren<QWidget*>().size();
    };
    int fewPainted = 0;
    int manyPainted = 0;
    // Equal counts for 10 and 10'000 songs mean no widget is made per row. The limit on painted
    // items covers the other half: of 10'001 items fewer than 20 are drawn.
    EXPECT_EQ(widgetsWith(10, &fewPainted), widgetsWith(10'000, &manyPainted));
    EXPECT_LT(manyPainted, 20);
}

// The scene's larger text reaches the sidebar as a larger font: its rows, headings and tabs follow it.
TEST(SessionSidebar, RowsHeadingsAndTabsGrowWithTheSidebarsFontAndGroupHeadingsWrap) {
    Fixture f;
    f.models.user.playlists = {test::playlist("Rock"), test::playlist("Jazz")};
    f.rows.playlists = f.models.user.playlists;
    f.show();
    const int heading = f.first(Kind::groupHeading);
    const int row = f.first(Kind::localPlaylist);
    ASSERT_GE(heading, 0);
    ASSERT_EQ(row, heading + 1);
    EXPECT_EQ(f.list().itemRect(heading).height(), 32);
    EXPECT_EQ(f.list().itemRect(row).height(), 48);
    const int headerHeight = f.sidebar->heading().height();

    QFont larger = QApplication::font();
    // A font set in points reports -1 as its pixel size, so the size is tripled in whichever unit
    // the application's font uses.
    if (larger.pixelSize() > 0) {
        larger.setPixelSize(larger.pixelSize() * 3);
    } else {
        larger.setPointSizeF(larger.pointSizeF() * 3);
    }
    f.sidebar->setFont(larger);
    QCoreApplication::processEvents();
    EXPECT_GE(f.list().itemRect(row).height(), 3 * 48);
    // At three times the size "Lorvane playlists" and its count no longer fit on one line.
    EXPECT_GT(f.list().itemRect(heading).height(), 3 * 32) << "the group heading wraps";
    // QRect::bottom() is the last row of pixels inside the rectangle, top + height - 1, so the
    // item that follows directly begins one below it.
    EXPECT_EQ(f.list().itemRect(row).top(), f.list().itemRect(heading).bottom() + 1) << "the rows follow the heading";
    EXPECT_GT(f.sidebar->heading().height(), headerHeight);
    EXPECT_GE(f.sidebar->heading().height(), QFontMetrics(tamsel::textStyleFont(tamsel::TextStyle::title3, 3)).height())
        << "as tall as its line, with no band around it";
    // The sidebar asks for the width that keeps every section's title on its one line.
    EXPECT_GT(f.sidebar->sizeHint().width(), 312);
    for (const SidebarSection section : {SidebarSection::playlists, SidebarSection::queue, SidebarSection::history,
                                         SidebarSection::liked, SidebarSection::disliked, SidebarSection::resting}) {
        EXPECT_LE(f.sidebar->heading().naturalWidth(title(section), 1) + 16 + 48 + 24, f.sidebar->sizeHint().width())
            << title(section).toStdString();
    }
    // Six tabs three times as large do not fit 320 points: the taste tabs take a second line.
    EXPECT_TRUE(f.sidebar->tabs().isStacked());
    EXPECT_GT(f.sidebar->tabs().buttons().front()->width(), 2 * 32);
    // Three tabs and the two gaps of 16 between them must fit in one line: in 320 points that
    // leaves 288, so 96 for a tab, which is three times the default 32. Six in one line could not
    // have that size.
    EXPECT_LE(3 * f.sidebar->tabs().buttons().front()->width() + 2 * 16, f.sidebar->width());

    // Going back to the first font checks that nothing only grows: row heights, the asked width,
    // the stacked tabs and the button size must all return to their defaults.
    f.sidebar->setFont(QApplication::font());
    QCoreApplication::processEvents();
    EXPECT_EQ(f.list().itemRect(row).height(), 48) << "back at the default size";
    EXPECT_LE(f.sidebar->sizeHint().width(), 312);
    EXPECT_FALSE(f.sidebar->tabs().isStacked());
    EXPECT_EQ(f.sidebar->tabs().buttons().front()->size(), QSize(32, 32));
}

// Three times the text in a window too short for the sidebar: the window's scroll area around it
// and the tab strip inside settle at every height, the sidebar as wide as the area shows. A strip
// whose least width was its width, or whose narrower buttons made it shorter, set the two resizing
// each other without end.
TEST(SessionSidebar, LargeTabsInAShortScrollingSidebarSettleAtEveryHeight) {
    Fixture f;
    f.show();
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    area.setWidgetResizable(true);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea::setWidget takes ownership, so the fixture must give the sidebar up or it would
    // be deleted twice. The area is declared after the fixture and so is destroyed first, taking
    // the sidebar with it while the models still exist. From here f.sidebar is null, and the
    // fixture's list() cannot be used.
    SessionSidebar* sidebar = f.sidebar.release();
    QFont larger = QApplication::font();
    if (larger.pixelSize() > 0) {
        larger.setPixelSize(larger.pixelSize() * 3);
    } else {
        larger.setPointSizeF(larger.pointSizeF() * 3);
    }
    sidebar->setFont(larger);
    area.setWidget(sidebar);
    area.resize(340, 600);
    area.show();
    QCoreApplication::processEvents();
    for (const int width : {340, 312, 300}) {
        // Steps of 3 from 600 down to 180 give 141 heights for each of the three widths. The
        // scroll bar appears somewhere along the way, and near that height a small change of the
        // sidebar could switch it on and off.
        for (int height = 600; height >= 180; height -= 3) {
            area.resize(width, height);
            QCoreApplication::processEvents();
            // The first run of events lets the layout settle and the second must change nothing.
            // If the sidebar's height and the scroll bar kept answering each other, the size or
            // the bar would differ between the two.
            const QSize settled = sidebar->size();
            const bool bar = area.verticalScrollBar()->isVisible();
            QCoreApplication::processEvents();
            ASSERT_EQ(sidebar->size(), settled) << width << "x" << height;
            ASSERT_EQ(area.verticalScrollBar()->isVisible(), bar) << width << "x" << height;
            // The horizontal bar is switched off, so a sidebar wider than the area would be cut
            // off with no way to reach the rest. The width is compared with the viewport, which is
            // narrower while a vertical bar takes up room.
            EXPECT_EQ(sidebar->width(), area.viewport()->width()) << width << "x" << height;
            const SidebarTabs& tabs = sidebar->tabs();
            // The line of three must fit even where full-size tabs do not: in a strip 300 wide a
            // tab can have at most (300 - 32) / 3, so 89 and not 96.
            EXPECT_LE(3 * tabs.buttons().front()->width() + 2 * 16, tabs.width()) << width << "x" << height;
        }
    }
}

}  // namespace
}  // namespace session_sidebar_test
}  // namespace lorvane
