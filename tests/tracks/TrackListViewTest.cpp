// The song list: its item model keeps the scroll and selection when a limit grows and resets on
// a new derivation; it holds the same widgets for 100 and 50,000 songs and paints only what
// shows; clicks, buttons and keys reach the models; titles show as written.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFontMetricsF>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

#include <set>

#include "TrackDoubles.h"
#include "support/ItemModelTesting.h"
#include "support/WidgetRender.h"

#include "Lorvane/tracks/TrackActionsMenu.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/tracks/VectorTrackSource.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/RevisionListModel.h"

namespace lorvane {
namespace track_list_view_test {
namespace {

using test::RecordedRowModels;

TEST(RevisionListModel, GrowsAndShrinksOnOneDerivationAndResetsOnAnother) {
    RevisionListModel::Shape shape{1, 50};
    RevisionListModel model([&] { return shape; }, [](int row, int role) { return role == Qt::DisplayRole ? QVariant(row) : QVariant(); });
    const auto tester = test::testedModel(model);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    shape.count = 100;  // the limit grew on the same derivation
    model.refresh();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 50);
    EXPECT_EQ(inserted[0][2].toInt(), 99);
    model.refresh();
    EXPECT_EQ(inserted.size(), 1) << "nothing changed, nothing said";

    shape.count = 30;
    model.refresh();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 30);

    shape = {2, 30};  // a filter, sort, page or snapshot change
    model.refresh();
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 30);
    EXPECT_EQ(model.data(model.index(7), Qt::DisplayRole), 7);
    shape = {3, -4};
    model.refresh();
    EXPECT_EQ(model.rowCount(), 0);
}

struct ListFixture {
    std::vector<Track> tracks;
    VectorTrackSource source{tracks};
    RecordedRowModels models;
    std::unique_ptr<TrackListView> view;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit ListFixture(std::vector<Track> list) : tracks(std::move(list)) {
        for (int row = 0; row < int(tracks.size()); ++row) models.order.push_back(source.selectionID(row));
        view = std::make_unique<TrackListView>(TrackListView::Parts{.source = source, .models = models},
                                               TrackListView::Options{});
        tester = test::testedModel(view->model());
    }
    QPoint centre(int row, TrackRowLayout::Part part) {
        const TrackRowLayout layout = view->layoutOf(row);
        const QRectF rects[] = {layout.row, layout.row, layout.play, layout.credits, layout.like,
                                layout.rest, layout.dislike, layout.more};
        if (part == TrackRowLayout::Part::credits) return layout.credits.topLeft().toPoint() + QPoint(4, 4);
        if (part == TrackRowLayout::Part::row) return QPoint(int(layout.title.right()) - 4, int(layout.row.top()) + 4);
        return rects[int(part)].center().toPoint();
    }
};

TEST(TrackListView, HoldsTheSameWidgetsForAnyLengthAndPaintsOnlyWhatShows) {
    int widgets[2] = {};
    const int counts[2] = {100, 50'000};
    for (int i = 0; i < 2; ++i) {
        QScrollArea pane;
        ListFixture list(test::songs(counts[i]));
        pane.setWidgetResizable(true);
        pane.setWidget(list.view.release());
        auto* view = static_cast<TrackListView*>(pane.widget());
        test::render(pane, {900, 600});
        widgets[i] = int(pane.findChildren<QWidget*>().size());
        EXPECT_EQ(view->height(),
                  counts[i] * (view->rowHeight() + TrackListView::separatorRoom) + TrackListView::bottomMargin);
        EXPECT_LE(view->lastPaintedRows(), 600 / view->rowHeight() + 2) << counts[i];
        EXPECT_GT(view->lastPaintedRows(), 0);
    }
    EXPECT_EQ(widgets[0], widgets[1]);
}

TEST(TrackListView, ClicksButtonsAndKeysReachTheModels) {
    ListFixture list(test::songs(5));
    test::layOut(*list.view, {900, 600});
    using Part = TrackRowLayout::Part;
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(1, Part::row));
    QTest::mouseClick(list.view.get(), Qt::LeftButton, Qt::ShiftModifier, list.centre(3, Part::row));
    EXPECT_EQ(list.models.selection.selected.size(), 3u);
    QTest::mouseClick(list.view.get(), Qt::LeftButton, Qt::ControlModifier, list.centre(2, Part::row));
    EXPECT_EQ(list.models.selection.selected.size(), 2u);
    EXPECT_FALSE(list.view->stateOf(2).selected);
    EXPECT_TRUE(list.view->stateOf(3).selected);

    list.models.log.clear();
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(0, Part::like));
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(0, Part::dislike));
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(0, Part::rest));
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(0, Part::play));
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(4, Part::credits));
    EXPECT_EQ(list.models.log,
              (std::vector<std::string>{"like s0", "dislike s0", "rest s0", "play s0", "credit s4"}))
        << "buttons keep their own clicks: the selection is untouched";

    // A resting song's button ends the rest; a disabled play button does nothing.
    list.models.preferences.emplace(
        "s0", test::preference(list.tracks[0], TrackAffinity::neutral, list.models.clock.addingTimeInterval(3600)));
    list.models.playable = false;
    list.models.log.clear();
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(0, Part::rest));
    QTest::mouseClick(list.view.get(), Qt::LeftButton, {}, list.centre(0, Part::play));
    EXPECT_EQ(list.models.log, (std::vector<std::string>{"endRest s0"}));
    EXPECT_FALSE(list.view->stateOf(0).playEnabled);
    EXPECT_FALSE(list.view->stateOf(0).resting.isEmpty());

    // Return plays the current row when playing is possible.
    list.models.playable = true;
    list.models.log.clear();
    list.view->setFocus();
    QTest::keyClick(list.view.get(), Qt::Key_Return);
    EXPECT_EQ(list.models.log, (std::vector<std::string>{"play s2"}));

    // Space on the playing song's row plays or pauses it; on another song's it plays that one.
    // Return starts the song on either.
    list.models.nowPlaying = "s2";
    const struct {
        Qt::Key key;
        int row;
        const char* done;
    } keys[] = {{Qt::Key_Space, 2, "play or pause"}, {Qt::Key_Space, 2, "play or pause"}, {Qt::Key_Return, 2, "play s2"},
                {Qt::Key_Space, 3, "play s3"}, {Qt::Key_Return, 3, "play s3"}, {Qt::Key_Space, 2, "play or pause"}};
    for (const auto& step : keys) {
        while (list.view->currentRow() != step.row) {
            QTest::keyClick(list.view.get(), *list.view->currentRow() < step.row ? Qt::Key_Down : Qt::Key_Up);
        }
        list.models.log.clear();
        QTest::keyClick(list.view.get(), step.key);
        EXPECT_EQ(list.models.log, (std::vector<std::string>{step.done})) << step.key << " on row " << step.row;
    }
}

// The list is one Tab stop: Tab enters at the current row (the first while there is none) and the
// next Tab leaves; inside it the arrows, Home, End, Page Up and Page Down move the current row (and
// the selection with it) and never leave, its ends included.
TEST(TrackListView, TheListIsOneTabStopAndItsKeysStayInIt) {
    QWidget page;
    // Made without a parent and laid out in order, so the tab chain runs before, list, after.
    auto* before = new QPushButton(QStringLiteral("Before"));
    ListFixture list(test::songs(3));
    auto* after = new QPushButton(QStringLiteral("After"));
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(before);
    layout->addWidget(list.view.get());
    layout->addWidget(after);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    auto where = [&]() -> std::string {
        QWidget* focus = QApplication::focusWidget();
        if (focus == list.view.get()) {
            return list.view->currentRow() ? "row " + std::to_string(*list.view->currentRow()) : "no row";
        }
        return focus ? focus->objectName().toStdString() : "nothing";
    };
    before->setObjectName(QStringLiteral("before"));
    after->setObjectName(QStringLiteral("after"));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
        std::size_t selected;
    } steps[] = {
        {Qt::Key_Tab, {}, "row 0", 0},  // Tab brings the focus to the first row, selecting nothing
        {Qt::Key_Down, {}, "row 1", 1},
        {Qt::Key_Right, {}, "row 2", 1},
        {Qt::Key_Down, Qt::ShiftModifier, "row 2", 1},  // Shift never leaves the rows it extends over
        {Qt::Key_Down, {}, "row 2", 1},                 // the last row keeps the keys
        {Qt::Key_Home, {}, "row 0", 1},
        {Qt::Key_End, {}, "row 2", 1},
        {Qt::Key_PageUp, {}, "row 0", 1},
        {Qt::Key_PageDown, {}, "row 2", 1},
        {Qt::Key_Up, {}, "row 1", 1},
        {Qt::Key_Tab, {}, "after", 1},                   // one Tab leaves, from any row
        {Qt::Key_Backtab, Qt::ShiftModifier, "row 1", 1},  // and Shift+Tab comes back to the row it left
        {Qt::Key_Up, Qt::ShiftModifier, "row 0", 2},
        {Qt::Key_Left, {}, "row 0", 2},  // so does the first
        {Qt::Key_Backtab, Qt::ShiftModifier, "before", 2},
    };
    before->setFocus(Qt::TabFocusReason);
    std::string walked = where();
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        walked += " > " + where();
        EXPECT_EQ(where(), step.focus) << walked;
        EXPECT_EQ(list.models.selection.selected.size(), step.selected) << walked;
    }
}

// A screen reader sees the list as a list of its rows in view, each named by its title, valued by
// what the row shows beside it, selected while selected, with its buttons as children that act.
TEST(TrackListView, ScreenReadersSeeEachRowInViewWithItsButtons) {
    PaintedItemsAccessible::install();
    QScrollArea pane;
    ListFixture list(test::songs(200));
    list.models.preferences.emplace("s1", test::preference(list.tracks[1], TrackAffinity::liked));
    pane.setWidgetResizable(true);
    pane.setWidget(list.view.release());
    auto* view = static_cast<TrackListView*>(pane.widget());
    test::render(pane, {900, 400});
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::List);
    EXPECT_EQ(face->text(QAccessible::Name), "Songs");
    ASSERT_GT(face->childCount(), 3);
    EXPECT_LE(face->childCount(), 400 / view->rowHeight() + 2) << "the rows in view, not the whole list";
    QAccessibleInterface* row = face->child(1);
    EXPECT_EQ(row->role(), QAccessible::ListItem);
    EXPECT_EQ(row->text(QAccessible::Name), "Song 1");
    EXPECT_EQ(row->text(QAccessible::Value), "Artist s1, 3:20");
    EXPECT_EQ(row->text(QAccessible::Description), "Artist s1, 3:20") << "what reaches a reader over AT-SPI";
    EXPECT_FALSE(row->state().selected);
    ASSERT_EQ(row->childCount(), 5);
    const char* buttons[] = {"Play Song 1", "Like Song 1", "Rest Song 1 for 90 days", "Dislike Song 1", "Actions for Song 1"};
    for (int part = 0; part < 5; ++part) EXPECT_EQ(row->child(part)->text(QAccessible::Name), buttons[part]);
    EXPECT_TRUE(row->child(1)->state().checked) << "the like is on";
    EXPECT_EQ(row->child(1)->role(), QAccessible::CheckBox) << "a switch, read as on or off";
    EXPECT_TRUE(view->rowRect(1).translated(view->mapToGlobal(QPoint())).contains(row->rect()));

    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(row->state().selected);
    EXPECT_FALSE(face->child(0)->state().selected);
    row->child(3)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(list.models.log.back(), "dislike s1");

    // Scrolled, the children are the rows then in view.
    pane.verticalScrollBar()->setValue(100 * (view->rowHeight() + TrackListView::separatorRoom));
    QCoreApplication::processEvents();
    EXPECT_EQ(face->child(0)->text(QAccessible::Name), "Song 100");
}

TEST(TrackListView, RowsShowStoredCreditsAndAskForThoseTheLibraryLacks) {
    ListFixture list(test::songs(3));
    list.models.libraryCredits["s0"] = {
        MusicResource{.id = ResourceID{"a", ResourceKind::artist, ResourceOrigin::catalog}, .title = "A"}};
    list.models.stored["s1"] = SongAttribution{
        .id = ResourceID{"s1"},
        .artists = {MusicResource{.id = ResourceID{"c", ResourceKind::artist, ResourceOrigin::catalog}, .title = "C"},
                    MusicResource{.id = ResourceID{"d", ResourceKind::artist, ResourceOrigin::catalog}, .title = "D"}}};
    test::render(*list.view, {900, 600});
    EXPECT_EQ(list.view->stateOf(0).creditLine(), "A");
    EXPECT_EQ(list.view->stateOf(1).creditLine(), "C, D");
    EXPECT_EQ(list.view->stateOf(2).creditLine(), "Artist s2");
    std::set<std::string> asked(list.models.lookups.begin(), list.models.lookups.end());
    EXPECT_EQ(asked, (std::set<std::string>{"request s1", "request s2"})) << "only rows without library artists";

    // The pointer over a credit line asks at once.
    list.models.lookups.clear();
    const QPointF over = list.centre(2, TrackRowLayout::Part::credits);
    QMouseEvent move(QEvent::MouseMove, over, list.view->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.view.get(), &move);
    EXPECT_NE(std::find(list.models.lookups.begin(), list.models.lookups.end(), "load s2"), list.models.lookups.end());

    list.models.lookups.clear();
    list.models.sampleMode = true;
    test::render(*list.view, {900, 600});
    EXPECT_TRUE(list.models.lookups.empty()) << "sample data is never looked up";
}

TEST(TrackListView, AGrownListKeepsItsRowsAndAnotherListResets) {
    ListFixture list(test::songs(50));
    QSignalSpy inserted(&list.view->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&list.view->model(), &QAbstractItemModel::modelReset);
    const int rowHeight = list.view->rowHeight();
    list.tracks = test::songs(100);  // same songs first, fifty more
    list.view->refresh();
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(list.view->height(), 100 * (rowHeight + TrackListView::separatorRoom) + TrackListView::bottomMargin);
    list.source.replaced();
    list.view->refresh();
    EXPECT_EQ(reset.size(), 1);
}

// A change of what rows show reaches the rows that show it and nothing else: a like of a song
// listed twice and a click on a row reach the item model as changes of those rows' data, and the
// page the list stands in lays nothing out again.
TEST(TrackListView, AChangeReachesOnlyTheRowsThatShowIt) {
    std::vector<Track> tracks = test::songs(8);
    tracks.push_back(tracks[3]);
    QWidget page;
    ListFixture list(std::move(tracks));
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new QWidget);
    column->addWidget(list.view.release());
    auto* view = static_cast<TrackListView*>(column->itemAt(1)->widget());
    test::render(page, {900, 800});
    struct LayoutRequests final : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::LayoutRequest) ++count;
            return false;
        }
    } requests;
    page.installEventFilter(&requests);
    QSignalSpy changed(&view->model(), &QAbstractItemModel::dataChanged);
    const auto changedRows = [&changed] {
        std::set<int> rows;
        for (const QList<QVariant>& change : changed) {
            for (int row = change[0].toModelIndex().row(); row <= change[1].toModelIndex().row(); ++row) rows.insert(row);
        }
        changed.clear();
        return rows;
    };

    list.models.preferences.emplace("s3", test::preference(list.tracks[3], TrackAffinity::liked));
    emit list.models.changed();
    test::settle();
    EXPECT_EQ(changedRows(), (std::set<int>{3, 8})) << "the liked song's rows, both";
    EXPECT_TRUE(view->stateOf(8).feedback.like.active);

    const TrackRowLayout fifth = view->layoutOf(5);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(fifth.title.right()) - 4, int(fifth.row.top()) + 4));
    test::settle();
    EXPECT_EQ(changedRows(), (std::set<int>{5})) << "the newly selected row";
    emit list.models.changed();
    test::settle();
    EXPECT_EQ(changedRows(), (std::set<int>{})) << "nothing a row shows changed";
    EXPECT_EQ(requests.count, 0) << "no change of the rows' heights: the page keeps its layout";
}

TEST(TrackListView, RowsAre64HighAndOnlyARestingRowIsTaller) {
    ListFixture list(test::songs(4));
    test::layOut(*list.view, {900, 600});
    const int pitch = 64 + TrackListView::separatorRoom;
    EXPECT_EQ(list.view->rowRect(1), QRect(0, pitch, 900, 64)) << "as wide as the list, under the headings' edges";
    EXPECT_EQ(list.view->rowAt(QPoint(450, pitch - 1)), -1) << "the separator belongs to no row";

    // A rest on the second row: it alone grows, the rows under it move down, the list grows.
    const Date restEnd = list.models.clock.addingTimeInterval(60);
    list.models.preferences.emplace("s1", test::preference(list.tracks[1], TrackAffinity::neutral, restEnd));
    list.view->refresh();
    const QRect resting = list.view->rowRect(1);
    EXPECT_GT(resting.height(), 64);
    EXPECT_EQ(list.view->rowRect(0).height(), 64);
    EXPECT_EQ(list.view->rowRect(2).top(), resting.bottom() + 1 + TrackListView::separatorRoom);
    EXPECT_EQ(list.view->rowAt(QPoint(450, resting.bottom() - 2)), 1);
    EXPECT_EQ(list.view->rowAt(list.view->rowRect(3).center()), 3);
    EXPECT_EQ(list.view->height(), 4 * pitch + resting.height() - 64 + TrackListView::bottomMargin);

    list.models.clock = restEnd.addingTimeInterval(1);
    list.view->refresh();
    EXPECT_EQ(list.view->rowRect(1).height(), 64) << "shorter again once the rest is over";
    EXPECT_EQ(list.view->height(), 4 * pitch + TrackListView::bottomMargin);
}

TEST(TrackListView, ALongListAsksItsRowsForRestsOnlyWhileASongMayRest) {
    ListFixture list(test::songs(50'000));
    list.models.preferenceAsks = 0;
    list.view->refresh();
    EXPECT_EQ(list.models.preferenceAsks, 0) << "no song rests: no row is asked";

    const Date restEnd = list.models.clock.addingTimeInterval(60);
    list.models.preferences.emplace("s7", test::preference(list.tracks[7], TrackAffinity::neutral, restEnd));
    list.view->refresh();
    EXPECT_GT(list.view->rowRect(7).height(), list.view->rowRect(6).height()) << "a resting row is still found";
}

TEST(TrackRowMetrics, RowsGrowWithTheTypeSize) {
    const TrackRowMetrics standard = TrackRowMetrics::standard();
    const TrackRowMetrics large = TrackRowMetrics::standard(3);
    EXPECT_EQ(standard.rowHeight(false), 64);
    EXPECT_GT(standard.rowHeight(true), 64);
    EXPECT_GE(large.rowHeight(false), 3 * 64);
    EXPECT_GE(large.rowHeight(false), large.titleHeight + large.creditsHeight + 3 * 8) << "both lines fit";
    const TrackRowLayout layout = TrackRowLayout::compute(QRectF(0, 0, 3000, large.rowHeight(false)), {}, large, false);
    EXPECT_EQ(layout.play.width(), 3 * TrackRowLayout::playSize);
    EXPECT_EQ(layout.play.left(), 3 * TrackRowLayout::inset);
}

// At every type size and width a row's title and credits get the room of a real title, and no
// text lies under a button: side by side at the default sizes; at the accessibility sizes the
// texts start the row (a reader meets the title first), beside the play button where the row is
// wide enough, with the duration and the buttons on the line under them; narrower, the texts take
// the whole width over the play button, with the buttons on a line of their own when the row is
// narrow, closed up inside the row when it is narrower still.
TEST(TrackRowLayout, TextsKeepTheirWidthAtEveryTypeSize) {
    const struct {
        double scale;
        double width;
        bool showsTrackNumber;
        bool stacked;
        bool playBesideTexts;
        bool buttonsUnderPlay;
    } cases[] = {
        {1.0, 1000, true, false, false, false},      {1.0, 560, false, false, false, false},
        {1.5, 1000, true, false, false, false},      {53.0 / 17, 1000, true, true, true, true},
        {53.0 / 17, 1000, false, true, true, true},  {53.0 / 17, 560, true, true, false, true},
        {28.0 / 17, 560, true, true, true, true},    {53.0 / 17, 560, false, true, false, true},
        {53.0 / 17, 400, true, true, false, true},   {53.0 / 17, 300, false, true, false, true},
    };
    const QString title = QStringLiteral("Tidal Arithmetic (2012 Remaster)");
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " width " << c.width << " number " << c.showsTrackNumber);
        const TrackRowMetrics metrics = TrackRowMetrics::standard(c.scale);
        const TrackRowLayout::Options options{.showsTrackNumber = c.showsTrackNumber};
        for (const bool resting : {false, true}) {
            const double height = TrackRowLayout::height(c.width, options, metrics, resting);
            const TrackRowLayout layout = TrackRowLayout::compute(QRectF(0, 0, c.width, height), options, metrics, resting);
            EXPECT_EQ(metrics.stacks(), c.stacked);
            // Narrower than half a title, the texts take the row's whole width; beside the play
            // button they keep the room of a title's first words.
            const double advance = QFontMetricsF(metrics.titleFont).horizontalAdvance(title);
            if (c.playBesideTexts) {
                EXPECT_GE(layout.title.width(), 15 * QFontMetricsF(metrics.titleFont).averageCharWidth());
                EXPECT_GE(layout.title.width(), advance / 2);
            } else {
                EXPECT_GE(layout.title.width(), c.width > 600   ? advance
                                                : c.width > 500 ? advance / 2
                                                                : c.width - 2 * TrackRowLayout::inset * c.scale - 1);
            }
            EXPECT_GE(layout.credits.width(), layout.title.width());
            const QRectF texts = layout.title.united(layout.credits).united(resting ? layout.resting : layout.credits);
            EXPECT_TRUE(layout.row.contains(texts));
            for (const QRectF& control : {layout.play, layout.number, layout.duration, layout.like, layout.rest,
                                          layout.dislike, layout.more}) {
                if (control.isEmpty()) continue;
                EXPECT_FALSE(control.intersects(texts));
                EXPECT_TRUE(layout.row.contains(control));
            }
            EXPECT_EQ(layout.like.top() >= layout.play.bottom(), c.buttonsUnderPlay);
            EXPECT_LE(layout.like.right(), layout.rest.left()) << "the buttons close up rather than overlap";
            EXPECT_LE(layout.rest.right(), layout.dislike.left());
            EXPECT_LE(layout.dislike.right(), layout.more.left());
            if (!layout.duration.isEmpty() && std::abs(layout.duration.center().y() - layout.like.center().y()) < 1) {
                EXPECT_LE(layout.duration.right(), layout.like.left()) << "the duration before the buttons";
            }
            if (resting) {
                EXPECT_GT(layout.resting.height(), 0);
            }
            if (c.stacked) {
                EXPECT_LE(layout.title.top(), layout.row.top() + TrackRowLayout::inset * c.scale);
                if (c.playBesideTexts) {
                    EXPECT_GT(layout.title.left(), layout.play.right());
                    EXPECT_GE(layout.like.top(), texts.bottom());
                } else {
                    EXPECT_GE(layout.play.top(), texts.bottom());
                }
            }
        }
        if (!c.stacked) {
            EXPECT_EQ(TrackRowLayout::height(c.width, options, metrics, false), std::ceil(64 * c.scale));
        }
    }
}

// With the largest text, a row in a page column of 1380-point window (the Songs page beside the
// sidebar) is as tall as its texts and one line of buttons: the page shows whole rows under its
// title and filter, not the top of one.
TEST(TrackRowLayout, ALargeTextRowBesideThePlayButtonIsAsTallAsItsTextsAndOneLineOfButtons) {
    const TrackRowMetrics metrics = TrackRowMetrics::standard(53.0 / 17);
    const double column = 1380 - 2 * 24 - 312 - 24 - 24;
    const double height = TrackRowLayout::height(column, {}, metrics, false);
    const TrackRowLayout layout = TrackRowLayout::compute(QRectF(0, 0, column, height), {}, metrics, false);
    const double texts = layout.credits.bottom() - layout.title.top();
    EXPECT_GT(layout.title.left(), layout.play.right()) << "the play button beside the texts";
    EXPECT_LE(height, texts + layout.more.height() + 4 * TrackRowLayout::inset);
    EXPECT_LT(height, 260) << "a whole row under the Songs page's title and filter";
}

TEST(TrackListView, RowsGrowWithTheListsFont) {
    ListFixture list(test::songs(2));
    QFont larger = QApplication::font();
    if (larger.pixelSize() > 0) {
        larger.setPixelSize(larger.pixelSize() * 3);
    } else {
        larger.setPointSizeF(larger.pointSizeF() * 3);
    }
    list.view->setFont(larger);
    EXPECT_GE(list.view->rowHeight(), 3 * 64);
    EXPECT_EQ(list.view->rowRect(1).top(), list.view->rowHeight() + TrackListView::separatorRoom);
    list.view->show();
    list.view->resize(1000, list.view->height());
    const int wide = list.view->rowHeight();
    list.view->resize(500, list.view->height());
    EXPECT_GT(list.view->rowHeight(), wide) << "the buttons take a line of their own";
    EXPECT_EQ(list.view->height(), 2 * (list.view->rowHeight() + TrackListView::separatorRoom) + TrackListView::bottomMargin);
    list.view->resize(1000, list.view->height());
    EXPECT_EQ(list.view->rowHeight(), wide);
    list.view->setFont(QApplication::font());
    EXPECT_EQ(list.view->rowHeight(), 64) << "back at the default size";
}

// A list that fails the test when a row past its end is read: between a change of the list and
// the refresh scheduled for it, the view must read the list as it now stands.
class ShrinkingSource final : public TrackListSource {
public:
    explicit ShrinkingSource(std::vector<Track> tracks) : tracks_(std::move(tracks)) {}
    void replace(std::vector<Track> tracks) {
        tracks_ = std::move(tracks);
        ++derivation_;
    }
    RevisionListModel::Shape shape() override { return {derivation_, int(tracks_.size())}; }
    const Track& track(int row) override {
        if (row < int(tracks_.size())) return tracks_[std::size_t(row)];
        ADD_FAILURE() << "row " << row << " read from a list of " << tracks_.size();
        return fallback_;
    }
    std::optional<UUID> occurrence(int) override { return std::nullopt; }

private:
    std::vector<Track> tracks_;
    std::uint64_t derivation_ = 1;
    Track fallback_ = test::songs(1).front();
};

TEST(TrackListView, RowsAreReadAsTheListNowStandsBeforeItsRefreshArrives) {
    ShrinkingSource source(test::songs(30));
    RecordedRowModels models;
    TrackListView view(TrackListView::Parts{.source = source, .models = models}, TrackListView::Options{});
    test::layOut(view, {900, 600});
    const QPoint lastShown(450, 5 * view.rowHeight() + view.rowHeight() / 2);
    QTest::mouseMove(&view, lastShown);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Down);

    // A page opened: its list is shorter and no refresh has run yet.
    source.replace(test::songs(2));
    const QModelIndex stale = view.model().index(9);
    EXPECT_FALSE(view.model().data(stale, Qt::DisplayRole).isValid());
    test::render(view, {900, 600});
    QTest::mouseMove(&view, lastShown + QPoint(0, 1));
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::mouseClick(&view, Qt::LeftButton, {}, lastShown);
    EXPECT_EQ(view.model().rowCount(), 2);
    EXPECT_LE(view.lastPaintedRows(), 2);

    source.replace({});
    test::render(view, {900, 600});
    EXPECT_EQ(view.lastPaintedRows(), 0);
}

// A source that counts how often its list is read.
class CountingSource final : public TrackListSource {
public:
    explicit CountingSource(std::vector<Track> tracks) : tracks_(std::move(tracks)) {}
    void replace(std::vector<Track> tracks) {
        tracks_ = std::move(tracks);
        ++derivation_;
    }
    RevisionListModel::Shape shape() override {
        ++reads;
        return {derivation_, int(tracks_.size())};
    }
    const Track& track(int row) override { return tracks_[std::size_t(row)]; }
    std::optional<UUID> occurrence(int) override { return std::nullopt; }
    int reads = 0;

private:
    std::vector<Track> tracks_;
    std::uint64_t derivation_ = 1;
};

// A list on a page the shown window hides reads nothing at a like: its source (which may derive
// from every preference) is read once the page shows again, and the rows are the new ones then.
// A list in no shown window reads at once, as one being built must.
TEST(TrackListView, AHiddenPageReadsItsListOnceItShows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* page = new QWidget;
    layout->addWidget(page);
    auto* pageLayout = new QVBoxLayout(page);
    CountingSource source(test::songs(3));
    RecordedRowModels models;
    auto* view = new TrackListView(TrackListView::Parts{.source = source, .models = models}, TrackListView::Options{});
    pageLayout->addWidget(view);
    window.resize(900, 600);
    window.show();
    test::settle();
    page->hide();
    test::settle();

    source.replace(test::songs(5));
    const int before = source.reads;
    for (int like = 0; like < 3; ++like) {
        emit models.changed();
        test::settle();
    }
    EXPECT_EQ(source.reads, before) << "nothing read while hidden";
    EXPECT_EQ(view->model().rowCount(), 3);

    page->show();
    test::settle();
    EXPECT_GT(source.reads, before);
    EXPECT_EQ(view->model().rowCount(), 5);

    // Not yet shown anywhere: read at once.
    window.hide();
    source.replace(test::songs(2));
    emit models.changed();
    test::settle();
    EXPECT_EQ(view->model().rowCount(), 2);
}

TEST(TrackListView, MarkupAndAmpersandsShowAsWritten) {
    const QString title = QStringLiteral("<b>x</b> & y");
    ListFixture list({test::song("s1", title.toStdString())});
    EXPECT_EQ(list.view->stateOf(0).title, title);
    const QString tooltip = list.view->model().data(list.view->model().index(0), Qt::ToolTipRole).toString();
    QTextDocument shown;
    shown.setHtml(tooltip);
    EXPECT_EQ(shown.toPlainText(), title) << "the tooltip reads as written";

    list.models.playlists = {test::playlist(title.toStdString())};
    TrackActionsMenu menu(list.tracks[0], list.models);
    QMenu* playlists = nullptr;
    for (QAction* action : menu.actions()) {
        if (action->menu()) playlists = action->menu();
    }
    ASSERT_NE(playlists, nullptr);
    ASSERT_EQ(playlists->actions().size(), 1);
    EXPECT_EQ(playlists->actions()[0]->text(), QStringLiteral("<b>x</b> && y"));
    EXPECT_TRUE(QKeySequence::mnemonic(playlists->actions()[0]->text()).isEmpty()) << "no accelerator";
    playlists->actions()[0]->trigger();
    EXPECT_EQ(list.models.log, (std::vector<std::string>{"playlist s1"}));
}

TEST(TrackActionsMenu, EndRestOnlyWhileARestIsSet) {
    RecordedRowModels models;
    const Track track = test::song("s1", "Song");
    auto titles = [&] {
        TrackActionsMenu menu(track, models);
        QStringList list;
        for (QAction* action : menu.actions()) {
            if (!action->isSeparator()) list << action->text();
        }
        return list;
    };
    EXPECT_EQ(titles(), (QStringList{"Add to queue", "Add to playlist", "Like", "Dislike", "Rest for 90 days"}));
    models.preferences.emplace(
        "s1", test::preference(track, TrackAffinity::liked, models.clock.addingTimeInterval(-86400)));
    EXPECT_EQ(titles().last(), "End rest");
}

}  // namespace
}  // namespace track_list_view_test
}  // namespace lorvane
