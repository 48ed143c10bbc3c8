// Cards, their grid and their shelves at a larger text size: the card, its caption, the gaps and
// the grid's columns grow with the font, a shelf's heading wraps instead of being cut, and a glyph
// beside a text grows with it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

#include "support/WidgetRender.h"
#include "VectorResources.h"

#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ResourceCardCaption.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/pages/ResourceShelf.h"
#include "Lorvane/pages/SymbolTextScale.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/TextScale.h"

namespace lorvane {
namespace card_text_scale_test {
namespace {

class NoCards final : public ResourceCardActions {
public:
    void open(const MusicResource&) override {}
    void togglePin(const MusicResource&) override {}
    bool isPinned(const ResourceID&) const override { return false; }
};

using test::VectorResources;

// The application's font `scale` times as large, as a larger text size sets it on the window.
QFont grown(double scale) { return TextScale::grown(QApplication::font(), scale); }

const MusicResource dated{.id = ResourceID{"a", ResourceKind::album},
                          .title = "Tidal Arithmetic",
                          .subtitle = "Fennel Radio",
                          .releaseDate = Date(0)};

// The default-size points times the scale, and a caption as tall as its lines in the grown fonts.
TEST(ResourceCardLayoutScale, SizesAreThePointsTimesTheTextScale) {
    const struct {
        double scale;
        int cardWidth;
        int gap;
        int captionGap;
        int minimumCaption;
    } cases[] = {
        {1.0, 156, 16, 8, 48},
        {1.5, 234, 24, 12, 72},
        {3.1, 484, 50, 25, 149},
    };
    const int defaultCaption = ResourceCardLayout().captionHeight(dated);
    for (const auto& c : cases) {
        const ResourceCardLayout layout(c.scale);
        EXPECT_EQ(layout.cardWidth(), c.cardWidth) << c.scale;
        EXPECT_EQ(layout.gap(), c.gap) << c.scale;
        EXPECT_EQ(layout.captionGap(), c.captionGap) << c.scale;
        EXPECT_EQ(layout.minimumCaption(), c.minimumCaption) << c.scale;
        const int drawn = ResourceCardCaption::of(dated, QLocale::c(), layout).height();
        EXPECT_EQ(layout.captionHeight(dated), std::max(layout.minimumCaption(), drawn)) << c.scale;
        // Three lines of grown text: about the scale times the default caption, never less.
        EXPECT_GE(layout.captionHeight(dated), int(defaultCaption * c.scale * 0.9)) << c.scale;
        EXPECT_EQ(layout.cardHeight(dated), c.cardWidth + c.captionGap + layout.captionHeight(dated)) << c.scale;
    }
}

// A card takes its size from its font, also when the font grows after it was made.
TEST(ResourceCardWidget, GrowsWithItsFont) {
    NoCards cards;
    for (const double scale : {1.0, 3.1}) {
        QWidget page;
        auto* card = new ResourceCard(dated, cards, nullptr, &page);
        page.setFont(grown(scale));
        const ResourceCardLayout layout = ResourceCardLayout::of(*card);
        // The font's size is whole pixels or points: the scale it reaches is near the one asked for.
        EXPECT_NEAR(card->width(), 156 * scale, 5) << scale;
        EXPECT_EQ(card->size(), QSize(layout.cardWidth(), layout.cardHeight(dated))) << scale;
        EXPECT_GT(card->height(), card->width() + layout.captionGap() + 3 * QFontMetrics(layout.dateFont()).lineSpacing() - 1)
            << scale << ": three caption lines under the artwork";
    }
}

// The grid's columns and rows at the width it is drawn at, before and after the text grows.
TEST(ResourceGridViewWidget, ColumnsAndRowsFollowTheTextScale) {
    VectorResources source(6, Date(0));
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    const struct {
        double scale;
        int width;
        int columns;
    } cases[] = {
        {1.0, 1044, 6},  // the page's column at 1380 points wide
        {3.1, 1044, 2},
        {1.0, 620, 3},  // at 960 points wide
        {3.1, 620, 1},
        {3.1, 400, 1},  // narrower than one grown card: the card narrows to the column
    };
    for (const auto& c : cases) {
        grid.setFont(grown(c.scale));
        const ResourceCardLayout& layout = grid.layout();
        EXPECT_EQ(layout.columns(c.width), c.columns) << c.scale << " at " << c.width;
        test::layOut(grid, QSize(c.width, grid.heightForWidth(c.width)));
        const int rowHeight = layout.cardHeight(source.resources[0]);
        // The second card beside the first, or under it when a row holds one.
        const QPoint second = c.columns > 1 ? QPoint(layout.cardWidth() + layout.gap(), 0)
                                            : QPoint(0, rowHeight + layout.gap());
        EXPECT_EQ(grid.cardRect(1), QRect(second, QSize(layout.cardWidth(), rowHeight))) << c.scale << " at " << c.width;
        EXPECT_LE(grid.cardRect(0).right(), c.width - 1) << c.scale << " at " << c.width << ": no card past the edge";
        EXPECT_EQ(layout.cardWidth(), std::min(c.width, ResourceCardLayout::of(grid).cardWidth())) << c.scale;
        const int rows = (6 + c.columns - 1) / c.columns;
        EXPECT_EQ(grid.heightForWidth(c.width), rows * rowHeight + (rows - 1) * layout.gap())
            << c.scale << " at " << c.width;
    }
}

// Before the grid stands at its width a layout asks its height for others: each card width is
// measured over the list once, not at every asking.
TEST(ResourceGridViewWidget, HeightsAskedAtManyWidthsReadTheListOncePerCardWidth) {
    VectorResources source(2000);
    NoCards cards;
    ResourceGridView grid(ResourceGridView::Parts{.source = source, .actions = cards});
    grid.refresh();
    test::layOut(grid, QSize(100, 400));
    const int narrow = grid.heightForWidth(100);
    source.reads = 0;
    const int wide = grid.heightForWidth(1044);
    for (int width : {1044, 900, 1044, 620, 100}) grid.heightForWidth(width);
    EXPECT_LE(source.reads, 2000) << "one measure of the list at the full card width";
    EXPECT_EQ(grid.heightForWidth(1044), wide);
    EXPECT_EQ(grid.heightForWidth(100), narrow);
    source.resources[1999].title = std::string(60, 'W');
    ++source.derivation;
    grid.refresh();
    EXPECT_GT(grid.heightForWidth(1044), wide) << "a new list is measured again";
}

// The caption measure judges most texts from their letters' advances: it gives the lines the
// shaped text takes, at the default and a larger text size, near the card's width and far from it.
TEST(ResourceCardLayoutScale, CaptionLinesAgreeWithTheShapedText) {
    for (double scale : {1.0, 1.7}) {
        const ResourceCardLayout layout(scale);
        const QFontMetrics title(layout.titleFont());
        const QFontMetrics subtitle(layout.subtitleFont());
        for (const std::string& letters : {std::string("W"), std::string("i"), std::string("Album 7 "),
                                           std::string("\u00c9t\u00e9 \u00e0 "), std::string("AVATAR To "),
                                           std::string("\u65e5\u672c ")}) {
            std::string text;
            while (title.horizontalAdvance(QString::fromStdString(text)) < layout.cardWidth() * 2 + 40) {
                text += letters;
                const MusicResource resource{.id = ResourceID{"a", ResourceKind::album}, .title = text, .subtitle = text};
                const auto lines = [&](const QFontMetrics& metrics) {
                    return metrics.horizontalAdvance(QString::fromStdString(text)) > layout.cardWidth() ? 2 : 1;
                };
                const int expected = std::max(layout.minimumCaption(), title.lineSpacing() * lines(title) + layout.lineGap() +
                                                                           subtitle.lineSpacing() * lines(subtitle));
                EXPECT_EQ(layout.captionHeight(resource), expected) << scale << " \"" << text << "\"";
            }
        }
    }
}

// A shelf's row is as tall as its grown cards, and its title wraps onto a second line where the
// width cannot hold it on one.
TEST(ResourceShelfWidget, TheRowAndTheTitleGrowWithTheText) {
    VectorResources source(3, Date(0));
    NoCards cards;
    QWidget page;
    SessionContentSection* shelf =
        ResourceShelf::make(QStringLiteral("Recently played on Apple Music"), source.resources, std::nullopt, cards,
                            nullptr, &page);
    page.setFont(grown(3.1));
    const ResourceCardLayout layout = ResourceCardLayout::of(*shelf->content());
    EXPECT_NEAR(layout.cardWidth(), 156 * 3.1, 5);
    EXPECT_EQ(shelf->content()->height(), layout.cardHeight(source.resources));

    QLabel* title = shelf->header()->titleLabel();
    const int line = title->fontMetrics().height();
    const int narrow = title->fontMetrics().horizontalAdvance(title->text()) * 2 / 3;
    EXPECT_TRUE(title->wordWrap());
    EXPECT_GE(title->heightForWidth(narrow), 2 * line) << "the title takes a second line, not an ellipsis";
}

// A symbol keeps its own font: it follows the text beside it, also when that text grows later.
TEST(SymbolTextScale, TheGlyphGrowsWithItsText) {
    QWidget row;
    QLabel* text = new QLabel(QStringLiteral("Via Studio North"), &row);
    text->setFont(tamsel::textStyleFont(tamsel::TextStyle::callout));
    auto* glyph = new tamsel::SymbolView(QStringLiteral("arrow.turn.up.right"),
                                         tamsel::textStyleFont(tamsel::TextStyle::callout), Qt::white, &row);
    SymbolTextScale::follow(glyph, text, tamsel::TextStyle::callout, QFont::Normal);
    const QSize standard = glyph->sizeHint();
    const struct {
        double scale;
        double least;  // times the standard glyph's height
    } cases[] = {{1.0, 1.0}, {3.0, 2.5}};
    for (const auto& c : cases) {
        text->setFont(tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal, c.scale));
        EXPECT_GE(glyph->sizeHint().height(), int(standard.height() * c.least)) << c.scale;
        EXPECT_LE(glyph->sizeHint().height(), int(std::ceil(standard.height() * c.scale)) + 2) << c.scale;
    }
}

}  // namespace
}  // namespace card_text_scale_test
}  // namespace lorvane
