// The item the keys stand on in a page's lists and grids stays the same item: a grid's current card
// across a list that empties and comes back or gains cards before it, a grid rebuilt in its place,
// and the long song list that takes the keys from a "Load more" that goes, which keeps its rows in
// view. Shift+F10 opens the menu of every list, grid and card, as the menu key does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/pages/TrackListBody.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/tracks/VectorTrackSource.h"
#include "Lorvane/views/FocusInView.h"
#include "Lorvane/views/KeyKeeper.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/MenuKeys.h"
#include "pages/VectorResources.h"
#include "support/WidgetRender.h"
#include "tracks/TrackDoubles.h"

namespace lorvane {
namespace kept_items_test {
namespace {

constexpr int gridWidth = 4 * 156 + 3 * 16;

// A window of the application as the composition gives it one: the keys' owner, the focus
// follower and the menu key's rule, with a page region of its own.
struct Window {
    QWidget window;
    KeyKeeper keeper{&window};
    FocusInView follow{&window};
    MenuKeys menuKeys{&window};
    QWidget* page = new QWidget(&window);
    QVBoxLayout* column = new QVBoxLayout(page);

    Window() {
        (new QVBoxLayout(&window))->addWidget(page);
        KeyRegion::mark(*page);
    }
    void show(QSize size = {900, 700}) {
        window.resize(size);
        window.show();
        QApplication::setActiveWindow(&window);
        test::settle();
    }
};

TEST(KeptItems, AGridsCurrentCardFollowsItsResource) {
    const struct {
        const char* name;
        std::function<void(test::VectorResources&)> change;
        int expected;
    } cases[] = {
        {"the list empties and comes back", [](test::VectorResources& source) { source.resources.clear(); }, 2},
        {"a card comes before it", [](test::VectorResources& source) {
             source.resources.insert(source.resources.begin(), test::VectorResources(1).resources.front());
             source.resources.front().id.rawValue = "new";
         },
         3},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        test::VectorResources source(10);
        test::NoCards cards;
        ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
        grid.refresh();
        grid.resize(gridWidth, grid.heightForWidth(gridWidth));
        grid.setCurrentIndex(2);
        const std::vector<MusicResource> before = source.resources;
        each.change(source);
        ++source.derivation;
        grid.refresh();
        if (source.resources.empty()) {
            EXPECT_EQ(grid.currentIndex(), -1);
            source.resources = before;
            ++source.derivation;
            grid.refresh();
        }
        EXPECT_EQ(grid.currentIndex(), each.expected);
        ASSERT_GE(grid.currentIndex(), 0);
        EXPECT_EQ(grid.resource(grid.currentIndex()).id.rawValue, "a2");
    }
}

// A grid deleted and built again in its place takes the keys on the card they stood on.
TEST(KeptItems, AGridRebuiltTakesTheKeysOnTheSameCard) {
    Window w;
    test::VectorResources source(12);
    test::NoCards cards;
    const auto grid = [&] {
        auto* made = new ResourceGridView(ResourceGridView::Parts{.source = source, .actions = cards}, w.page);
        made->refresh();
        w.column->insertWidget(0, made);
        made->show();
        return made;
    };
    w.column->addWidget(new QPushButton(QStringLiteral("Below"), w.page));
    ResourceGridView* old = grid();
    w.show();
    old->setFocus(Qt::TabFocusReason);
    old->setCurrentIndex(6);
    test::settle();
    delete old;
    ResourceGridView* rebuilt = grid();
    test::settle();
    test::settle();
    ASSERT_TRUE(rebuilt->hasFocus());
    EXPECT_EQ(rebuilt->currentIndex(), 6);
}

// The last "Load more" under a long song list goes: the list takes the keys on a row in view where
// the button stood, and the page stays where the user was, not scrolled to the list's first row.
TEST(KeptItems, TheListTakesTheKeysFromALoadMoreThatGoesWhereItStood) {
    Window w;
    std::vector<Track> tracks = test::songs(200);
    VectorTrackSource songs(tracks);
    test::RecordedRowModels models;
    auto* list = new TrackListView(TrackListView::Parts{.source = songs, .models = models}, {});
    list->refresh();
    TrackListBody body(*list);
    auto* scroll = new PageScrollArea(w.page);
    w.column->addWidget(scroll);
    auto* footer = new QWidget;
    auto* more = new QPushButton(QStringLiteral("Load more"), footer);
    (new QVBoxLayout(footer))->addWidget(more);
    scroll->setPage(nullptr, &body, footer, true);
    w.show();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    test::settle();
    more->setFocus(Qt::TabFocusReason);
    test::settle();
    const int scrolled = scroll->verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);

    tracks = test::songs(300);
    songs.replaced();
    more->hide();
    test::settle();
    test::settle();
    ASSERT_TRUE(list->hasFocus());
    ASSERT_TRUE(list->currentRow().has_value());
    EXPECT_GT(*list->currentRow(), 150) << "the keys went to the list's first rows";
    EXPECT_GT(scroll->verticalScrollBar()->value(), scrolled / 2) << "the page jumped to the top";
    const QRect row = list->rowRect(*list->currentRow());
    EXPECT_TRUE(scroll->viewport()->rect().intersects(
        QRect(list->mapTo(scroll->viewport(), row.topLeft()), row.size())))
        << "the row holding the keys is out of view";
    scroll->setPage(nullptr, nullptr, nullptr, true);
    delete list;
}

TEST(KeptItems, ShiftF10OpensTheMenuOfEveryListGridAndCard) {
    const struct {
        const char* name;
        std::function<QWidget*(QWidget& page, test::VectorResources&, test::NoCards&, VectorTrackSource&,
                               test::RecordedRowModels&)>
            make;
    } cases[] = {
        {"a card grid",
         [](QWidget& page, test::VectorResources& source, test::NoCards& cards, VectorTrackSource&,
            test::RecordedRowModels&) -> QWidget* {
             auto* grid = new ResourceGridView(ResourceGridView::Parts{.source = source, .actions = cards}, &page);
             grid->refresh();
             grid->setCurrentIndex(1);
             return grid;
         }},
        {"a shelf's card",
         [](QWidget& page, test::VectorResources& source, test::NoCards& cards, VectorTrackSource&,
            test::RecordedRowModels&) -> QWidget* { return new ResourceCard(source.resources[1], cards, nullptr, &page); }},
        {"a song list",
         [](QWidget& page, test::VectorResources&, test::NoCards&, VectorTrackSource& songs,
            test::RecordedRowModels& models) -> QWidget* {
             auto* list = new TrackListView(TrackListView::Parts{.source = songs, .models = models}, {}, &page);
             list->refresh();
             return list;
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        Window w;
        test::VectorResources source(4);
        test::NoCards cards;
        std::vector<Track> tracks = test::songs(5);
        VectorTrackSource songs(tracks);
        test::RecordedRowModels models;
        auto* before = new QPushButton(QStringLiteral("Before"), w.page);
        w.column->addWidget(before);
        QWidget* view = each.make(*w.page, source, cards, songs, models);
        w.column->addWidget(view);
        w.show();
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        test::settle();
        ASSERT_EQ(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        QMenu* menu = view->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr) << "Shift+F10 opened no menu";
        EXPECT_TRUE(menu->isVisible());
        menu->close();
    }
}

}  // namespace
}  // namespace kept_items_test
}  // namespace lorvane
