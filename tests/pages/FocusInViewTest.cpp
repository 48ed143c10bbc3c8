// Where the focus goes, the scroll areas around it follow: a button in the page's footer under a
// list of 300,000 songs (parked out of view while the list fills it), one in the header scrolled
// far above, and one under a plain scroll area's view each come whole into their view. A grid or a
// song list brings its current card or row, and a focus the pointer or the window gave moves
// nothing: a click lands on the card it aimed at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <string_view>

#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/pages/TrackListBody.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/FocusInView.h"
#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/KeyRegion.h"
#include "pages/LongSongList.h"
#include "pages/VectorResources.h"
#include "support/WidgetRender.h"
#include "TamselUI/BrandFocusRing.h"

namespace lorvane {
namespace focus_in_view_test {
namespace {

// A block of the given height with one button at its bottom.
QWidget* block(int height, const QString& name, QPushButton*& button) {
    auto* widget = new QWidget;
    widget->setFixedHeight(height);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    button = new QPushButton(name, widget);
    column->addWidget(button);
    return widget;
}

bool wholeIn(const QWidget& control, const QAbstractScrollArea& area) {
    const QRect shown(control.mapTo(area.viewport(), QPoint(0, 0)), control.size());
    return area.viewport()->rect().contains(shown);
}

TEST(FocusInView, WhatTheFocusReachesScrollsWholeIntoView) {
    test::LongSongList songs;
    TrackListView* list = songs.list;
    TrackListBody& body = songs.body;

    QWidget window;
    FocusInView follow(&window);
    auto* column = new QVBoxLayout(&window);
    auto* page = new PageScrollArea;
    QPushButton* top = nullptr;
    QPushButton* loadMore = nullptr;
    page->setPage(block(400, QStringLiteral("Top"), top), &body, block(60, QStringLiteral("Load more"), loadMore),
                  true);
    column->addWidget(page, 1);
    auto* plain = new QScrollArea;
    plain->setFixedHeight(150);
    QPushButton* below = nullptr;
    plain->setWidget(block(1200, QStringLiteral("Below"), below));
    column->addWidget(plain);
    window.resize(900, 800);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* name;
        QPushButton* control;
        QAbstractScrollArea* area;
    } cases[] = {
        {"the footer under the whole list", loadMore, page},
        {"the header from the list's end", top, page},
        {"a plain scroll area's last control", below, plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.control->setFocus(Qt::TabFocusReason);
        test::settle();
        EXPECT_EQ(QApplication::focusWidget(), c.control);
        EXPECT_TRUE(wholeIn(*c.control, *c.area));
    }
    page->setPage(nullptr, nullptr, nullptr, true);
    delete list;
}

// A page whose own change moves the control holding a keyboard user's keys: rows appended above
// "Load more", a shelf shown above the button, each while the window is active or under a sheet.
// The view follows the control it showed whole; one the user wheeled away, or chose with the
// pointer, stays where the user left it.
TEST(FocusInView, AControlThePageMovesStaysInView) {
    enum class Use { keys, pointer, wheeledAway };
    const struct {
        const char* name;
        Use use;
        bool underASheet;
        bool followed;
    } cases[] = {
        {"rows appended above it", Use::keys, false, true},
        {"a shelf shown above it while a sheet is open", Use::keys, true, true},
        {"the view shrunk under it by a line shown below the page", Use::keys, false, true},
        {"moved after the user wheeled it away", Use::wheeledAway, false, false},
        {"moved after a click chose it", Use::pointer, false, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        tamsel::WindowFocusRings rings(&window);
        FocusInView follow(&window);
        auto* column = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        // As a page's: the keys never rest on the scroll area itself.
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* blocks = new QVBoxLayout(content);
        auto* shelf = new QWidget;
        shelf->setFixedHeight(500);
        shelf->hide();
        auto* rows = new QWidget;
        rows->setFixedHeight(300);
        auto* loadMore = new QPushButton(QStringLiteral("Load more"));
        blocks->addWidget(shelf);
        blocks->addWidget(rows);
        blocks->addWidget(loadMore);
        blocks->addStretch(1);
        area->setWidget(content);
        column->addWidget(area);
        auto* statusLine = new QLabel(QStringLiteral("Showing 100 of 138"));
        statusLine->setFixedHeight(120);
        statusLine->hide();
        column->addWidget(statusLine);
        window.resize(500, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        if (each.use == Use::pointer) {
            QTest::mouseClick(loadMore, Qt::LeftButton);
        } else {
            loadMore->setFocus(Qt::TabFocusReason);
            QTest::keyClick(loadMore, Qt::Key_Shift);
        }
        test::settle();
        ASSERT_TRUE(loadMore->hasFocus());
        ASSERT_TRUE(wholeIn(*loadMore, *area));
        if (each.use == Use::wheeledAway) {
            rows->setFixedHeight(600);
            test::settle();
            area->verticalScrollBar()->setValue(0);
            test::settle();
            ASSERT_FALSE(wholeIn(*loadMore, *area));
        }
        QDialog sheet(&window);
        if (each.underASheet) {
            sheet.open();
            QApplication::setActiveWindow(&sheet);
            test::settle();
        }
        if (std::string_view(each.name).starts_with("the view shrunk")) {
            statusLine->show();
        } else {
            rows->setFixedHeight(rows->height() + 600);
            shelf->show();
        }
        test::settle();
        if (each.underASheet) {
            sheet.close();
            QApplication::setActiveWindow(&window);
            test::settle();
        }
        ASSERT_TRUE(loadMore->hasFocus());
        EXPECT_EQ(wholeIn(*loadMore, *area), each.followed);
    }
}

// A shelf rebuilt under a keyboard user's card (a page read again as its window comes back): its
// region holds the keys meanwhile and grows with what it shows until the card is back. The card
// comes back where it was, and the page stays: the region was no place the user saw.
TEST(FocusInView, ARegionHoldingTheKeysWhileItsShelfIsRebuiltMovesNothing) {
    QWidget window;
    tamsel::WindowFocusRings rings(&window);
    FocusInView follow(&window);
    KeyKeeper keeper(&window);
    auto* column = new QVBoxLayout(&window);
    auto* area = new QScrollArea;
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* blocks = new QVBoxLayout(content);
    auto* above = new QWidget;
    above->setFixedHeight(500);
    auto* shelf = new QWidget;
    KeyRegion::mark(*shelf);
    auto* inShelf = new QVBoxLayout(shelf);
    inShelf->setContentsMargins(0, 0, 0, 0);
    const auto card = [&] {
        auto* made = new QPushButton(QStringLiteral("Static Song"));
        made->setFixedHeight(100);
        inShelf->addWidget(made);
        return made;
    };
    QPushButton* first = card();
    // The window's first control, which holds the keys as it opens.
    blocks->addWidget(new QPushButton(QStringLiteral("Top")));
    blocks->addWidget(above);
    blocks->addWidget(shelf);
    // Shelves below: the page's range holds the scroll while this shelf is empty.
    auto* below = new QWidget;
    below->setFixedHeight(400);
    blocks->addWidget(below);
    area->setWidget(content);
    column->addWidget(area);
    window.resize(500, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Shift);
    test::settle();
    ASSERT_TRUE(wholeIn(*first, *area));
    const int scrolled = area->verticalScrollBar()->value();

    delete first;
    test::settle();
    ASSERT_EQ(QApplication::focusWidget(), shelf) << "the region holds the keys while its shelf is rebuilt";
    // What the shelf shows while it reads again: taller than the view.
    auto* reading = new QWidget;
    reading->setFixedHeight(900);
    inShelf->addWidget(reading);
    test::settle();
    delete reading;
    QPushButton* again = card();
    for (int turn = 0; turn < 3; ++turn) test::settle();
    EXPECT_EQ(QApplication::focusWidget(), again);
    EXPECT_TRUE(wholeIn(*again, *area));
    EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}

// "Load more" pressed with the mouse, its rows pushing it out of the view: disabled while they
// load, or not, the rows laid out as it is enabled again or a turn later. A pointer's user keeps
// the page where they look, and the keys go to the control in view nearest where the button stood,
// never stay on it out of sight; pressed by keys, the view follows it.
TEST(FocusInView, LoadMorePushedOutOfViewByItsRows) {
    enum class Load { disabledRowsAsEnabled, disabledRowsLater, atOnce };
    const struct {
        const char* name;
        Load load;
        bool keysOnItFirst;
        bool byKeys;
        const char* holder;
    } cases[] = {
        {"clicked with the keys elsewhere, disabled while it loads", Load::disabledRowsAsEnabled, false, false, "Row"},
        {"clicked while it held the keys, disabled while it loads", Load::disabledRowsAsEnabled, true, false, "Row"},
        {"clicked, the rows laid out a turn after it is enabled", Load::disabledRowsLater, false, false, "Row"},
        {"clicked, the rows appended at once", Load::atOnce, true, false, "Row"},
        {"pressed by keys: the view follows it", Load::disabledRowsAsEnabled, true, true, "Load more"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QWidget window;
        tamsel::WindowFocusRings rings(&window);
        FocusInView follow(&window);
        KeyKeeper keeper(&window);
        auto* column = new QVBoxLayout(&window);
        auto* area = new QScrollArea;
        // As a page's: the keys never rest on the scroll area itself.
        area->setFocusPolicy(Qt::NoFocus);
        area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* blocks = new QVBoxLayout(content);
        auto* top = new QPushButton(QStringLiteral("Top"));
        auto* rows = new QWidget;
        rows->setFixedHeight(250);
        auto* row = new QPushButton(QStringLiteral("Row"));
        auto* inRows = new QVBoxLayout(rows);
        inRows->addWidget(row);
        inRows->addStretch(1);
        auto* loadMore = new QPushButton(QStringLiteral("Load more"));
        for (QPushButton* named : {top, row, loadMore}) named->setObjectName(named->text());
        blocks->addWidget(top);
        blocks->addWidget(rows);
        blocks->addWidget(loadMore);
        blocks->addStretch(1);
        area->setWidget(content);
        column->addWidget(area);
        window.resize(500, 400);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        const auto grow = [rows] { rows->setFixedHeight(rows->height() + 600); };
        QObject::connect(loadMore, &QPushButton::clicked, &window, [&, load = each.load] {
            if (load == Load::atOnce) {
                grow();
                return;
            }
            loadMore->setEnabled(false);
            QTimer::singleShot(0, &window, [&, load] {
                if (load == Load::disabledRowsAsEnabled) grow();
                loadMore->setEnabled(true);
                if (load == Load::disabledRowsLater) QTimer::singleShot(0, &window, grow);
            });
        });
        QPushButton* first = each.keysOnItFirst ? loadMore : top;
        first->setFocus(Qt::TabFocusReason);
        QTest::keyClick(first, Qt::Key_Shift);
        test::settle();
        ASSERT_TRUE(wholeIn(*loadMore, *area));
        ASSERT_TRUE(wholeIn(*row, *area));
        const int scrolled = area->verticalScrollBar()->value();
        if (each.byKeys) {
            QTest::keyClick(loadMore, Qt::Key_Space);
        } else {
            QTest::mouseClick(loadMore, Qt::LeftButton);
        }
        for (int turn = 0; turn < 4; ++turn) test::settle();
        ASSERT_GT(rows->height(), 800) << "the rows loaded";
        QWidget* holder = QApplication::focusWidget();
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->objectName(), QString::fromUtf8(each.holder));
        EXPECT_TRUE(wholeIn(*holder, *area));
        EXPECT_EQ(area->verticalScrollBar()->value() == scrolled, !each.byKeys) << "the page moved only for the keys";
    }
}

// A browse page under a search field: a button and a grid of 60 albums taller than the view above a
// long song list.
struct GridAboveSongs {
    test::LongSongList songs;
    test::VectorResources albums{60};
    test::NoCards cards;
    QWidget window;
    FocusInView follow{&window};
    PageScrollArea* page = new PageScrollArea;
    QLineEdit* search = new QLineEdit;
    ResourceGridView* grid = nullptr;

    GridAboveSongs() {
        auto* column = new QVBoxLayout(&window);
        column->addWidget(search);
        auto* header = new QWidget;
        auto* blocks = new QVBoxLayout(header);
        blocks->addWidget(new QPushButton(QStringLiteral("Top")));
        grid = new ResourceGridView(ResourceGridView::Parts{.source = albums, .actions = cards});
        grid->refresh();
        blocks->addWidget(grid);
        page->setPage(header, &songs.body, nullptr, true);
        column->addWidget(page);
        window.resize(900, 700);
        window.show();
        window.activateWindow();
    }
    ~GridAboveSongs() {
        page->setPage(nullptr, nullptr, nullptr, true);
        delete songs.list;
    }
    int scrolled() const { return page->verticalScrollBar()->value(); }
    // The keys in the search field (Ctrl+F), out of the page.
    void searchHasTheKeys() {
        search->setFocus(Qt::ShortcutFocusReason);
        test::settle();
    }
    void scrollTo(int value) {
        page->verticalScrollBar()->setValue(value);
        test::settle();
    }
    // The rectangle of the grid's card in the page's viewport.
    QRect shown(int card) const {
        return QRect(grid->mapTo(page->viewport(), grid->cardRect(card).topLeft()), grid->cardRect(card).size());
    }
    QRect shownRow(int row) const {
        EXPECT_EQ(songs.list->currentRow(), row);
        const QRect rect = songs.list->rowRect(row);
        return QRect(songs.list->mapTo(page->viewport(), rect.topLeft()), rect.size());
    }
    bool inView(const QRect& rect) const { return page->viewport()->rect().contains(rect); }
};

// The pointer's focus (a click's press), a window or a menu that gives the focus back: the page
// stays where the user left it, the grid's current card out of view or not.
TEST(FocusInView, AFocusThePointerOrAWindowGaveMovesNothing) {
    GridAboveSongs browse;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browse.window));
    const struct {
        const char* name;
        Qt::FocusReason reason;
        bool used;  // whether the grid had a current card before
    } cases[] = {
        {"a press on a fresh grid", Qt::MouseFocusReason, false},
        {"a press on a used grid", Qt::MouseFocusReason, true},
        {"the window activated again", Qt::ActiveWindowFocusReason, true},
        {"a menu closed", Qt::PopupFocusReason, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.used) browse.grid->setCurrentIndex(22);
        browse.searchHasTheKeys();
        browse.scrollTo(browse.grid->y() + browse.grid->cardRect(8).top());
        const int before = browse.scrolled();
        browse.grid->setFocus(c.reason);
        test::settle();
        EXPECT_TRUE(browse.grid->hasFocus());
        EXPECT_EQ(browse.scrolled(), before);
    }
}

// One press and release at one point on a card in the middle of the view opens that card, the
// first time the grid takes the keys and after it was used.
TEST(FocusInView, AClickOpensTheCardItLandsOn) {
    GridAboveSongs browse;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browse.window));
    for (const int card : {13, 18}) {
        SCOPED_TRACE(card);
        browse.searchHasTheKeys();
        browse.scrollTo(browse.grid->y() + browse.grid->cardRect(8).top());
        // One point of the window: what moved under the pointer between the press and the release
        // takes the release there.
        const QPoint aim = browse.grid->mapTo(&browse.window, browse.grid->cardRect(card).center());
        QTest::mousePress(browse.grid, Qt::LeftButton, {}, browse.grid->mapFrom(&browse.window, aim));
        test::settle();
        QTest::mouseRelease(browse.grid, Qt::LeftButton, {}, browse.grid->mapFrom(&browse.window, aim));
        ASSERT_FALSE(browse.cards.opened.empty());
        EXPECT_EQ(browse.cards.opened.back(), "a" + std::to_string(card));
        browse.cards.opened.clear();
    }
}

// Tab into the grid or the song list brings the current card or row whole into view and the page
// moves by no more than that: the grid's top stays above, however far the card lies from it; a
// list whose top is at the view's bottom shows its row.
TEST(FocusInView, TheKeysBringTheCurrentCardOrRowNotTheWholeControl) {
    GridAboveSongs browse;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browse.window));

    browse.grid->setCurrentIndex(30);
    browse.searchHasTheKeys();
    browse.scrollTo(0);
    browse.grid->setFocus(Qt::TabFocusReason);
    test::settle();
    EXPECT_TRUE(browse.inView(browse.shown(30)));
    EXPECT_EQ(browse.shown(30).bottom(), browse.page->viewport()->height() - 1) << "moved by the least";

    // The list's current row, put there by the keys, then the list's top scrolled to the view's
    // bottom, just above it, and far under it (the list then waits parked, none of it in view).
    TrackListView* list = browse.songs.list;
    list->setFocus(Qt::TabFocusReason);
    test::settle();
    for (int i = 0; i < 2; ++i) QTest::keyClick(list, Qt::Key_Down);
    const int listTop = browse.grid->parentWidget()->height() + PageScrollArea::spacing;
    for (const int gap : {0, 14, -300}) {
        SCOPED_TRACE(gap);
        browse.searchHasTheKeys();
        browse.scrollTo(listTop - browse.page->viewport()->height() + gap);
        list->setFocus(Qt::TabFocusReason);
        test::settle();
        EXPECT_TRUE(browse.inView(browse.shownRow(2)));
    }
}

// A list filled since it last read its songs, its top at the view's bottom: Tab into it makes its
// first song current and brings it whole into view, as a search's songs under its cards.
TEST(FocusInView, TabIntoAListFilledSinceItsLastReadShowsItsFirstRow) {
    std::vector<Track> tracks;
    VectorTrackSource source(tracks);
    test::RecordedRowModels models;
    auto* list = new TrackListView(TrackListView::Parts{.source = source, .models = models}, {});
    list->refresh();
    TrackListBody body(*list);
    QWidget window;
    FocusInView follow(&window);
    auto* column = new QVBoxLayout(&window);
    auto* page = new PageScrollArea;
    QPushButton* top = nullptr;
    page->setPage(block(1000, QStringLiteral("Top"), top), &body, nullptr, true);
    column->addWidget(page);
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    tracks = test::songs(40);
    source.replaced();
    page->verticalScrollBar()->setValue(1000 + PageScrollArea::spacing - page->viewport()->height());
    test::settle();
    list->setFocus(Qt::TabFocusReason);
    test::settle();
    ASSERT_EQ(list->currentRow(), 0);
    const QRect row = list->rowRect(0);
    EXPECT_TRUE(page->viewport()->rect().contains(QRect(list->mapTo(page->viewport(), row.topLeft()), row.size())));
    page->setPage(nullptr, nullptr, nullptr, true);
    delete list;
}

}  // namespace
}  // namespace focus_in_view_test
}  // namespace lorvane
