// The window's accent palette per background, its lookup through the widget tree, the tint of
// the platform's controls, the backdrop, and the background titles.
#include <gtest/gtest.h>

#include "support/WidgetRender.h"

#include "Lorvane/views/SessionAccentPalette.h"
#include "Lorvane/views/SessionBackground.h"
#include "Lorvane/views/SessionTheme.h"

#include <QCheckBox>

namespace lorvane {
namespace session_theme_test {
namespace {

TEST(SessionAccentPalette, ColoursPerBackground) {
    const struct {
        AppBackground background;
        QRgb color;
        QRgb pressed;
        QRgb hover;
    } cases[] = {
        {AppBackground::none, 0xF47735, 0xDF6D30, 0xFC8240},
        {AppBackground::aurora, 0xB8A6F4, 0xA28CDE, 0xC6B7FA},
        {AppBackground::ocean, 0x68CBD0, 0x4DB4BB, 0x83D8DC},
        {AppBackground::jade, 0x8FCDA1, 0x72B989, 0xA7DDB7},
    };
    for (const auto& c : cases) {
        const SessionAccentPalette palette{c.background};
        // The table's numbers have no alpha byte. QColor made from a QRgb ignores that byte and is
        // opaque, so 0xF47735 compares as the full colour.
        EXPECT_EQ(palette.color(), QColor(c.color));
        EXPECT_EQ(palette.pressedColor(), QColor(c.pressed));
        EXPECT_EQ(palette.hoverColor(), QColor(c.hover));
        EXPECT_EQ(palette.color().alphaF(), 1.0f);
    }
}

TEST(SessionTheme, ViewsBelowFindThePaletteAndOthersGetTheDefault) {
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* deeper = new QCheckBox(inner);
    QWidget detached;
    // With no theme applied yet, the search up the parents finds nothing and ends at the default
    // palette.
    EXPECT_EQ(SessionTheme::paletteOf(deeper), SessionAccentPalette{});
    // Applied after the children were made, and to the window alone, so the check box two levels
    // down must find it through its parents.
    SessionTheme::apply(&window, AppBackground::ocean);
    EXPECT_EQ(SessionTheme::paletteOf(deeper).background, AppBackground::ocean);
    EXPECT_EQ(deeper->palette().color(QPalette::Highlight), QColor(0x68CBD0));
    // Has no parent to ask, so a theme on another window must not reach it.
    EXPECT_EQ(SessionTheme::paletteOf(&detached).color(), QColor(0xF47735));
    // A second call replaces the first theme, both for the lookup and for the highlight the
    // children inherit.
    SessionTheme::apply(&window, AppBackground::jade);
    EXPECT_EQ(SessionTheme::paletteOf(deeper).background, AppBackground::jade);
    EXPECT_EQ(deeper->palette().color(QPalette::Highlight), QColor(0x8FCDA1));
}

TEST(SessionBackground, NoneIsFlatAndThemesGlowFromTwoCorners) {
    SessionBackground flat(AppBackground::none);
    const QImage plain = test::render(flat, QSize(300, 200), 1.0, QStringLiteral("views/background-none"));
    // The two opposite corners are where a themed backdrop glows, so they would show any light
    // first.
    EXPECT_EQ(test::colorAt(plain, QPoint(299, 0)), QColor(10, 10, 12));
    EXPECT_EQ(test::colorAt(plain, QPoint(0, 199)), QColor(10, 10, 12));
    EXPECT_FALSE(SessionBackground::glows(AppBackground::none).has_value());

    for (const AppBackground theme : {AppBackground::aurora, AppBackground::ocean, AppBackground::jade}) {
        SessionBackground backdrop(theme);
        const QImage image = test::render(backdrop, QSize(300, 200), 1.0,
                                          QStringLiteral("views/background-%1").arg(int(theme)));
        const auto glows = SessionBackground::glows(theme);
        ASSERT_TRUE(glows.has_value());
        const QColor corner = test::colorAt(image, QPoint(299, 0));
        // 55 % of the glow over the base at the glow's centre.
        EXPECT_NEAR(corner.red(), 10 + 0.55 * (glows->first.red() - 10), 3);
        // For a glow whose green is 100 this expects 10 + 0.55 × 90 = 59.5. The margin of 3 covers
        // rounding and a pixel that is not exactly at the glow's centre.
        EXPECT_NEAR(corner.green(), 10 + 0.55 * (glows->first.green() - 10), 3);
        // The backdrop must let clicks through to what lies behind it.
        EXPECT_TRUE(backdrop.testAttribute(Qt::WA_TransparentForMouseEvents));
    }
}

TEST(SessionBackground, GlowsReachAsFarDownInATallWindow) {
    SessionBackground tall(AppBackground::aurora);
    // The pixel at (0, 150) is about 180 from the top right corner, half of the 360 radius. A
    // radius taken from the width, 0.9 × 100 = 90, would not reach it.
    const QImage image = test::render(tall, QSize(100, 400));
    // The top trailing glow's radius is 0.9 × 400: the left edge halfway down is still lit.
    EXPECT_NE(test::colorAt(image, QPoint(0, 150)), QColor(10, 10, 12));
}

TEST(AppBackground, TitlesForThePreferences) {
    EXPECT_EQ(title(AppBackground::none), QStringLiteral("No background"));
    EXPECT_EQ(title(AppBackground::aurora), QStringLiteral("Aurora"));
    EXPECT_EQ(title(AppBackground::ocean), QStringLiteral("Ocean"));
    EXPECT_EQ(title(AppBackground::jade), QStringLiteral("Jade"));
}

}  // namespace
}  // namespace session_theme_test
}  // namespace lorvane
