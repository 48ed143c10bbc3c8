// The date and byte-count texts of the preferences, in tables.
#include <gtest/gtest.h>

#include "Lorvane/preferences/ByteCountText.h"
#include "Lorvane/preferences/PreferencesDateText.h"

namespace lorvane {
namespace format_test {
namespace {

// Checks the preferences' date and number texts against literal strings, with locale and time zone
// passed in so that the machine's own settings play no part. One instant is formatted for several
// places, and a table of byte counts covers the points where rounding or the unit changes.
TEST(PreferencesDateText, MediumDateAtShortTimeInTheLocale) {
    // 2025-12-10 18:04:30 UTC.
    const Date date = Date::fromTimeIntervalSince1970(1765389870);
    const struct {
        const char* locale;
        const char* zone;
        const char* text;
    } cases[] = {
        {"en_US", "UTC", "Dec 10, 2025 at 6:04 PM"},
        {"en_US", "America/New_York", "Dec 10, 2025 at 1:04 PM"},
        {"en_GB", "UTC", "10 Dec 2025 at 18:04"},
        {"de_DE", "Europe/Berlin", "10. Dez. 2025 um 19:04"},
    };
    // The instant is 18:04:30 UTC, so New York shows five hours less and Berlin one more. The 30
    // seconds are dropped, not rounded up.
    for (const auto& c : cases) {
        EXPECT_EQ(preferencesDateText(date, QLatin1String(c.locale), QLatin1String(c.zone)).toStdString(),
                  std::string(c.text)) << c.locale;
    }
    EXPECT_EQ(preferencesDateText(std::nullopt, "en_US", "UTC"), "Never");
}

TEST(ByteCountText, DecimalUnitsAsFileSizes) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Units step by 1000. KB has no decimals, MB has one and GB up to two, with trailing zeros
    // dropped. Halves round up, so 1,250,000 gives 1.3 MB, and 999,999 rounds to 1000 KB and is
    // therefore shown as 1 MB.
    const struct {
        std::int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "Zero KB"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {1000, "1 KB"},
        {1499, "1 KB"},
        {1500, "2 KB"},
        {999'499, "999 KB"},
        {999'999, "1 MB"},
        {1'000'000, "1 MB"},
        {1'250'000, "1.3 MB"},
        {12'345'678, "12.3 MB"},
        {1'000'000'000, "1 GB"},
        {2'560'000'000, "2.56 GB"},
        {2'500'000'000, "2.5 GB"},
        {3'000'000'000'000, "3 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(byteCountText(c.bytes, us).toStdString(), std::string(c.text)) << c.bytes;
    EXPECT_EQ(byteCountText(1'250'000, QLocale(QLocale::German, QLocale::Germany)), "1,3 MB");
    EXPECT_EQ(countText(1234, us), "1,234");
}

}  // namespace
}  // namespace format_test
}  // namespace lorvane
