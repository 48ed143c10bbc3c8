// Text roles, text style sizes, metrics and equal-width digits.
#include <gtest/gtest.h>

#include "TamselUI/TabularDigits.h"
#include "TamselUI/TamselFont.h"
#include "TamselUI/TamselMetrics.h"

#include <algorithm>

namespace tamsel {
namespace type_test {
namespace {

// The table runs parallel to allTamselFonts, one row for each role in the same order. A new or
// moved role needs the same change here.
TEST(TamselFont, EachRoleHasItsStyleSizeAndWeight) {
    const struct {
        TamselFont role;
        int size;
        QFont::Weight weight;
    } cases[] = {
        {TamselFont::title, 26, QFont::Bold},
        {TamselFont::text, 17, QFont::Normal},
        {TamselFont::textSemibold, 17, QFont::DemiBold},
        {TamselFont::support, 15, QFont::Normal},
        {TamselFont::supportSemibold, 15, QFont::DemiBold},
        {TamselFont::heading, 13, QFont::Bold},
        {TamselFont::welcomeTitle, 17, QFont::Bold},
        {TamselFont::mark, 17, QFont::Normal},
        {TamselFont::detail, 12, QFont::Normal},
        {TamselFont::detailSemibold, 12, QFont::DemiBold},
        {TamselFont::keyCap, 12, QFont::DemiBold},
        {TamselFont::versionLine, 10, QFont::Normal},
        {TamselFont::footerSymbol, 15, QFont::Normal},
        {TamselFont::readout, 22, QFont::DemiBold},
    };
    // The loop indexes both lists with one counter, so unequal lengths must stop the test before
    // it reads past the end of the shorter one.
    ASSERT_EQ(std::size(cases), allTamselFonts.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allTamselFonts[i], cases[i].role) << i;
        const QFont font = brandFont(cases[i].role);
        EXPECT_EQ(font.pixelSize(), cases[i].size) << i;
        EXPECT_EQ(font.weight(), cases[i].weight) << i;
    }
}

// These roles are separate names that currently give equal fonts, so changing the font of only one
// in a pair fails here.
TEST(TamselFont, RolesThatShareAFontTodayAreEqual) {
    EXPECT_EQ(brandFont(TamselFont::text), brandFont(TamselFont::mark));
    EXPECT_EQ(brandFont(TamselFont::support), brandFont(TamselFont::footerSymbol));
    EXPECT_EQ(brandFont(TamselFont::detailSemibold), brandFont(TamselFont::keyCap));
    EXPECT_GT(brandFont(TamselFont::title).pixelSize(), brandFont(TamselFont::welcomeTitle).pixelSize());
}

// The expected sizes fit a body of 13 and a caption of 10 at scale 1: 13 x 2.0 = 26 and 10 x 1.5 =
// 15. The headline is read at the default scale, for its weight alone.
TEST(TextStyle, TypeScaleGrowsEveryStyle) {
    EXPECT_EQ(textStyleFont(TextStyle::body, 2.0).pixelSize(), 26);
    EXPECT_EQ(textStyleFont(TextStyle::caption, 1.5).pixelSize(), 15);
    EXPECT_EQ(textStyleFont(TextStyle::headline).weight(), QFont::Bold);
}

TEST(TamselMetrics, TheComponentsValuesAreDeclared) {
    // The exact count means that adding or removing a metric requires an update here.
    EXPECT_EQ(metrics::all.size(), 55u);
    // These are whole numbers, which a double holds exactly, so the search can compare with plain
    // equality.
    for (double value : {4.0, 8.0, 12.0, 16.0, 24.0, 368.0, 560.0, 768.0, 480.0, 496.0, 88.0, 80.0}) {
        EXPECT_NE(std::find(metrics::all.begin(), metrics::all.end(), value), metrics::all.end())
            << value;
    }
    // The position is pinned as well as the value, so inserting an entry before the sixth fails.
    EXPECT_EQ(metrics::all[5], metrics::menuPanelWidth);
}

// Both strings have three digits and a colon, so their widths agree only if a 1 takes as much room
// as an 8. In a font with proportional digits, a running readout would shift as it counts.
TEST(TabularDigits, DigitsTakeEqualWidthWhateverTheyAre) {
    const QFont readout = brandFont(TamselFont::readout);
    EXPECT_EQ(TabularDigits::width(readout, QStringLiteral("1:11")),
              TabularDigits::width(readout, QStringLiteral("8:88")));
    EXPECT_GT(TabularDigits::width(readout, QStringLiteral("100")), 0);
}

}  // namespace
}  // namespace type_test
}  // namespace tamsel
