// The page blocks as widgets: the filter bar's forms, the collection bar's width classes and rows,
// the long list scrolled by the page at 300,000 songs, the card grid's model and painting, the
// album's disc headers, plain-text artist links and the load notices' buttons.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include <functional>
#include <memory>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QScrollArea>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <QWheelEvent>

#include "support/ItemModelTesting.h"
#include "pages/LongSongList.h"
#include "support/WidgetRender.h"
#include "VectorResources.h"
#include "tracks/TrackDoubles.h"

#include "Lorvane/pages/AlbumTrackRows.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/DetailHeaderState.h"
#include "Lorvane/pages/ImportCardSurface.h"
#include "Lorvane/pages/ImportInvitationCard.h"
#include "Lorvane/pages/LoadMoreControl.h"
#include "Lorvane/pages/PageLoadIndicator.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceCardPainter.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/ResourceDetailHeader.h"
#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/pages/ResourceCardCaptions.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/pages/ResourceCardCaption.h"
#include "Lorvane/pages/ResourceShelf.h"
#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/pages/TextLink.h"
#include "Lorvane/pages/TrackListBody.h"
#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/tracks/VectorTrackSource.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionTheme.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "TamselUI/ClampedText.h"
#include "TamselUI/Environment.h"
#include "TamselUI/SymbolView.h"

namespace lorvane {
namespace page_blocks_test {
namespace {

using test::NoCards;
using test::VectorResources;

TEST(CollectionFilterBarWidget, StandingAloneItTurnsShortBelow500Points) {
    CollectionFilterBar bar(true);
    bar.setCounts(3, 10);
    test::layOut(bar, QSize(499, 40));
    EXPECT_TRUE(bar.isShort());
    EXPECT_EQ(bar.countLabel()->text(), "3 of 10");
    EXPECT_TRUE(bar.sortButton()->text().isEmpty());
    EXPECT_EQ(bar.sortButton()->symbol(), "arrow.up.arrow.down");
    EXPECT_TRUE(bar.sortButton()->trailingSymbol().isEmpty());
    // The full form stays for a screen reader and the tooltip.
    EXPECT_EQ(bar.countLabel()->accessibleName(), "Showing 3 of 10 items");
    EXPECT_EQ(bar.countLabel()->toolTip(), "Showing 3 of 10 items");
    test::layOut(bar, QSize(500, 40));
    EXPECT_EQ(bar.countLabel()->text(), "Showing 3 of 10 items");
    EXPECT_EQ(bar.sortButton()->text(), "Original order");
    // The order's title comes first, the chevron after it.
    EXPECT_TRUE(bar.sortButton()->symbol().isEmpty());
    EXPECT_EQ(bar.sortButton()->trailingSymbol(), "chevron.down");
    bar.setSort(BrowseSort::duration);
    EXPECT_EQ(bar.sortButton()->toolTip(), "Sort: Duration");

    // A bar inside a compact collection bar keeps its full texts however narrow it is.
    bar.setSharedDensity(CollectionBarDensity::compact);
    test::layOut(bar, QSize(300, 40));
    EXPECT_EQ(bar.countLabel()->text(), "Showing 3 of 10 items");

    CollectionFilterBar unsorted(false);
    EXPECT_EQ(unsorted.sortButton(), nullptr);
    unsorted.setCounts(0, 0);
    EXPECT_EQ(unsorted.countLabel()->text(), "Showing 0 of 0 items");
}

// A count of one reads in the singular, as the platform's own strings do; every other count,
// none included, in the plural.
TEST(CountTexts, ReadTheSingularWhereTheCountIsOne) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "A"};
    const struct {
        std::int64_t count;
        const char* loaded;
        const char* showing;
        const char* songs;
    } cases[] = {
        {0, "0 loaded results", "Showing 0 of 0 items", "0 songs"},
        {1, "1 loaded result", "Showing 1 of 1 item", "1 song"},
        {2, "2 loaded results", "Showing 1 of 2 items", "2 songs"},
        {1001, "1,001 loaded results", "Showing 1 of 1,001 items", "1,001 songs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceShelf::loadedText(c.count, english), c.loaded);
        CollectionFilterBar bar(false);
        bar.setLocale(english);
        bar.setCounts(std::min<std::int64_t>(c.count, 1), c.count);
        EXPECT_EQ(bar.countLabel()->accessibleName(), c.showing);
        const CatalogDetail detail{.resource = album, .trackCount = c.count};
        EXPECT_EQ(DetailHeaderState::of(album, detail, english).facts.value(0), c.songs);
    }
}

// With its text three times the default size the field's widths and the short form's threshold
// grow with it, so the placeholder is not cut in a bar whose default-size form would hold it.
TEST(CollectionFilterBarWidget, ItsWidthsGrowWithItsText) {
    CollectionFilterBar bar(true);
    bar.setCounts(6, 6);
    QFont font = bar.field()->font();
    font.setPixelSize(font.pixelSize() * 3);
    bar.field()->setFont(font);
    EXPECT_EQ(bar.field()->minimumWidth(), 3 * 120);
    EXPECT_EQ(bar.field()->maximumWidth(), 3 * 320);
    test::layOut(bar, QSize(985, 160));
    EXPECT_TRUE(bar.isShort()) << "985 points at three times the text are 328 at the default size";
    EXPECT_GE(bar.field()->width(),
              bar.field()->fontMetrics().horizontalAdvance(bar.field()->placeholderText()) + 2 * 12);
    test::layOut(bar, QSize(1600, 160));
    EXPECT_FALSE(bar.isShort());
}

// A bar too narrow for the grown field's least width, the count and the sort button lets the
// field give way, down to its default-size least width, so the three never overlap.
TEST(CollectionFilterBarWidget, TheGrownFieldGivesWayToTheCountAndTheSortButton) {
    const struct {
        int scale;
        int width;
        int fieldMinimum;  // -1: what the count and the button leave
    } cases[] = {
        {1, 450, 120},
        {3, 1200, 3 * 120},
        {3, 450, -1},
    };
    for (const auto& c : cases) {
        // A page of a fixed width, as the window is: it cannot grow to the bar's least width.
        QWidget page;
        auto* column = new QHBoxLayout(&page);
        column->setSizeConstraint(QLayout::SetNoConstraint);
        column->setContentsMargins(0, 0, 0, 0);
        auto* owned = new CollectionFilterBar(true, &page);
        column->addWidget(owned);
        CollectionFilterBar& bar = *owned;
        bar.setCounts(5, 5);
        for (QWidget* part : std::initializer_list<QWidget*>{bar.field(), bar.countLabel(), bar.sortButton()}) {
            QFont font = part->font();
            font.setPixelSize(font.pixelSize() * c.scale);
            part->setFont(font);
        }
        test::layOut(page, QSize(c.width, 200));
        test::layOut(page, QSize(c.width, 200));
        const QRect field = bar.field()->geometry();
        const QRect count = bar.countLabel()->geometry();
        const QRect sort = bar.sortButton()->geometry();
        EXPECT_LT(field.right(), count.left()) << c.scale << " at " << c.width;
        EXPECT_LT(count.right(), sort.left()) << c.scale << " at " << c.width;
        EXPECT_LE(sort.right(), c.width - 1) << c.scale << " at " << c.width;
        // A bar that asked for more would be laid out wider than the page by the collection bar.
        EXPECT_LE(bar.minimumSizeHint().width(), c.width) << c.scale << " at " << c.width;
        if (c.fieldMinimum > 0) {
            EXPECT_EQ(bar.field()->minimumWidth(), c.fieldMinimum) << c.scale << " at " << c.width;
        } else {
            EXPECT_LT(bar.field()->minimumWidth(), 3 * 120) << c.scale << " at " << c.width;
        }
    }
}

TEST(CollectionFilterBarWidget, ReportsTypingAndTheChosenOrder) {
    CollectionFilterBar bar(true);
    QSignalSpy typed(&bar, &CollectionFilterBar::filterEdited);
    std::vector<BrowseSort> chosen;
    QObject::connect(&bar, &CollectionFilterBar::sortChosen, [&](BrowseSort sort) { chosen.push_back(sort); });
    bar.field()->setText("quiet");  // set by the owner: no report
    EXPECT_EQ(typed.size(), 0);
    emit bar.field()->textEdited("quiet g");
    ASSERT_EQ(typed.size(), 1);
    EXPECT_EQ(typed.at(0).at(0).toString(), "quiet g");
    bar.sortMenu()->actions().at(1)->trigger();
    EXPECT_EQ(chosen, std::vector<BrowseSort>{BrowseSort::title});
}

TEST(ResourceCollectionBarWidget, WidthClassesAndOneOrTwoRows) {
    ResourceCollectionBar bar;
    bar.actions().apply(DetailActionsState::of({.canPlay = true, .hasShownSongs = true, .hasStation = true}));
    const struct {
        int width;
        CollectionBarDensity density;
        bool titles;
        bool shortFilter;
    } cases[] = {{950, CollectionBarDensity::regular, true, false},
                 {800, CollectionBarDensity::compact, false, false},
                 {650, CollectionBarDensity::narrow, false, true}};
    for (const auto& c : cases) {
        test::layOut(bar, QSize(c.width, bar.heightForWidth(c.width)));
        test::settle();
        EXPECT_EQ(bar.density(), c.density) << c.width;
        EXPECT_EQ(bar.actions().shuffle()->text().isEmpty(), !c.titles) << c.width;
        EXPECT_EQ(bar.actions().play()->text(), "Play") << c.width;
        EXPECT_EQ(bar.actions().shuffle()->accessibleName(), "Shuffle") << c.width;
        EXPECT_EQ(bar.filters().isShort(), c.shortFilter) << c.width;
    }
    // In one row the actions are one button tall and the filters stand beside them, not below.
    test::layOut(bar, QSize(950, bar.heightForWidth(950)));
    test::settle();
    EXPECT_EQ(bar.actions().height(), bar.actions().play()->height());
    EXPECT_LT(bar.filters().geometry().top(), bar.actions().geometry().bottom());
    // Too narrow for one row: the filters stand 16 points under the actions, at the left edge.
    const int narrow = bar.actions().sizeHint().width() + 40;
    test::layOut(bar, QSize(narrow, bar.heightForWidth(narrow)));
    test::settle();
    const QRect actions = bar.actions().geometry();
    const QRect filters = bar.filters().geometry();
    EXPECT_EQ(filters.left(), 0);
    EXPECT_EQ(filters.top(), actions.height() + 16);
}

TEST(PageScrollAreaWidget, AListOf300000SongsScrollsToItsLastRowUnderTheHeader) {
    test::LongSongList songs;
    TrackListView* list = songs.list;
    TrackListBody& body = songs.body;
    PageScrollArea area;
    auto* header = new QLabel("Songs");
    header->setFixedHeight(120);
    area.setPage(header, &body, nullptr, true);
    test::layOut(area, QSize(900, 700));
    test::settle();

    // No widget grows with the list.
    EXPECT_LE(list->height(), area.viewport()->height());
    const int expected = 120 + PageScrollArea::spacing + list->contentHeight() + PageScrollArea::bottomPadding;
    EXPECT_EQ(area.pageHeight(), expected);

    QScrollBar* bar = area.verticalScrollBar();
    bar->setValue(bar->maximum());
    test::settle();
    EXPECT_LT(header->geometry().bottom(), 0);
    test::render(area, QSize(900, 700));
    const int lastRow = 299999;
    const QRect last = list->rowRect(lastRow);
    EXPECT_GE(last.top(), 0);
    EXPECT_LE(last.bottom(), list->height());
    EXPECT_EQ(list->rowAt(last.center()), lastRow);
    EXPECT_GT(list->lastPaintedRows(), 0);
    EXPECT_LT(list->lastPaintedRows(), 20);

    // Back at the top the header shows above the first row.
    bar->setValue(0);
    test::settle();
    EXPECT_EQ(header->geometry().top(), 0);
    EXPECT_EQ(list->geometry().top(), 120 + PageScrollArea::spacing);
    EXPECT_EQ(list->rowAt(QPoint(100, 10)), 0);
    area.setPage(nullptr, nullptr, nullptr, true);
    delete list;
}

TEST(ResourceCardPainter, TheAlbumCaseDrawnAheadLooksAsTheCaseDrawnOnTheCard) {
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "Quiet Rooms", .subtitle = "Moss"};
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage ahead = AlbumCaseOverlay::rendered(ResourceCardLayout().cardWidth(), ratio);
        auto card = [&](const QImage* caseImage) {
            QImage image(QSize(200, 260) * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::black);
            QPainter painter(&image);
            ResourceCardPainter::paint(painter, nullptr, ResourceCardLayout(),
                                       QRect(20, 10, ResourceCardLayout().cardWidth(), 240), album,
                                       ResourceCardCaption::of(album, QLocale::c(), ResourceCardLayout()), nullptr,
                                       false, caseImage);
            return image;
        };
        const QImage drawn = card(nullptr);
        const QImage laid = card(&ahead);
        // The same picture, up to the rounding of the rim's anti-aliased edge.
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = laid.pixel(x, y);
                if (std::abs(qRed(a) - qRed(b)) > 3 || std::abs(qGreen(a) - qGreen(b)) > 3 ||
                    std::abs(qBlue(a) - qBlue(b)) > 3) {
                    ++differing;
                }
            }
        }
        EXPECT_LT(differing, drawn.width() * 2) << ratio;
    }
}

// The focus ring is the accent's; on a cover of that very colour (or a yellow one) it must still
// read as a ring: across its edge, from the ring inwards, the brightness falls and rises again.
TEST(ResourceCardPainter, TheFocusRingReadsOnACoverOfItsOwnColour) {
    const QColor accent(0xF4, 0x77, 0x35);
    for (const QColor cover : {accent, QColor(0xF5, 0xD0, 0x3B)}) {
        for (const bool circular : {false, true}) {
            QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0x0A, 0x0A, 0x0C));
            QPainter painter(&image);
            const QRect card(20, 20, 156, 190);
            painter.setPen(Qt::NoPen);
            painter.setBrush(cover);
            painter.drawRect(QRect(card.left(), card.top(), card.width(), card.width()));
            ResourceCardPainter::paintFocus(painter, card, accent, circular);
            painter.end();
            // Along the middle of the left edge: the ring, then what lies inside it, then the cover.
            const int y = card.top() + card.width() / 2;
            int darkest = 255;
            for (int x = card.left() + 2; x <= card.left() + 5; ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
            const int ring = qGray(image.pixel(card.left() + 1, y));
            const int inside = qGray(image.pixel(card.left() + 12, y));
            EXPECT_LT(darkest, ring / 2) << "no dark edge beside the ring, cover " << cover.name().toStdString()
                                         << (circular ? " (round)" : "");
            EXPECT_LT(darkest, inside / 2) << cover.name().toStdString();
        }
    }
}

TEST(ResourceGridViewWidget, PaintsOnlyTheCardsOnScreenAndOpensTheOneClicked) {
    VectorResources source(5000);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    const auto tester = test::testedModel(grid.model());
    grid.refresh();
    EXPECT_EQ(grid.model().rowCount(), 5000);
    grid.setWindowed(true);
    test::render(grid, QSize(4 * 156 + 3 * 16, 600));
    EXPECT_EQ(grid.contentHeight(4 * 156 + 3 * 16), 1250 * (grid.cardRect(0).height() + 16) - 16);
    EXPECT_LE(grid.lastPaintedCards(), 4 * 3);
    grid.setScrollOffset(grid.contentHeight(grid.width()) - 600);
    test::render(grid, QSize(4 * 156 + 3 * 16, 600));
    EXPECT_GT(grid.lastPaintedCards(), 0);
    const QRect lastCard = grid.cardRect(4999);
    EXPECT_EQ(grid.indexAt(lastCard.center()), 4999);
    // The gap between two cards belongs to neither.
    EXPECT_EQ(grid.indexAt(QPoint(156 + 8, grid.cardRect(4996).center().y())), -1);

    source.resources.resize(100);
    source.derivation = 2;
    grid.refresh();
    EXPECT_EQ(grid.model().rowCount(), 100);

    // A card that opens its page empties the list before the grid's refresh: a paint or a click
    // in between reads nothing the list no longer has.
    grid.setScrollOffset(0);
    source.resources.clear();
    source.derivation = 3;
    test::render(grid, QSize(4 * 156 + 3 * 16, 600));
    EXPECT_EQ(grid.lastPaintedCards(), 0);
    EXPECT_EQ(grid.indexAt(grid.cardRect(0).center()), -1);
}

// A card is as tall as its caption: the measure the grid and the shelf take without laying the
// caption out agrees with the laid-out caption, short and long, with and without a release date.
TEST(ResourceCardLayoutSizes, ACardIsAsTallAsTheCaptionItDraws) {
    const std::string longTitle = "An Unreasonably Long Album Title That Wraps And Then Is Cut Short";
    const struct {
        ResourceKind kind;
        std::string title;
        std::string subtitle;
        bool dated;
    } cases[] = {
        {ResourceKind::artist, "Fennel Radio", "", false},
        {ResourceKind::album, "Tidal Arithmetic", "Fennel Radio", false},
        {ResourceKind::album, "Tidal Arithmetic", "Fennel Radio", true},
        {ResourceKind::album, longTitle, longTitle, true},
        {ResourceKind::playlist, longTitle, "Local playlist", true},  // only an album shows its date
    };
    for (const auto& c : cases) {
        const MusicResource resource{.id = ResourceID{"r", c.kind}, .title = c.title, .subtitle = c.subtitle,
                                     .releaseDate = c.dated ? std::optional<Date>(Date(0)) : std::nullopt};
        const int drawn = ResourceCardCaption::of(resource, QLocale::c(), ResourceCardLayout()).height();
        EXPECT_EQ(ResourceCardLayout().captionHeight(resource), std::max(ResourceCardLayout().minimumCaption(), drawn))
            << c.title << " / " << c.subtitle << " / " << c.dated;
    }
}

// Rows of one-line captions leave no band under the cards beyond the grid's own gap; one long
// caption makes every row as tall as it needs.
TEST(ResourceGridViewWidget, RowsAreAsTallAsTheirTallestCard) {
    VectorResources source(8);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    const int width = 4 * 156 + 3 * 16;
    const int shortCard = ResourceCardLayout().cardHeight(source.resources[0]);
    EXPECT_EQ(grid.heightForWidth(width), 2 * shortCard + ResourceCardLayout().gap());
    EXPECT_LE(shortCard, ResourceCardLayout().cardHeight() - 40) << "a short caption reserves the longest form";

    source.resources[5].title = "An Unreasonably Long Album Title That Wraps And Then Is Cut Short";
    source.derivation = 2;
    grid.refresh();
    const int tallCard = ResourceCardLayout().cardHeight(source.resources[5]);
    EXPECT_GT(tallCard, shortCard);
    EXPECT_EQ(grid.heightForWidth(width), 2 * tallCard + ResourceCardLayout().gap());
}

// A shelf's row is as tall as its tallest card, and grows when a further page brings a taller one.
TEST(ResourceShelfWidget, TheRowIsAsTallAsItsTallestCard) {
    VectorResources source(3);
    NoCards cards;
    QWidget* row = ResourceShelf::row({}, source.resources, cards, nullptr, false);
    const int shortCard = ResourceCardLayout().cardHeight(source.resources[0]);
    EXPECT_EQ(row->height(), shortCard);
    source.resources.push_back(MusicResource{.id = ResourceID{"long", ResourceKind::album},
                                             .title = "An Unreasonably Long Album Title That Wraps",
                                             .subtitle = "Artist",
                                             .releaseDate = Date(0)});
    ResourceShelf::extend(row, source.resources, cards, nullptr);
    EXPECT_EQ(row->height(), ResourceCardLayout().cardHeight(source.resources.back()));
    EXPECT_GT(row->height(), shortCard);
    delete row;
}

// A shelf that read its next page shows the first new card near its leading edge with a third of
// the card before it still in view, so the row says more lies that way; Shift turns the wheel
// sideways over it, both ways, while the plain wheel is left to the page.
TEST(ResourceShelfWidget, AfterLoadMoreTheCardBeforeShowsAndShiftWheelScrollsTheRow) {
    VectorResources source(10);
    NoCards cards;
    std::unique_ptr<QWidget> row(ResourceShelf::row({}, source.resources, cards, nullptr, false));
    row->setAttribute(Qt::WA_DontShowOnScreen);
    row->show();
    row->resize(4 * 156 + 3 * 16 + 40, row->height());
    auto* area = static_cast<QScrollArea*>(row.get());
    QScrollBar* bar = area->horizontalScrollBar();
    VectorResources more(20);
    QWidget* first = ResourceShelf::extend(row.get(), more.resources, cards, nullptr);
    ASSERT_NE(first, nullptr);
    const int shown = bar->value();
    const QRect before = area->widget()->layout()->itemAt(9)->widget()->geometry();
    EXPECT_GE(before.x() + before.width() - shown, 156 / 3) << "the card before the new ones still shows a third";
    EXPECT_LT(before.left(), shown) << "and is cut by the edge";
    EXPECT_GE(first->x() - shown, 0);
    EXPECT_LE(first->geometry().right() - shown, area->viewport()->width()) << "the first new card shows whole";

    auto wheel = [&](Qt::KeyboardModifiers modifiers, int steps) {
        const QPointF at(20, 20);
        QWheelEvent event(at, area->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(area->viewport(), &event);
        return event.isAccepted();
    };
    bar->setValue(0);
    EXPECT_FALSE(wheel(Qt::NoModifier, 1)) << "the plain wheel goes on to the page";
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(wheel(Qt::ShiftModifier, 1));
    const int one = bar->value();
    EXPECT_GT(one, 0) << "the wheel turned towards the user moves the row on";
    EXPECT_LT(one, area->viewport()->width()) << "a step, not a page";
    EXPECT_TRUE(wheel(Qt::ShiftModifier, -1));
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(wheel(Qt::ShiftModifier, -1)) << "at the row's start the page stays where it is";
}

// A shelf with a scroll bar keeps room for it only while its cards are wider than the row: three
// cards in a wide row stand as tall as the cards alone, twelve in a narrow one get the bar's room.
TEST(ResourceShelfWidget, TheScrollBarsRoomOnlyWhileTheCardsOverflow) {
    VectorResources source(3);
    NoCards cards;
    std::unique_ptr<QWidget> row(ResourceShelf::row({}, source.resources, cards, nullptr, true));
    // A hidden widget hears of its new size only when shown; a page's shelf is shown.
    row->setAttribute(Qt::WA_DontShowOnScreen);
    row->show();
    const int card = ResourceCardLayout().cardHeight(source.resources[0]);
    row->resize(1000, row->height());
    EXPECT_EQ(row->height(), card);
    row->resize(2 * 156 + 16, row->height());
    EXPECT_GT(row->height(), card);
    row->resize(1000, row->height());
    EXPECT_EQ(row->height(), card);
}

// Over an album's release line a card says where its date comes from; anywhere else it names the
// card. The grid and a shelf's card alike; a playlist shows no date and so no note.
TEST(ResourceCardToolTips, TheReleaseLineSaysWhereItsDateComesFrom) {
    const QString note = QStringLiteral("Release date provided by Apple Music for this edition.");
    VectorResources source(2);
    source.resources[0].releaseDate = Date(0);
    source.resources[1].id = ResourceID{"p1", ResourceKind::playlist};
    source.resources[1].releaseDate = Date(0);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    test::layOut(grid, QSize(2 * 156 + 16, 600));
    const auto pointAt = [](QWidget& widget, QPoint point) {
        QMouseEvent move(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
        return widget.toolTip();
    };
    const int captionTop = ResourceCardLayout().cardWidth() + ResourceCardLayout().captionGap();
    for (int i = 0; i < 2; ++i) {
        const MusicResource& resource = source.resources[std::size_t(i)];
        const QString title = QString::fromStdString(resource.title);
        const int lastLine =
            captionTop + ResourceCardCaption::of(resource, QLocale(), ResourceCardLayout()).height() - 3;
        const QString overLastLine = resource.id.kind == ResourceKind::album ? note : title;
        ResourceCard card(resource, cards, nullptr);
        const struct {
            const char* name;
            QWidget* widget;
            QPoint origin;
        } surfaces[] = {{"grid", &grid, grid.cardRect(i).topLeft()}, {"card", &card, QPoint(0, 0)}};
        for (const auto& s : surfaces) {
            EXPECT_EQ(pointAt(*s.widget, s.origin + QPoint(40, 40)), title) << s.name << " " << i << ": artwork";
            EXPECT_EQ(pointAt(*s.widget, s.origin + QPoint(40, captionTop + 4)), title) << s.name << " " << i;
            EXPECT_EQ(pointAt(*s.widget, s.origin + QPoint(40, lastLine)), overLastLine) << s.name << " " << i;
        }
    }
}

// The grid is as usable from the keyboard as a list of buttons: a current card that the arrows
// move by cards and rows, Return that opens it and the menu key that opens its menu.
TEST(ResourceGridViewWidget, TheKeyboardMovesTheCurrentCardOpensItAndOpensItsMenu) {
    VectorResources source(10);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    grid.resize(4 * 156 + 3 * 16, grid.heightForWidth(4 * 156 + 3 * 16));
    EXPECT_EQ(grid.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(grid.property(ownsArrowKeysProperty).toBool()) << "the arrows are the grid's, not Tab's";
    const struct {
        Qt::Key key;
        int current;
    } steps[] = {
        {Qt::Key_Right, 0},  // the first key makes the first card current
        {Qt::Key_Right, 1}, {Qt::Key_Down, 5},  {Qt::Key_Down, 9}, {Qt::Key_Down, 9},  // no card below
        {Qt::Key_Left, 8},  {Qt::Key_Up, 4},    {Qt::Key_End, 9},  {Qt::Key_Home, 0}, {Qt::Key_Left, 0},
        {Qt::Key_Right, 1},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&grid, step.key);
        EXPECT_EQ(grid.currentIndex(), step.current) << QKeySequence(step.key).toString().toStdString();
    }
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(cards.opened, std::vector<std::string>{"a1"});

    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(0, 0), grid.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(&grid, &menuKey);
    QMenu* menu = grid.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr) << "the menu key opens the current card's menu";
    ASSERT_EQ(menu->actions().size(), 1);
    menu->actions().front()->trigger();
    EXPECT_EQ(cards.toggled, std::vector<std::string>{"a1"});
    menu->close();
}

// Screen readers see each card in view, and each shelf card, as a button named after its resource,
// which opens it.
TEST(ResourceGridViewWidget, EachCardIsAnAccessibleButtonNamedAfterItsResource) {
    PaintedItemsAccessible::install();
    VectorResources source(40);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    grid.setWindowed(true);
    grid.resize(4 * 156 + 3 * 16, grid.cardRect(0).height() + 40);
    grid.show();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(face, nullptr);
    // Two rows are in view, the second in part.
    ASSERT_EQ(face->childCount(), 8);
    QAccessibleInterface* card = face->child(5);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->text(QAccessible::Name), QStringLiteral("Album 5"));
    EXPECT_EQ(card->text(QAccessible::Value), QStringLiteral("Artist"));
    EXPECT_EQ(card->role(), QAccessible::Button);
    EXPECT_EQ(face->indexOfChild(card), 5);
    EXPECT_EQ(card->rect().topLeft(), grid.mapToGlobal(grid.cardRect(5).topLeft()));
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(cards.opened, std::vector<std::string>{"a5"});
    EXPECT_EQ(grid.currentIndex(), 5);

    // A shelf's card, a widget of its own, reads and presses as a button too.
    ResourceCard shelfCard(source.resources[7], cards, nullptr);
    QAccessibleInterface* shelf = QAccessible::queryAccessibleInterface(&shelfCard);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->role(), QAccessible::Button);
    EXPECT_EQ(shelf->text(QAccessible::Name), QStringLiteral("Album 7"));
    EXPECT_EQ(shelf->text(QAccessible::Description), QStringLiteral("Artist"));
    ASSERT_NE(shelf->actionInterface(), nullptr);
    shelf->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(cards.opened, (std::vector<std::string>{"a5", "a7"}));
}

// The pointer resting on one card while the keys are on another: a reader hears the grid with the
// current card in it, never the tool tip of the card under the pointer.
TEST(ResourceGridViewWidget, AReaderHearsTheCurrentCardNotTheOneUnderThePointer) {
    PaintedItemsAccessible::install();
    VectorResources source(8);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    grid.resize(4 * 156 + 3 * 16, grid.heightForWidth(4 * 156 + 3 * 16));
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_Right);
    ASSERT_EQ(grid.currentIndex(), 1);
    const QPoint over = grid.cardRect(5).center();
    QMouseEvent move(QEvent::MouseMove, over, grid.mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &move);
    ASSERT_EQ(grid.hoveredIndex(), 5);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&grid);
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->text(QAccessible::Description).contains(QStringLiteral("Album 5")));
    QAccessibleInterface* current = face->focusChild();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->text(QAccessible::Name), QStringLiteral("Album 1"));
}

// A shelf's cards take the focus one by one: the arrows go to the card beside, scrolled into view,
// and Return opens the focused one; each card is named after its resource.
TEST(ResourceShelfWidget, TheArrowsWalkTheCardsAndReturnOpensTheFocusedOne) {
    VectorResources source(12);
    NoCards cards;
    std::unique_ptr<QWidget> row(ResourceShelf::row({}, source.resources, cards, nullptr, false));
    row->resize(2 * 156 + 16, row->height());
    row->show();
    const QList<ResourceCard*> shown = row->findChildren<ResourceCard*>();
    ASSERT_EQ(shown.size(), 12);
    EXPECT_EQ(shown[3]->accessibleName(), QStringLiteral("Album 3"));
    shown[0]->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(row->focusWidget(), Qt::Key_Right);
    ASSERT_EQ(row->focusWidget(), shown[4]);
    auto* area = qobject_cast<QScrollArea*>(row.get());
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->horizontalScrollBar()->value(), 0) << "the focused card is scrolled into view";
    QTest::keyClick(row->focusWidget(), Qt::Key_End);
    EXPECT_EQ(row->focusWidget(), shown[11]);
    QTest::keyClick(row->focusWidget(), Qt::Key_Right);
    EXPECT_EQ(row->focusWidget(), shown[11]) << "the last card keeps the keys";
    QTest::keyClick(row->focusWidget(), Qt::Key_Home);
    EXPECT_EQ(row->focusWidget(), shown[0]);
    QTest::keyClick(row->focusWidget(), Qt::Key_PageDown);
    QTest::keyClick(row->focusWidget(), Qt::Key_Left);
    QTest::keyClick(row->focusWidget(), Qt::Key_Return);
    ASSERT_EQ(cards.opened.size(), 1u);
    EXPECT_NE(cards.opened.front(), "a0") << "Page Down moved past the first card";
}

// A shelf and a grid are one Tab stop each: Tab enters at the current card and the next Tab leaves,
// and Shift+Tab comes back to the card the keys left.
TEST(ResourceShelfWidget, AShelfAndAGridAreOneTabStopEach) {
    VectorResources source(12);
    NoCards cards;
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* before = new QPushButton(QStringLiteral("Before"));
    layout->addWidget(before);
    QWidget* row = ResourceShelf::row({}, source.resources, cards, nullptr, false);
    layout->addWidget(row);
    auto* grid = new ResourceGridView(ResourceGridView::Parts{.source = source, .actions = cards});
    grid->refresh();
    layout->addWidget(grid);
    auto* after = new QPushButton(QStringLiteral("After"));
    layout->addWidget(after);
    page.resize(700, 900);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    const QList<ResourceCard*> shown = row->findChildren<ResourceCard*>();
    ASSERT_EQ(shown.size(), 12);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), shown[0]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), shown[2]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "one Tab leaves the shelf from its third card";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "one Tab leaves the grid";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), shown[2]) << "back into the shelf on the card it left";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

// The grid keeps each card's laid-out caption between paints; an album renamed in place, with no
// new list, is drawn with its new name all the same.
TEST(ResourceGridViewWidget, ACardRenamedInPlaceShowsItsNewCaption) {
    const QSize size(4 * 156 + 3 * 16, 400);
    NoCards cards;
    VectorResources source(8);
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    const QImage before = test::render(grid, size);
    source.resources[1].title = "A much longer album title that wraps onto a second line";
    source.resources[2].subtitle = "Someone Else";
    const QImage after = test::render(grid, size);

    VectorResources renamed(8);
    renamed.resources = source.resources;
    ResourceGridView fresh(ResourceGridView::Parts{.source = renamed, .actions = cards});
    fresh.refresh();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, test::render(fresh, size));
}

// The pane hands the captions one grid laid out to the next grid it builds; each is checked against
// the card it is drawn on, so a card renamed, re-credited or dated meanwhile, or another list at
// the same rows, is drawn as a grid of its own would draw it.
TEST(ResourceGridViewWidget, CaptionsHandedToTheNextGridAreDrawnOnlyWhereTheyStillDescribeTheCard) {
    const QSize size(4 * 156 + 3 * 16, 400);
    NoCards cards;
    struct Case {
        const char* name;
        std::function<void(std::vector<MusicResource>&)> change;
    };
    const std::vector<Case> cases{
        {"nothing changed", [](std::vector<MusicResource>&) {}},
        {"renamed", [](std::vector<MusicResource>& list) { list[1].title = "A much longer album title that wraps onto a second line"; }},
        {"re-credited", [](std::vector<MusicResource>& list) { list[2].subtitle = "Someone Else"; }},
        {"dated", [](std::vector<MusicResource>& list) { list[3].releaseDate = Date::fromTimeIntervalSince1970(1'600'000'000); }},
        {"another kind under the same name",
         [](std::vector<MusicResource>& list) {
             list[0].id.kind = ResourceKind::playlist;
             list[0].releaseDate = Date::fromTimeIntervalSince1970(1'600'000'000);
         }},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.name);
        ResourceCardCaptions kept;
        VectorResources source(8);
        source.resources[0].releaseDate = Date::fromTimeIntervalSince1970(1'500'000'000);
        {
            ResourceGridView first(ResourceGridView::Parts{.source = source, .actions = cards, .captions = &kept});
            first.refresh();
            test::render(first, size);
        }
        EXPECT_EQ(kept.size(), 8u);
        change.change(source.resources);
        source.derivation = 2;
        ResourceGridView next(ResourceGridView::Parts{.source = source, .actions = cards, .captions = &kept});
        next.refresh();
        ResourceGridView fresh(ResourceGridView::Parts{.source = source, .actions = cards});
        fresh.refresh();
        EXPECT_EQ(test::render(next, size), test::render(fresh, size));
    }
}

// A grid opened again on a list that has not changed takes the card height measured over it from
// the captions kept for it instead of reading every card again; the same rows derived anew, with a
// longer caption among them, are measured again and the rows grow.
TEST(ResourceGridViewWidget, AGridOpenedAgainOnTheSameListTakesTheKeptCardHeight) {
    const int width = 4 * 156 + 3 * 16;
    NoCards cards;
    ResourceCardCaptions kept;
    VectorResources source(2000);
    const auto opened = [&] {
        source.reads = 0;
        ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards, .captions = &kept});
        grid.refresh();
        return std::pair(grid.heightForWidth(width), source.reads);
    };
    const auto [firstHeight, firstReads] = opened();
    EXPECT_GE(firstReads, 2000) << "the first grid measures every caption of one-line titles";
    const auto [againHeight, againReads] = opened();
    EXPECT_EQ(againHeight, firstHeight);
    EXPECT_LT(againReads, 100);

    source.resources[1500].title = "An Unreasonably Long Album Title That Wraps And Then Is Cut Short";
    source.derivation = 2;
    const auto [changedHeight, changedReads] = opened();
    EXPECT_GE(changedReads, 1500);
    const int rows = (2000 + 3) / 4;
    EXPECT_EQ(changedHeight, rows * ResourceCardLayout().cardHeight(source.resources[1500]) + (rows - 1) * ResourceCardLayout().gap());
    EXPECT_GT(changedHeight, firstHeight);
}

TEST(AlbumTrackRowsWidget, DiscHeadersOnlyForSeveralDiscs) {
    test::RecordedRowModels models;
    AlbumTrackRows rows(AlbumTrackRows::Parts{.models = models});
    auto disc = [](std::optional<std::int64_t> number, int songs) {
        return AlbumDiscSection{.discNumber = number, .tracks = test::songs(songs)};
    };
    rows.setSections({disc(1, 2), disc(2, 1), disc(std::nullopt, 1)}, true);
    EXPECT_EQ(rows.headers(), QStringList({"Disc 1", "Disc 2", "Unspecified disc"}));
    ASSERT_EQ(rows.lists().size(), 3u);
    EXPECT_EQ(rows.lists()[0]->model().rowCount(), 2);
    // A filter that hides disc 2 leaves the others their headers.
    rows.setSections({disc(1, 2), disc(std::nullopt, 1)}, true);
    EXPECT_EQ(rows.headers(), QStringList({"Disc 1", "Unspecified disc"}));
    rows.setSections({disc(std::nullopt, 5)}, false);
    EXPECT_TRUE(rows.headers().isEmpty());
    EXPECT_EQ(rows.lists().size(), 1u);
}

// The next disc's header stands 16 points under the last row of the disc before it (its
// separator's pixel included); only the last disc keeps the band's room under its rows.
TEST(AlbumTrackRowsWidget, ADiscHeaderStandsSixteenPointsUnderTheDiscBefore) {
    test::RecordedRowModels models;
    AlbumTrackRows rows(AlbumTrackRows::Parts{.models = models});
    rows.setSections({AlbumDiscSection{.discNumber = 1, .tracks = test::songs(3)},
                      AlbumDiscSection{.discNumber = 2, .tracks = test::songs(1)}},
                     true);
    test::layOut(rows, QSize(900, rows.sizeHint().height()));
    const TrackListView* first = rows.lists()[0];
    const TrackListView* last = rows.lists()[1];
    const QLabel* header = nullptr;
    for (const QLabel* label : rows.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Disc 2")) header = label;
    }
    ASSERT_NE(header, nullptr);
    const int rowsEnd = first->y() + 3 * (first->rowHeight() + TrackListView::separatorRoom);
    EXPECT_EQ(header->y() + header->contentsMargins().top() - rowsEnd, 16);
    EXPECT_EQ(last->height(), std::max(TrackListView::minimumHeight, last->rowHeight() + TrackListView::separatorRoom +
                                                                         TrackListView::bottomMargin));
}

// The facts stand apart by drawn room; a reader hears them as a list, with no run of spaces.
TEST(ResourceDetailHeaderWidget, FactsReadAsAListWithoutTheDrawnGap) {
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "A"};
    const Track song(Track::Parts{.id = ResourceID{"t"}, .title = "T", .duration = 200});
    const CatalogDetail detail{.resource = album, .tracks = {song, song, song}, .trackCount = 3};
    ResourceDetailHeader header(nullptr, ResourceKind::album);
    header.apply(album, detail, PageLoad::ready());
    EXPECT_EQ(header.factsLabel()->text(), "3 songs   10:00");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(header.factsLabel())->text(QAccessible::Name), "3 songs, 10:00");
}

TEST(ResourceDetailHeaderWidget, ArtistLinksReadAsWrittenAndOpenTheirArtist) {
    PaintedItemsAccessible::install();
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "<b>B</b> & Co",
                              .subtitle = "Salt, Cedar & Ash"};
    ResourceDetailHeader header(nullptr, ResourceKind::album);
    std::vector<QString> requested;
    QObject::connect(&header, &ResourceDetailHeader::artistRequested,
                     [&](const std::optional<MusicResource>&, const QString& name) { requested.push_back(name); });

    // No detail yet and the page loading: the subtitle as one inert link.
    header.apply(album, std::nullopt, PageLoad::loading());
    auto links = header.artistLinks()->findChildren<TextLink*>();
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0]->text(), "Salt, Cedar & Ash");
    EXPECT_FALSE(links[0]->isEnabled());
    EXPECT_EQ(header.titleText()->text(), "<b>B</b> & Co");
    EXPECT_EQ(header.kindLabel()->text(), "ALBUM");
    EXPECT_FALSE(header.actions().isVisibleTo(&header));

    const MusicResource salt{.id = ResourceID{"r1", ResourceKind::artist}, .title = "Salt, Cedar & Ash"};
    const MusicResource other{.id = ResourceID{"r2", ResourceKind::artist}, .title = "Moss"};
    const CatalogDetail detail{.resource = album, .creditedArtists = std::vector<MusicResource>{salt, other}};
    header.apply(album, detail, PageLoad::ready());
    test::settle();
    links = header.artistLinks()->findChildren<TextLink*>();
    ASSERT_EQ(links.size(), 2);
    EXPECT_EQ(links[0]->text(), "Salt, Cedar & Ash");
    EXPECT_TRUE(links[1]->isEnabled());
    emit links[1]->clicked();
    EXPECT_EQ(requested, std::vector<QString>{"Moss"});
    // From the keyboard: Return, Enter and Space follow a link (and the window's play/pause does
    // not take Space from it); a disabled link follows nothing.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        QKeyEvent shortcut(QEvent::ShortcutOverride, key, Qt::NoModifier);
        QApplication::sendEvent(links[0], &shortcut);
        EXPECT_TRUE(shortcut.isAccepted()) << key;
        QTest::keyClick(links[0], key);
    }
    EXPECT_EQ(requested, (std::vector<QString>{"Moss", "Salt, Cedar & Ash", "Salt, Cedar & Ash", "Salt, Cedar & Ash"}));
    links[0]->setEnabled(false);
    QTest::keyClick(links[0], Qt::Key_Return);
    EXPECT_EQ(requested.size(), 4u);
    links[0]->setEnabled(true);
    // A screen reader reads each name as a link and follows it with its press action.
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(links[1]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("Moss"));
    ASSERT_NE(link->actionInterface(), nullptr);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(requested.back(), QStringLiteral("Moss"));
    links[1]->setEnabled(false);
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(requested.size(), 5u);
    links[1]->setEnabled(true);

    // Where both names fit they read as one line, the first followed by ", "; where they do not,
    // the second stands 8 points under the first, which keeps its ", ".
    auto top = [&](QWidget* widget) { return widget->mapTo(&header, QPoint(0, 0)); };
    test::layOut(header, QSize(1000, header.heightForWidth(1000)));
    EXPECT_EQ(top(links[1]).y(), top(links[0]).y());
    EXPECT_GT(top(links[1]).x(), top(links[0]).x() + links[0]->width());
    const int narrow = 160 + 24 + links[0]->sizeHint().width() + 20;
    test::layOut(header, QSize(narrow, header.heightForWidth(narrow)));
    EXPECT_EQ(top(links[1]).x(), top(links[0]).x());
    EXPECT_EQ(top(links[1]).y(), top(links[0]).y() + links[0]->parentWidget()->height() + 8);
    const auto commas = links[0]->parentWidget()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(commas.begin(), commas.end(), [](QLabel* label) { return label->text() == ", "; }));
}

TEST(ResourceDetailHeaderWidget, ASongPagesActionsStackWhenTheHeaderIsTooNarrowForTheirRow) {
    const MusicResource song{.id = ResourceID{"s1", ResourceKind::song}, .title = "Quiet", .subtitle = "Moss"};
    ResourceDetailHeader header(nullptr, ResourceKind::song);
    header.apply(song, std::nullopt, PageLoad::ready());
    header.actions().apply(DetailActionsState::of({.kind = ResourceKind::song, .canPlay = true, .hasShownSongs = true}));
    auto at = [&](QWidget* widget) { return widget->mapTo(&header, QPoint(0, 0)); };
    SessionButton* play = header.actions().play();
    SessionButton* shuffle = header.actions().shuffle();
    test::layOut(header, QSize(1000, header.heightForWidth(1000)));
    ASSERT_TRUE(shuffle->isVisibleTo(&header));
    EXPECT_EQ(at(shuffle).y(), at(play).y());
    EXPECT_EQ(at(shuffle).x(), at(play).x() + play->width() + 16);
    const int narrow = 160 + 24 + header.actions().sizeHint().width() - 1;
    test::layOut(header, QSize(narrow, header.heightForWidth(narrow)));
    EXPECT_EQ(at(shuffle).x(), at(play).x());
    EXPECT_EQ(at(shuffle).y(), at(play).y() + play->height() + 16);
}

// The artwork grows with the text; beside the texts at the default size, and with larger text while
// they keep at least its width, else above them, never wider than the header.
TEST(ResourceDetailHeaderWidget, TheArtworkGrowsWithTheTextAndGoesAboveTheTextsWhereTheyHaveNoRoomBeside) {
    const struct {
        double scale;
        int width;
        bool beside;
        int side;
    } cases[] = {
        {1.0, 800, true, 160}, {1.0, 300, true, 160}, {3.0, 1400, true, 480}, {3.0, 984, true, 480},
        {3.0, 983, false, 480}, {3.0, 400, false, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << "x at " << c.width);
        const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "Tidal Arithmetic"};
        ResourceDetailHeader header(nullptr, ResourceKind::album);
        QFont font = header.font();
        font.setPointSizeF(QApplication::font().pointSizeF() * c.scale);
        header.setFont(font);
        header.apply(album, std::nullopt, PageLoad::ready());
        test::layOut(header, QSize(c.width, header.heightForWidth(c.width)));
        const QRect artwork = test::geometryIn(header.artwork(), header);
        const QRect kind = test::geometryIn(*header.kindLabel(), header);
        EXPECT_EQ(artwork.size(), QSize(c.side, c.side));
        EXPECT_EQ(header.artwork().pointSize(), c.side) << "the picture is asked for at the side it is drawn at";
        EXPECT_EQ(artwork.left(), 0);
        if (c.beside) {
            EXPECT_EQ(kind.left(), c.side + 24);
        } else {
            EXPECT_EQ(kind.left(), 0);
            EXPECT_EQ(kind.top(), c.side + 24);
        }
        EXPECT_GE(header.height(), test::geometryIn(*header.genresLabel()->parentWidget(), header).bottom() + 1);
    }
}

// A title breaks between its words; a word wider than the column breaks where it must, and the
// second line then ends in an ellipsis: whatever the width, every line is drawn whole inside it.
TEST(ResourceDetailHeaderWidget, ATitleWrapsBetweenWordsOnAtMostTwoLinesThatFitTheColumn) {
    const MusicResource album{.id = ResourceID{"a1", ResourceKind::album}, .title = "Tidal Arithmetic"};
    ResourceDetailHeader header(nullptr, ResourceKind::album);
    header.apply(album, std::nullopt, PageLoad::ready());
    tamsel::ClampedText& title = *header.titleText();
    const QFontMetrics metrics(title.font());
    const int word = metrics.horizontalAdvance(QStringLiteral("Arithmetic")) + 2;
    const int whole = metrics.horizontalAdvance(QStringLiteral("Tidal Arithmetic")) + 2;
    const struct {
        int column;
        QStringList lines;
    } cases[] = {
        {whole, {"Tidal Arithmetic"}},
        {word, {"Tidal", "Arithmetic"}},
    };
    for (const auto& row : cases) {
        test::layOut(header, QSize(160 + 24 + row.column, header.heightForWidth(160 + 24 + row.column)));
        EXPECT_EQ(title.lines(title.width()), row.lines) << row.column;
        EXPECT_EQ(title.height(), row.lines.size() * metrics.lineSpacing()) << row.column;
    }
    const int narrow = 160 + 24 + word / 2;
    test::layOut(header, QSize(narrow, header.heightForWidth(narrow)));
    const QStringList lines = title.lines(title.width());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Tidal");
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    EXPECT_LE(title.height(), 2 * metrics.lineSpacing());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), title.width()) << line.toStdString();
}

// The failure's glyph grows with the text, and its button stays under the sentence, not the glyph.
TEST(PageLoadNoticeWidget, TheFailuresButtonStandsUnderItsSentenceAtEveryTypeSize) {
    for (const double scale : {1.0, 3.0}) {
        SCOPED_TRACE(scale);
        async::ManualExecutor executor;
        async::ManualClock clock(executor);
        PageLoadNotice notice(PageClock{clock, executor});
        notice.setLoad(PageLoad::failed(PageLoad::Reason::noPermission));
        QFont font = notice.font();
        font.setPointSizeF(QApplication::font().pointSizeF() * scale);
        notice.setFont(font);
        test::layOut(notice, QSize(560, notice.heightForWidth(560)));
        ASSERT_NE(notice.retryButton(), nullptr);
        const int sentence = test::geometryIn(*notice.textLabel(), notice).left();
        EXPECT_EQ(test::geometryIn(*notice.retryButton(), notice).left(), sentence);
        EXPECT_GE(sentence, int(24 * scale)) << "the glyph's slot grows with the text";
    }
}

TEST(PageLoadNoticeWidget, RetryButtonsFollowTheLoad) {
    async::ManualExecutor executor;
    async::ManualClock clock(executor);
    PageLoadNotice notice(PageClock{clock, executor});
    QSignalSpy retries(&notice, &PageLoadNotice::retryRequested);
    notice.setLoad(PageLoad::ready());
    EXPECT_FALSE(notice.isVisibleTo(nullptr));
    notice.setLoad(PageLoad::failed(PageLoad::Reason::noPermission));
    ASSERT_NE(notice.retryButton(), nullptr);
    EXPECT_EQ(notice.retryButton()->text(), "Connect");
    notice.retryButton()->click();
    EXPECT_EQ(retries.size(), 1);
    notice.setLoad(PageLoad::loading());
    EXPECT_EQ(notice.retryButton(), nullptr);
    EXPECT_EQ(notice.textLabel()->text(), QString::fromUtf8("Loading music…"));

    LoadMoreControl more("Load more", QStringLiteral("Albums"), Qt::AlignHCenter, PageClock{clock, executor});
    more.setLoad(PageLoad::loadingMore());
    EXPECT_FALSE(more.button()->isEnabled());
    more.setLoad(PageLoad::moreFailed(PageLoad::Reason::offline));
    EXPECT_TRUE(more.button()->isEnabled());
    EXPECT_EQ(more.button()->text(), "Try again");
    EXPECT_EQ(more.button()->accessibleName(), "Try again: Albums");
}

// The arc turns a step for each tick of the page clock that passes, and only then; with reduced
// motion the hourglass stands still whatever the clock does.
TEST(PageLoadIndicatorWidget, TurnsOnThePageClockOrStandsStill) {
    using namespace std::chrono_literals;
    for (const bool reduceMotion : {false, true}) {
        async::ManualExecutor executor;
        async::ManualClock clock(executor);
        QWidget host;
        tamsel::EnvironmentHost::install(&host, tamsel::Environment{.reduceMotion = reduceMotion});
        auto* indicator = new PageLoadIndicator(PageClock{clock, executor}, &host);
        test::layOut(host, QSize(40, 40));
        executor.runUntilIdle();
        EXPECT_EQ(indicator->isStill(), reduceMotion);
        EXPECT_EQ(indicator->findChild<tamsel::SymbolView*>() != nullptr, reduceMotion);
        EXPECT_EQ(indicator->angle(), 0);
        clock.advance(PageLoadIndicator::tick * 3);
        executor.runUntilIdle();
        EXPECT_EQ(indicator->angle(), reduceMotion ? 0 : 3 * PageLoadIndicator::stepDegrees) << reduceMotion;
        // Hidden, it stops turning and waits on the clock no more.
        host.hide();
        executor.runUntilIdle();
        const int angle = indicator->angle();
        clock.advance(1s);
        executor.runUntilIdle();
        EXPECT_EQ(indicator->angle(), angle);
        EXPECT_EQ(clock.sleeperCount(), 0u);
    }
}

TEST(ImportInvitationCardWidget, ThePrimaryButtonSpeaksOfAccessUntilItIsGranted) {
    struct Case {
        bool authorized;
        const char* primary;
        const char* note;  // a text only one of the two faces shows
    };
    for (const Case& c : {Case{true, "Import library", "You can import later in Settings."},
                          Case{false, "Connect Apple Music", "Lorvane is independent of Apple."}}) {
        ImportInvitationCard card(c.authorized);
        EXPECT_EQ(card.primaryButton()->text(), c.primary);
        QStringList texts;
        for (QLabel* label : card.findChildren<QLabel*>()) texts << label->text();
        EXPECT_TRUE(texts.contains(c.note)) << c.primary;
        EXPECT_TRUE(texts.contains("Bring your library into Lorvane"));
        QSignalSpy primary(&card, &ImportInvitationCard::primaryRequested);
        QSignalSpy notNow(&card, &ImportInvitationCard::notNowRequested);
        card.primaryButton()->click();
        card.notNowButton()->click();
        EXPECT_EQ(primary.size(), 1);
        EXPECT_EQ(notNow.size(), 1);
    }
}


// The invitation as a page header holds it: first in a column, in a page's scroll area (shown
// there at once unless more blocks are to be added first).
struct InvitationInHeader {
    explicit InvitationInHeader(bool show = true) : header(new QWidget), column(new QVBoxLayout(header)) {
        column->setContentsMargins(0, 0, 0, 0);
        card = new ImportInvitationCard(false, header);
        column->addWidget(card);
        if (show) area.setPage(header, nullptr, nullptr, true);
    }
    PageScrollArea area;
    QWidget* header;
    QVBoxLayout* column;
    ImportInvitationCard* card;
};

// The invitation at a larger text size: the card widens with its text, its benefits stack where a
// column cannot hold their longest word, and a button wider than a narrow card does not make the
// card measure its texts wider than they are drawn.
TEST(ImportInvitationCardWidget, AtALargerTextEveryWrappedTextKeepsItsLines) {
    const struct {
        double scale;
        int width;
        bool capped;  // else as wide as the page
        bool sideBySide;
    } cases[] = {
        {1.0, 1020, true, true},
        {3.1, 800, false, false},
        {3.1, 450, false, false},  // narrower than "Connect Apple Music" at that size
    };
    for (const auto& c : cases) {
        InvitationInHeader page;
        PageScrollArea& area = page.area;
        QWidget* header = page.header;
        ImportInvitationCard* card = page.card;
        QFont font = QApplication::font();
        if (font.pixelSize() > 0) {
            font.setPixelSize(int(std::lround(font.pixelSize() * c.scale)));
        } else {
            font.setPointSizeF(font.pointSizeF() * c.scale);
        }
        area.setFont(font);
        for (QLabel* label : card->findChildren<QLabel*>()) {
            QFont grown = label->font();
            grown.setPixelSize(int(std::lround(grown.pixelSize() * c.scale)));
            label->setFont(grown);
        }
        test::layOut(area, QSize(c.width, 3000));
        test::settle();
        test::layOut(area, QSize(c.width, 3000));

        EXPECT_EQ(card->width(), c.capped ? ImportCardSurface::maximumWidth : header->width()) << c.scale << " at " << c.width;
        EXPECT_EQ(card->benefitsSideBySide(), c.sideBySide) << c.scale << " at " << c.width;
        for (QLabel* label : card->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(card) || !label->wordWrap()) continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << c.scale << " at " << c.width << " (" << label->width() << "): " << label->text().toStdString();
        }
        area.setPage(nullptr, nullptr, nullptr, true);
    }
}

// Side by side, the three benefits' titles share a top line, and so do their details' first
// lines where the titles have as many lines; a one-line title does not sink beside two-line ones.
TEST(ImportInvitationCardWidget, TheBenefitTitlesShareATopLine) {
    for (const int width : {720, 1020}) {
        InvitationInHeader page;
        PageScrollArea& area = page.area;
        ImportInvitationCard* card = page.card;
        test::layOut(area, QSize(width, 3000));
        test::settle();
        ASSERT_TRUE(card->benefitsSideBySide()) << width;
        std::map<QString, int> tops;
        std::set<int> lines;
        for (const QString& title : {QStringLiteral("Brings in your library’s information"),
                                    QStringLiteral("Downloads no audio"), QStringLiteral("Leaves your account alone")}) {
            for (const QLabel* label : card->findChildren<QLabel*>()) {
                if (label->text() != title) continue;
                tops[title] = label->mapTo(card, QPoint(0, 0)).y();
                lines.insert(label->height() / label->fontMetrics().lineSpacing());
            }
        }
        ASSERT_EQ(tops.size(), 3u) << width;
        for (const auto& [title, top] : tops) {
            EXPECT_EQ(top, tops.begin()->second) << width << ": " << title.toStdString();
        }
        if (width == 720) {
            EXPECT_GT(lines.size(), 1u) << "the titles wrap to different line counts";
        }
        area.setPage(nullptr, nullptr, nullptr, true);
    }
}

// Cards, notices and messages at most 560 wide stand in a column that is measured at the page's
// whole width; each wrapped text still gets every line it needs at the width it is drawn at, at
// the narrow, default and wide page alike.
TEST(WidthCappedBlocks, WrappedTextsKeepEveryLineAtTheWidthTheyAreDrawnAt) {
    async::ManualExecutor executor;
    async::ManualClock clock(executor);
    for (const int width : {620, 1020, 1560}) {
        InvitationInHeader page(false);
        PageScrollArea& area = page.area;
        QWidget* header = page.header;
        QVBoxLayout* column = page.column;
        column->setSpacing(24);
        ImportInvitationCard* card = page.card;
        auto* kept = new PageLoadNotice(PageClock{clock, executor}, header);
        kept->setLoad(PageLoad::keptSaved(PageLoad::Reason::offline));
        column->addWidget(kept);
        auto* failure = new PageLoadNotice(PageClock{clock, executor}, header);
        failure->setLoad(PageLoad::failed(PageLoad::Reason::noSubscription));
        column->addWidget(failure);
        auto* more = new LoadMoreControl("Load more", std::nullopt, Qt::AlignLeft, PageClock{clock, executor}, header);
        more->setLoad(PageLoad::moreFailed(PageLoad::Reason::noSubscription));
        column->addWidget(more);
        area.setPage(header, nullptr, nullptr, true);
        test::layOut(area, QSize(width, 2000));
        test::settle();

        EXPECT_EQ(card->width(), ImportCardSurface::maximumWidth) << width;
        for (QLabel* label : header->findChildren<QLabel*>()) {
            if (!label->isVisibleTo(header) || !label->wordWrap()) continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << width << " (" << label->width() << "): " << label->text().toStdString();
        }
        // The kept version's link follows its sentence, in the accent colour.
        auto* link = qobject_cast<SessionButton*>(kept->retryButton());
        ASSERT_NE(link, nullptr);
        const QLabel* sentence = kept->textLabel();
        const int sentenceEnd = sentence->mapTo(kept, QPoint(sentence->width(), 0)).x();
        EXPECT_LE(link->mapTo(kept, QPoint()).x() - sentenceEnd, 8) << width;
        EXPECT_EQ(link->foreground(), SessionTheme::paletteOf(link).color()) << width;
        area.setPage(nullptr, nullptr, nullptr, true);
    }
}

}  // namespace
}  // namespace page_blocks_test
}  // namespace lorvane
