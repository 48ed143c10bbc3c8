// The duration texts and the artwork placeholder's initials, corner radii and pixel sizes.
#include <gtest/gtest.h>

#include <limits>

#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/tracks/TrackDuration.h"

namespace lorvane {
namespace track_texts_test {
namespace {

TEST(TrackDuration, FormatsTruncatedMinutesAndSeconds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions are cut, not rounded, so 59.999 stays 0:59. Minutes do not roll over into hours,
    // and the text stops at 86400 seconds, 1440:00. Infinity is treated as undefined and gives
    // 0:00, while 1e300 is finite and gets the upper limit.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},        {-0.0, "0:00"},     {59.9, "0:59"},    {59.999, "0:59"},   {61, "1:01"},
        {3600, "60:00"},    {86400, "1440:00"}, {100000, "1440:00"}, {-1, "0:00"},     {nan, "0:00"},
        {inf, "0:00"},      {-inf, "0:00"},     {1e300, "1440:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatTrackDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(ArtworkGeometry, InitialsOfTheFirstTwoWordsBeforeAParenthesis) {
    // Punctuation separates words, so "Don't" counts as two and gives D and T. A title that opens
    // with a parenthesis has nothing before it, so the words inside count: "(Into the) Light"
    // gives IT. Uppercasing can lengthen the text, as ß becomes SS, and an emoji is no initial.
    const struct {
        const char* title;
        const char* initials;
    } cases[] = {
        {"night drive home", "ND"}, {"Up/Down", "UD"},   {"Blue Hour (Live)", "BH"}, {"Ghosts (Deluxe)", "G"},
        {"(Into the) Light", "IT"}, {"Don't Stop", "DT"}, {"((abc", "A"},            {"ßx y", "SSY"},
        {"!!!", ""},                {"", ""},             {"(((", ""},               {"42 Rooms", "4R"},
        {"😀 smile", "S"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArtworkGeometry::initials(QString::fromUtf8(c.title)), QString::fromUtf8(c.initials)) << c.title;
    }
}

TEST(ArtworkGeometry, CornerRadiiAndPixelSizes) {
    // The step from 8 to 12 lies at 56 exactly. The third argument fixes the radius at 4 whatever
    // the size; the second makes it half the side and wins when both are set.
    EXPECT_EQ(ArtworkGeometry::cornerRadius(56, false, false), 12);
    EXPECT_EQ(ArtworkGeometry::cornerRadius(55.5, false, false), 8);
    EXPECT_EQ(ArtworkGeometry::cornerRadius(36, false, true), 4);
    EXPECT_EQ(ArtworkGeometry::cornerRadius(200, false, true), 4);
    EXPECT_EQ(ArtworkGeometry::cornerRadius(40, true, true), 20);
    EXPECT_EQ(ArtworkGeometry::initialsPointSize(10), 14);
    EXPECT_EQ(ArtworkGeometry::symbolPointSize(10), 14);
    // Large sizes scale with the side; at side 10 above, the text stops shrinking at 14.
    EXPECT_DOUBLE_EQ(ArtworkGeometry::initialsPointSize(100), 21);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Size times scale, made whole: 40.25 at 2 is 80.5 and gives 81.
    const struct {
        double size, scale;
        int pixels;
    } cases[] = {
        {56, 2, 112}, {40.25, 2, 81}, {36, 1, 36}, {36, 1.5, 54},
        // Not finite, not positive or absurd: clamped before the conversion.
        {nan, 2, 1}, {inf, 2, ArtworkGeometry::maximumPixelSize}, {-5, 2, 1}, {56, nan, 1}, {1e30, 1e30, 8192},
    };
    for (const auto& c : cases) EXPECT_EQ(ArtworkGeometry::pixelSize(c.size, c.scale), c.pixels) << c.size << "@" << c.scale;
}

}  // namespace
}  // namespace track_texts_test
}  // namespace lorvane
