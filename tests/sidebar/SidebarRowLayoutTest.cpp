// The sidebar rows' geometry at the default and at larger type sizes: the heights the rows keep at
// the default size, rows that grow with their text, texts that keep room at the largest sizes, and
// group headings that wrap.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "Lorvane/sidebar/SidebarRowLayout.h"
#include "Lorvane/views/TextScale.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {
namespace sidebar_row_layout_test {
namespace {

using Kind = SidebarItem::Kind;

constexpr double listWidth = 312;
constexpr double largeScale = 53.0 / 17.0;

SidebarItem itemOf(Kind kind, QString metadata = {}) {
    SidebarItem item;
    item.kind = kind;
    item.text = QStringLiteral("Lorvane playlists");
    item.count = 3;
    item.metadata = std::move(metadata);
    return item;
}

double heightOf(const SidebarItem& item, const SidebarRowMetrics& metrics, double width = listWidth) {
    return SidebarRowLayout::height(item, width, metrics, QStringLiteral("Keep going with a station"),
                                    QStringLiteral("When the queue ends"), false);
}

TEST(SidebarRowLayout, RowsKeepTheirHeightsAtTheDefaultSizeAndGrowWithTheText) {
    const struct {
        const char* name;
        SidebarItem item;
        double defaultHeight;
    } cases[] = {
        {"group heading", itemOf(Kind::groupHeading), 32},
        {"local playlist", itemOf(Kind::localPlaylist), 48},
        {"Apple Music playlist", itemOf(Kind::importedPlaylist), 48},
        {"song", itemOf(Kind::track), 56},
        {"resting song", itemOf(Kind::track, QStringLiteral("Until Mar 3")), 80},
        {"station header", itemOf(Kind::stationHeader), 48},
        {"load more", itemOf(Kind::loadMore), 48},
    };
    const SidebarRowMetrics standard = SidebarRowMetrics::standard();
    const SidebarRowMetrics larger = SidebarRowMetrics::standard(1.5);
    const SidebarRowMetrics largest = SidebarRowMetrics::standard(largeScale);
    for (const auto& c : cases) {
        EXPECT_EQ(heightOf(c.item, standard), c.defaultHeight) << c.name;
        EXPECT_GE(heightOf(c.item, larger), 1.5 * c.defaultHeight) << c.name;
        EXPECT_GE(heightOf(c.item, largest), largeScale * c.defaultHeight) << c.name;
    }
    // Texts that wrap are measured in the larger font too.
    for (const Kind kind : {Kind::note, Kind::footer, Kind::moveToEnd, Kind::dayHeader}) {
        EXPECT_GT(heightOf(itemOf(kind), larger), heightOf(itemOf(kind), standard)) << int(kind);
    }
}

TEST(SidebarRowLayout, TextsKeepTheWholeRowWidthAtTheLargestSizes) {
    // Beside a 100-point artwork and "…" a 288-point row has no room left for a song's title:
    // at the accessibility sizes the texts and the artwork take lines of their own. A row's name
    // comes first, so a row the list shows only in part (the first one, under the sidebar's tabs
    // and heading) still shows whose it is; the footer's switch line comes before its texts.
    const SidebarRowMetrics largest = SidebarRowMetrics::standard(largeScale);
    const struct {
        Kind kind;
        bool nameFirst;
    } cases[] = {{Kind::track, true}, {Kind::localPlaylist, true}, {Kind::importedPlaylist, true},
                 {Kind::stationHeader, true}, {Kind::footer, false}};
    for (const auto& c : cases) {
        const SidebarItem item = itemOf(c.kind, c.kind == Kind::track ? QStringLiteral("Until Mar 3") : QString());
        const double height = heightOf(item, largest);
        const SidebarRowLayout layout = SidebarRowLayout::compute(item, QRectF(0, 0, listWidth, height), largest, false);
        EXPECT_GE(layout.text.width(), layout.surface.width() - 2 * largest.points(SidebarRowLayout::inset) - 0.5)
            << int(c.kind);
        EXPECT_LE(layout.text.bottom(), height + 0.5) << int(c.kind);
        EXPECT_LE(layout.artwork.bottom(), height + 0.5) << int(c.kind);
        if (c.nameFirst) {
            EXPECT_LE(layout.text.top(), largest.points(SidebarRowLayout::inset) + 0.5) << int(c.kind);
            EXPECT_GT(layout.artwork.top(), layout.text.bottom()) << int(c.kind);
        } else {
            EXPECT_GT(layout.text.top(), layout.artwork.bottom()) << int(c.kind);
        }
    }
    const SidebarItem playlist = itemOf(Kind::localPlaylist);
    const SidebarRowLayout besideArtwork =
        SidebarRowLayout::compute(playlist, QRectF(0, 0, listWidth, heightOf(playlist, largest)), largest, false);
    EXPECT_EQ(besideArtwork.count.center().y(), besideArtwork.artwork.center().y()) << "the count beside the artwork";
    EXPECT_GT(besideArtwork.count.left(), besideArtwork.artwork.right());
    const SidebarItem song = itemOf(Kind::track, QStringLiteral("Until Mar 3"));
    const SidebarRowLayout layout = SidebarRowLayout::compute(song, QRectF(0, 0, listWidth, heightOf(song, largest)),
                                                              largest, false);
    EXPECT_LE(layout.note.bottom(), layout.surface.bottom()) << "the note stays inside its row";
    EXPECT_EQ(layout.partAt(song, layout.more.center()), SidebarRowLayout::Part::more);
    EXPECT_EQ(layout.partAt(song, layout.title.center()), SidebarRowLayout::Part::row);
}

TEST(SidebarRowLayout, GroupHeadingsWrapWhereTheirCountLeavesTooLittleRoom) {
    const SidebarRowMetrics standard = SidebarRowMetrics::standard();
    SidebarItem heading = itemOf(Kind::groupHeading);
    heading.text = QStringLiteral("Apple Music playlists");
    const QFontMetricsF title(standard.calloutMedium);
    const double oneLine = title.horizontalAdvance(heading.text);
    const double wide = oneLine + 200;
    const double narrow = SidebarRowLayout::trailingMargin + oneLine * 0.6;
    EXPECT_EQ(heightOf(heading, standard, wide), 32);
    EXPECT_EQ(SidebarRowLayout::headingTitleWidth(heading, wide, standard), oneLine);

    const double wrapped = SidebarRowLayout::headingTitleHeight(heading, narrow, standard);
    EXPECT_GE(wrapped, 2 * title.height()) << "two lines at least";
    EXPECT_EQ(heightOf(heading, standard, narrow), std::ceil(std::max(24.0, wrapped)) + 8);
    EXPECT_LT(SidebarRowLayout::headingTitleWidth(heading, narrow, standard), oneLine);

    // The same heading at the largest size wraps at the sidebar's own width.
    const SidebarRowMetrics largest = SidebarRowMetrics::standard(largeScale);
    EXPECT_GT(heightOf(heading, largest), largeScale * 32);
}

TEST(SidebarRowMetrics, TheTypeScaleIsTheFontAgainstTheApplicationsOwn) {
    const QFont base = QApplication::font();
    const auto scaled = [&base](double factor) {
        QFont font = base;
        if (font.pixelSize() > 0) {
            font.setPixelSize(int(std::lround(font.pixelSize() * factor)));
        } else {
            font.setPointSizeF(font.pointSizeF() * factor);
        }
        return font;
    };
    EXPECT_EQ(TextScale::of(base), 1.0);
    EXPECT_NEAR(TextScale::of(scaled(3)), 3.0, 0.1);
    EXPECT_EQ(SidebarRowMetrics::standard(2).body.pixelSize(), 2 * tamsel::textStyleSize(tamsel::TextStyle::body));
    EXPECT_FALSE(SidebarRowMetrics::standard(1.5).stacks());
    EXPECT_TRUE(SidebarRowMetrics::standard(largeScale).stacks());
}

}  // namespace
}  // namespace sidebar_row_layout_test
}  // namespace lorvane
