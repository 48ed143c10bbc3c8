// The brand's accents and contrast rule, the shared tones, and the backdrop's stops.
#include <gtest/gtest.h>

#include "support/WidgetRender.h"

#include "TamselUI/BrandBackground.h"
#include "TamselUI/BrandBackgroundRecipe.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselBrand.h"

namespace tamsel {
namespace brand_test {
namespace {

// Checks colour rules against tables of expected values, and the backdrop by reading pixels from a
// rendering. Pure red, green and blue serve as inputs because each moves a single channel up and
// the others down, so a mixed-up channel or appearance shows in the result.
const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor green(0, 255, 0);

// Each appearance falls back by itself: with only a dark accent of blue, dark gives blue while
// light still gives the red brand colour.
TEST(TamselBrand, AccentFallsBackToTheBrandColourPerAppearance) {
    const struct {
        std::optional<QColor> dark;
        std::optional<QColor> light;
        QColor expectedDark;
        QColor expectedLight;
    } cases[] = {
        {std::nullopt, std::nullopt, red, red},
        {blue, std::nullopt, blue, red},
        {std::nullopt, green, red, green},
        {blue, green, blue, green},
    };
    for (const auto& c : cases) {
        const TamselBrand brand{QStringLiteral("App"), red, TamselBrand::Connection::online, c.dark,
                                c.light};
        EXPECT_EQ(brand.accent(ColorScheme::dark), c.expectedDark);
        EXPECT_EQ(brand.accent(ColorScheme::light), c.expectedLight);
    }
}

// The threshold is where black and white contrast equally: 1.05 / (L + 0.05) = (L + 0.05) / 0.05,
// so L is the square root of 0.0525 less 0.05, about 0.1791. The two neighbouring greys, 0x75 and
// 0x76, pin it from both sides.
TEST(TamselBrand, ContrastingForegroundTurnsBlackJustAboveTheThreshold) {
    // White reads better while the luminance stays at or below about 0.1791.
    const struct {
        QColor color;
        QColor expected;
    } cases[] = {
        {QColor(0, 0, 0), Qt::white},
        {QColor(0x75, 0x75, 0x75), Qt::white},  // luminance 0.178
        {QColor(0x76, 0x76, 0x76), Qt::black},  // luminance 0.181
        {QColor(255, 250, 200), Qt::black},     // pale yellow
        {QColor(255, 255, 255), Qt::black},
        {QColor(0xF4, 0x77, 0x35), Qt::black},
        {QColor(0x1D, 0x4E, 0xD8), Qt::white},
    };
    for (const auto& c : cases) {
        const TamselBrand brand{QStringLiteral("App"), c.color, TamselBrand::Connection::offline,
                                std::nullopt, std::nullopt};
        EXPECT_EQ(brand.contrastingForeground(), c.expected) << c.color.name().toStdString();
    }
}

TEST(BrandPalette, TonesAreThePrimaryColourAtFixedOpacities) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QColor base = scheme == ColorScheme::dark ? Qt::white : Qt::black;
        const struct {
            QColor tone;
            double opacity;
        } cases[] = {{BrandPalette::mutedText(scheme), 0.7},
                     {BrandPalette::focusRing(scheme), 0.55},
                     {BrandPalette::hoverFill(scheme), 0.16},
                     {BrandPalette::faintFill(scheme), 0.06}};
        for (const auto& c : cases) {
            // rgb() leaves the alpha out, so the opacity is checked separately, with room for
            // rounding to steps of 1/255.
            EXPECT_EQ(c.tone.rgb(), base.rgb());
            EXPECT_NEAR(c.tone.alphaF(), c.opacity, 0.005);
        }
    }
}

TEST(BrandPalette, WarningIsThePlatformOrangeOnlyInTheDark) {
    EXPECT_EQ(BrandPalette::warning(ColorScheme::dark), systemColor(SystemColor::orange, ColorScheme::dark));
    EXPECT_EQ(BrandPalette::warning(ColorScheme::light), QColor(184, 80, 0));
    // QColor compares its stored 16-bit channels exactly, so a green rounded to 8 bits would
    // differ: 0.19 is stored as 12452, but 48 of 255 as 12336.
    EXPECT_EQ(PrivacyGreen::color(ColorScheme::dark), QColor::fromRgbF(0.19f, 0.82f, 0.35f));
    EXPECT_EQ(PrivacyGreen::color(ColorScheme::light), QColor::fromRgbF(0.09f, 0.44f, 0.18f));
}

// The dark base is 20/255, about 0.078. With a red brand the first stop moves 20% of the way: red
// rises to about 0.263 and green falls to about 0.063. The second moves 10%, and the third stays
// at the base.
TEST(BrandBackgroundRecipe, StopsMixTheBaseTowardsTheBrand) {
    const double e = 20.0 / 255.0;
    const auto dark = BrandBackgroundRecipe::stops(true, 1, 0, 0);
    EXPECT_NEAR(dark[0].red, e + 0.2 * (1 - e), 1e-9);
    EXPECT_NEAR(dark[0].green, e - 0.2 * e, 1e-9);
    EXPECT_NEAR(dark[1].red, e + (1 - e) * 0.1, 1e-9);
    EXPECT_NEAR(dark[2].red, e, 1e-9);
    EXPECT_NEAR(dark[2].blue, e, 1e-9);

    // The light base is white, so a blue brand leaves blue at 1 and lowers the other channels, by
    // 0.098 at the first stop and half that at the second.
    const auto light = BrandBackgroundRecipe::stops(false, 0, 0, 1);
    EXPECT_NEAR(light[0].red, 1 - 0.098, 1e-9);
    EXPECT_NEAR(light[0].blue, 1, 1e-9);
    EXPECT_NEAR(light[1].green, 1 - 0.049, 1e-9);
    EXPECT_NEAR(light[2].red, 1, 1e-9);
}

TEST(BrandBackground, RunsFromTheTintedCornerToThePlainBase) {
    QWidget host;
    EnvironmentHost::install(&host, Environment{.colorScheme = ColorScheme::dark});
    auto* backdrop = new BrandBackground(red, &host);
    const QImage image = lorvane::test::render(host, QSize(200, 100), 1.0, QStringLiteral("tamsel/brand-background-dark"));
    // The first render has resized the host to 200 by 100, so its rectangle now gives the backdrop
    // its full size; the colours are read from the second render.
    backdrop->setGeometry(host.rect());
    const QImage again = lorvane::test::render(host, QSize(200, 100));
    const QColor topLeading = lorvane::test::colorAt(again, QPoint(0, 0));
    const QColor bottomTrailing = lorvane::test::colorAt(again, QPoint(199, 99));
    // The tolerance of 0.02 is about five 8-bit steps, enough for pixel rounding yet far below the
    // 0.18 that separates the two corners in red.
    EXPECT_NEAR(topLeading.redF(), 20.0 / 255 + 0.2 * (1 - 20.0 / 255), 0.02);
    EXPECT_NEAR(bottomTrailing.redF(), 20.0 / 255, 0.02);
    EXPECT_NEAR(bottomTrailing.greenF(), 20.0 / 255, 0.02);
}

}  // namespace
}  // namespace brand_test
}  // namespace tamsel
