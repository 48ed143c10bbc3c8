// The discovery blocks' own figures: a suggestion counts as seen at half of it inside every
// scroll viewport that holds it (a third is not enough, and each appearance counts once), and the
// universe sheet's root list is 40 points for one root, 208 for four and 240 from five on.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "support/WidgetRender.h"

#include "Lorvane/screens/SuggestionExposure.h"
#include "Lorvane/screens/DiscoveryUniverseSheet.h"

namespace lorvane {
namespace discovery_blocks_test {
namespace {

TEST(DiscoveryUniverse, RootListHeights) {
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 40}, {2, 96}, {4, 208}, {5, 240}, {30, 240}};
    for (const auto& [roots, height] : cases) EXPECT_EQ(DiscoveryUniverseSheet::rootListHeight(roots), height) << roots;
}

// A 300-point-tall card in a vertical scroll area 300 high, below 600 points of other content,
// inside an outer area as wide as half the card.
class ExposureFixture : public ::testing::Test {
protected:
    ExposureFixture() {
        outer.setFrameShape(QFrame::NoFrame);
        outer.setWidgetResizable(false);
        auto* page = new QWidget;
        page->setFixedSize(300, 300);
        inner = new QScrollArea(page);
        inner->setFrameShape(QFrame::NoFrame);
        inner->setGeometry(0, 0, 300, 300);
        inner->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        inner->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* column = new QWidget;
        column->setFixedSize(300, 900);
        card = new QWidget(column);
        card->setGeometry(0, 600, 300, 300);
        inner->setWidget(column);
        outer.setWidget(page);
        outer.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        test::layOut(outer, QSize(300, 300));
        watch = new SuggestionExposure(*card, [this] { ++seen; });
        scrollTo(0);
    }
    void scrollTo(int y) {
        inner->verticalScrollBar()->setValue(y);
        test::settle();
    }

    QScrollArea outer;
    QScrollArea* inner{};
    QWidget* card{};
    SuggestionExposure* watch{};
    int seen = 0;
};

TEST_F(ExposureFixture, HalfInsideEveryViewportCountsOncePerAppearance) {
    EXPECT_EQ(SuggestionExposure::visibleFraction(*card), 0.0);
    scrollTo(400);
    EXPECT_NEAR(SuggestionExposure::visibleFraction(*card), 1.0 / 3, 0.01);
    EXPECT_EQ(seen, 0);
    scrollTo(450);
    EXPECT_NEAR(SuggestionExposure::visibleFraction(*card), 0.5, 0.01);
    EXPECT_EQ(seen, 1);
    scrollTo(600);
    EXPECT_EQ(seen, 1);
    scrollTo(0);
    scrollTo(450);
    EXPECT_EQ(seen, 2);
}

TEST_F(ExposureFixture, TheOuterViewportCutsToo) {
    scrollTo(600);
    EXPECT_EQ(seen, 1);
    // The outer viewport now shows only a third of the card's width.
    outer.resize(100, 300);
    test::settle();
    watch->check();
    EXPECT_NEAR(SuggestionExposure::visibleFraction(*card), 1.0 / 3, 0.01);
    outer.resize(300, 300);
    test::settle();
    watch->check();
    EXPECT_EQ(seen, 2);
}

}  // namespace
}  // namespace discovery_blocks_test
}  // namespace lorvane
