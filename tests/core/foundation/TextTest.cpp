// Tests of the core's text rules: one table of cases per rule, the expected answer beside each
// input.
#include "LorvaneCore/foundation/Text.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <compare>
#include <string>
#include <thread>
#include <vector>

namespace text_test {
namespace {

using namespace lorvane::text;

std::string repeated(std::string_view unit, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += unit;
    return result;
}

// A family (four people joined by zero-width joiners), a flag, and a waving hand with a skin
// tone: 7, 2 and 2 code points, each one user-perceived character.
const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
const std::string flag = "\U0001F1EB\U0001F1F7";
const std::string wavingHand = "\U0001F44B\U0001F3FD";

struct TrimCase {
    std::string input;
    std::string whitespace;
    std::string whitespaceAndNewlines;
};

TEST(TextTest, TrimsWhitespaceAndNewlinesFromBothEndsOnly)
{
    const std::vector<TrimCase> cases = {
        {"  Road Trip \n", "Road Trip \n", "Road Trip"},
        {"\tMix\t", "Mix", "Mix"},
        {"\u00A0Mix\u00A0", "Mix", "Mix"},
        {"\u2003Mix\u3000", "Mix", "Mix"},
        {"\u0085Mix\u0085", "\u0085Mix\u0085", "Mix"},
        {"\u2028Mix\u2029", "\u2028Mix\u2029", "Mix"},
        {"\r\n\v\fMix\r\n", "\r\n\v\fMix\r\n", "Mix"},
        {"  a b \t c  ", "a b \t c", "a b \t c"},
        {"a\nb", "a\nb", "a\nb"},
        {" \n \t\u2028 ", "\n \t\u2028", ""},
        {"   ", "", ""},
        {"", "", ""},
        {"\u200BMix\u200B", "\u200BMix\u200B", "\u200BMix\u200B"},
        {" \xFF Mix \xC3", "\xFF Mix \xC3", "\xFF Mix \xC3"},
    };
    for (const TrimCase& c : cases) {
        EXPECT_EQ(trimmingWhitespace(c.input), c.whitespace) << c.input;
        EXPECT_EQ(trimmingWhitespaceAndNewlines(c.input), c.whitespaceAndNewlines) << c.input;
    }
}

TEST(TextTest, CountsUserPerceivedCharacters)
{
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"abc", 3},
        {"e\u0301", 1},
        {"Beyonce\u0301", 7},
        {"a\u0308\u0301\u0323", 1},
        {"\r\n", 1},
        {"a\r\nb\n\r", 5},
        {family, 1},
        {flag + flag, 2},
        {wavingHand, 1},
        {"\uAC01", 1},
        {"\u1100\u1161\u11A8", 1},
        {repeated(family, 50) + repeated(flag, 25) + repeated(wavingHand, 25), 100},
        {"a\xFF\xFE" "b", 4},
        {"\xE2\x82", 1},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(graphemeCount(input), expected) << input;
}

TEST(TextTest, FindsControlAndFormatCharacters)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Plain text, with punctuation!", false},
        {"", false},
        {"Émile \U0001F3B5", false},
        {std::string("a\0b", 3), true},
        {"a\tb", true},
        {"line\n", true},
        {"\u007F", true},
        {"\u0085", true},
        {"zero\u200Bwidth", true},
        {"soft\u00ADhyphen", true},
        {family, true},
        {"\uFEFF", true},
        {"\xFF", false},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(containsControlCharacters(input), expected) << input;
}

TEST(TextTest, TellsAlphanumericCodePoints)
{
    const std::vector<std::pair<char32_t, bool>> cases = {
        {U'a', true},
        {U'Z', true},
        {U'7', true},
        {U'é', true},
        {U'\u0301', true},
        {U'\u0663', true},
        {U'\u00B2', true},
        {U'\u4E2D', true},
        {U'\u2167', true},
        {U'_', false},
        {U'-', false},
        {U'.', false},
        {U' ', false},
        {U'\u00A0', false},
        {U'\U0001F3B5', false},
        {U'\u200D', false},
        {char32_t{0xD800}, false},
        {char32_t{0x110000}, false},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(isAlphanumeric(input), expected) << static_cast<uint32_t>(input);
}

TEST(TextTest, DecodesCodePointsWithReplacementForIllFormedBytes)
{
    const std::vector<std::pair<std::string, std::u32string>> cases = {
        {"", U""},
        {"a\u00E9\u20AC\U0001F3B5", U"a\u00E9\u20AC\U0001F3B5"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xE2\x82" "b", U"\uFFFDb"},
        {"\xC0\xAF", U"\uFFFD\uFFFD"},
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"\xF0\x9F\x8E", U"\uFFFD"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(codePoints(input), expected) << input;
}

struct CaseMappingCase {
    std::string input;
    std::string upper;
    std::string lower;
};

TEST(TextTest, MapsCaseWithTheRootLocale)
{
    // The process locale must not matter: Turkish would map "i" to "İ" and "I" to "ı".
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale const previous = icu::Locale::getDefault();
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));

    const std::vector<CaseMappingCase> cases = {
        {"straße", "STRASSE", "straße"},
        {"Track 10", "TRACK 10", "track 10"},
        {"iı", "II", "iı"},
        {"Iİ", "Iİ", "ii\u0307"},
        {"ΟΔΟΣ", "ΟΔΟΣ", "οδος"},
        {"ǅ", "Ǆ", "ǆ"},
        {"ﬁ", "FI", "ﬁ"},
        {"Émile", "ÉMILE", "émile"},
        {"", "", ""},
        {"a\xFF", "A\uFFFD", "a\uFFFD"},
    };
    for (const CaseMappingCase& c : cases) {
        EXPECT_EQ(uppercased(c.input), c.upper) << c.input;
        EXPECT_EQ(lowercased(c.input), c.lower) << c.input;
    }

    icu::Locale::setDefault(previous, status);
}

struct OrderCase {
    std::string a;
    std::string b;
    std::weak_ordering expected;
};

const std::vector<OrderCase> localizedOrderCases = {
    {"Track 1", "track 2", std::weak_ordering::less},
    {"track 2", "Track 10", std::weak_ordering::less},
    {"Track 1", "Track 10", std::weak_ordering::less},
    {"Émile", "Emile", std::weak_ordering::equivalent},
    {"émile", "EMILE", std::weak_ordering::equivalent},
    {"abc", "ABC", std::weak_ordering::equivalent},
    {"a", "B", std::weak_ordering::less},
    {"B", "a", std::weak_ordering::greater},
    {"2", "10", std::weak_ordering::less},
    {"10", "100", std::weak_ordering::less},
    {"2", "100", std::weak_ordering::less},
    {"007", "7", std::weak_ordering::equivalent},
    {"Disc 9 Track 99", "Disc 10 Track 1", std::weak_ordering::less},
    {"", "a", std::weak_ordering::less},
    {"", " ", std::weak_ordering::less},
    {"", "0", std::weak_ordering::less},
    {"", "", std::weak_ordering::equivalent},
    {"Zoë", "Zoe", std::weak_ordering::equivalent},
    {"e\u0301", "\u00E9", std::weak_ordering::equivalent},
    {"Zebra", "apple", std::weak_ordering::greater},
    {"ab", "abc", std::weak_ordering::less},
    {"a\xFF", "a\xFF", std::weak_ordering::equivalent},
    {"a\xFF", "a\xFE", std::weak_ordering::equivalent},
    {"a\xFF", "b", std::weak_ordering::less},
};

TEST(TextTest, ComparesLocalizedIgnoringCaseAndDiacriticsWithDigitRunsByValue)
{
    for (const OrderCase& c : localizedOrderCases) {
        EXPECT_EQ(compareLocalized(c.a, c.b), c.expected) << c.a << " | " << c.b;
        EXPECT_EQ(collationKey(c.a) <=> collationKey(c.b), c.expected) << c.a << " | " << c.b;
    }
}

TEST(TextTest, CollationKeysSortLikeTheComparison)
{
    std::vector<std::string> titles = {"Track 10", "track 2", "Track 1", "Émile", "Emile", "", "apple",
                                       "Zebra", "B", "a", "100", "10", "2", "straße", "strasse"};
    std::vector<std::string> byComparison = titles;
    std::stable_sort(byComparison.begin(), byComparison.end(),
                     [](const std::string& a, const std::string& b) { return compareLocalized(a, b) < 0; });
    std::vector<std::string> byKey = titles;
    std::stable_sort(byKey.begin(), byKey.end(),
                     [](const std::string& a, const std::string& b) { return collationKey(a) < collationKey(b); });

    EXPECT_EQ(byKey, byComparison);
    const std::vector<std::string> expected = {"", "2", "10", "100", "a", "apple", "B", "Émile", "Emile",
                                               "straße", "strasse", "Track 1", "track 2", "Track 10", "Zebra"};
    EXPECT_EQ(byComparison, expected);
}

TEST(TextTest, ContainsIgnoringCaseAndDiacritics)
{
    const std::vector<std::tuple<std::string, std::string, bool>> cases = {
        {"Beyoncé", "beyonce", true},
        {"Beyonce\u0301 Knowles", "BEYONCÉ", true},
        {"beyonce", "Beyoncé", true},
        {"ÉMILE", "mil", true},
        {"Émile", "", false},
        {"", "a", false},
        {"", "", false},
        {"Track 10", "1", true},
        {"Track 10", "track", true},
        {"Track 10", "tracks", false},
        {"Road Trip", " ", true},
        {"RoadTrip", " ", false},
        {"Café Society", " ", true},
        {"Café", " ", false},
        {"Mix\tTape", "x\tt", true},
        {"Émile", "émile", true},
        {"Amélie", "émile", false},
        {"Straße", "strasse", true},
        {"Abba", "bb", true},
        {"Abba", "abc", false},
        {"Björk", "bjork", true},
        {"Sigur Rós", "ROS", true},
        {"Hello World", "o w", true},
        {"東京事変", "事変", true},
        {"a\xFF" "b", "b", true},
    };
    for (const auto& [haystack, needle, expected] : cases)
        EXPECT_EQ(localizedStandardContains(haystack, needle), expected) << haystack << " | " << needle;
}

TEST(TextTest, GivesTheSameAnswersOnEveryThread)
{
    const std::vector<std::string> titles = {"Track 10", "track 2", "Émile", "Beyoncé", "ÉMILE", "Track 1", "émile"};
    auto const answers = [&titles] {
        std::vector<std::string> sorted = titles;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const std::string& a, const std::string& b) { return compareLocalized(a, b) < 0; });
        for (const std::string& title : titles) {
            sorted.push_back(localizedStandardContains(title, "mil") ? "contains" : "-");
            sorted.push_back(std::to_string(graphemeCount(title)));
        }
        return sorted;
    };
    const std::vector<std::string> expected = answers();

    std::vector<std::vector<std::string>> seen(4);
    std::vector<std::thread> threads;
    for (std::vector<std::string>& answer : seen)
        threads.emplace_back([&answer, &answers] {
            for (int round = 0; round < 20; ++round)
                answer = answers();
        });
    for (std::thread& thread : threads)
        thread.join();

    for (const std::vector<std::string>& answer : seen)
        EXPECT_EQ(answer, expected);
}

TEST(TextTest, OrdersPlainStringsByNormalisedCodePoints)
{
    const std::vector<std::tuple<std::string, std::string, std::strong_ordering>> cases = {
        {"\u00E9", "e\u0301", std::strong_ordering::equal},
        {"Beyonce\u0301", "Beyonc\u00E9", std::strong_ordering::equal},
        {"B", "a", std::strong_ordering::less},
        {"a", "B", std::strong_ordering::greater},
        {"abc", "abc", std::strong_ordering::equal},
        {"", "a", std::strong_ordering::less},
        {"ab", "abc", std::strong_ordering::less},
        {"Track 10", "Track 2", std::strong_ordering::less},
        {"e\u0301", "f", std::strong_ordering::greater},
        {"\uFFFF", "\U00010000", std::strong_ordering::less},
        {"\uFF21", "\U0001F3B5", std::strong_ordering::less},
        {"a\xFF", "a\uFFFD", std::strong_ordering::equal},
    };
    for (const auto& [a, b, expected] : cases)
        EXPECT_EQ(compareStrings(a, b), expected) << a << " | " << b;
}

}  // namespace
}  // namespace text_test
