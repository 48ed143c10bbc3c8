// Catalog search terms, the new-search test, paging, joined sections and suggestion cleaning.
#include <gtest/gtest.h>

#include <limits>

#include "../CoreFixtures.h"
#include "LorvaneCore/navigation/CatalogSearch.h"
#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"

namespace lorvane {
namespace catalog_search_test {
namespace {

using Suggestions = std::vector<CatalogSearchSuggestion>;

// The count is of pieces, not bytes, so a piece made of several code points can test how a length
// is measured. A count of zero or less gives an empty text.
std::string repeated(std::string_view piece, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += piece;
    return result;
}

TEST(CatalogSearch, TrimmedTerm) {
    // A text of nothing but white space gives no term at all, not an empty one.
    EXPECT_EQ(CatalogSearch::trimmedTerm(" \n \t"), std::nullopt);
    // Only the ends are trimmed. The double space between the words stays.
    EXPECT_EQ(CatalogSearch::trimmedTerm("  daft  punk \n"), "daft  punk");
}

TEST(CatalogSearch, SuggestionTermLength) {
    struct Row {
        std::string text;
        std::optional<std::string> expected;
    };
    // The length is taken after trimming: "  a " comes down to one character and is too short,
    // while " ab " passes. The upper limit is 200 characters as a reader sees them. Each flag is
    // two code points and eight bytes in UTF-8, so 200 flags are 1600 bytes and still fit.
    const std::vector<Row> rows{
        {"  a ", std::nullopt},
        {" ab ", "ab"},
        {repeated("x", 200), repeated("x", 200)},
        {repeated("x", 201), std::nullopt},
        {repeated("\U0001F1EB\U0001F1F7", 200), repeated("\U0001F1EB\U0001F1F7", 200)},  // 200 flags
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(CatalogSearch::suggestionTerm(rows[i].text), rows[i].expected) << "row " << i;
    }
}

// The same term counts as the same search only when it matches exactly, case included, and the
// last argument is true. Without an earlier term the search is new.
TEST(CatalogSearch, StartsNewSearch) {
    EXPECT_FALSE(CatalogSearch::startsNewSearch("Muse", std::string("Muse"), true));
    EXPECT_TRUE(CatalogSearch::startsNewSearch("Muse", std::string("muse"), true));
    EXPECT_TRUE(CatalogSearch::startsNewSearch("Muse", std::string("Muse"), false));
    EXPECT_TRUE(CatalogSearch::startsNewSearch("Muse", std::nullopt, true));
}

TEST(CatalogSearch, NextOffsetAndCombinedResources) {
    EXPECT_EQ(CatalogSearch::nextOffset(0), 25);
    EXPECT_EQ(CatalogSearch::nextOffset(50), 75);
    // Pages are 25 apart. Adding 25 here would pass the largest 64-bit value, and signed overflow
    // is undefined, so the offset must stop at the maximum.
    EXPECT_EQ(CatalogSearch::nextOffset(std::numeric_limits<std::int64_t>::max() - 3),
              std::numeric_limits<std::int64_t>::max());

    const auto a = fixtures::album("a");
    const auto b = fixtures::album("b");
    const auto c = fixtures::album("c");
    // The lists are joined in argument order and repeats stay: a appears again from the third
    // list. The empty second list adds nothing.
    EXPECT_EQ(CatalogSearch::combinedResources({a, b}, {}, {a}, {c}), (std::vector<MusicResource>{a, b, a, c}));
}

TEST(CatalogSearchSuggestion, SanitizedCases) {
    struct Row {
        const char* name;
        Suggestions input;
        Suggestions expected;
    };
    // Trimming comes before the checks, so outer tabs are harmless while a tab or zero-width
    // character left inside drops the suggestion. A suggestion with a blank display term is
    // dropped before its search term counts as taken, so the valid "muse" after it survives.
    // Search terms may have 200 characters and display terms 512; one more drops the suggestion
    // instead of shortening it.
    const std::vector<Row> rows{
        {"trims both terms", {{"  Daft Punk\n", "\tdaft punk "}}, {{"Daft Punk", "daft punk"}}},
        {"case-insensitive repeats keep the first",
         {{"Muse", "Muse"}, {"MUSE", "muse"}},
         {{"Muse", "Muse"}}},
        {"a dropped suggestion does not claim its key",
         {{"  ", "muse"}, {"Muse", "muse"}},
         {{"Muse", "muse"}}},
        {"empty or too long search terms",
         {{"x", ""}, {"x", repeated("y", 201)}, {"ok", repeated("y", 200)}},
         {{"ok", repeated("y", 200)}}},
        {"display terms up to 512", {{repeated("d", 513), "a"}, {repeated("d", 512), "a"}},
         {{repeated("d", 512), "a"}}},
        {"inner tab or zero-width joiner", {{"ok", "a\tb"}, {"ok", "\U0001F468\u200D\U0001F469"}, {"a\u200Bb", "c"}}, {}},
        {"only outer tabs are trimmed", {{"\tjazz\t", "\tjazz\t"}}, {{"jazz", "jazz"}}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CatalogSearchSuggestion::sanitized(row.input), row.expected) << row.name;
    }
}

// Ten distinct, valid suggestions go in, so only the limit can remove some. The first six stay,
// "term 0" to "term 5".
TEST(CatalogSearchSuggestion, SanitizedStopsAtSix) {
    Suggestions input;
    for (int i = 0; i < 10; ++i) input.push_back({"term " + std::to_string(i), "term " + std::to_string(i)});
    const Suggestions kept = CatalogSearchSuggestion::sanitized(input);
    ASSERT_EQ(kept.size(), 6u);
    EXPECT_EQ(kept.back().searchTerm, "term 5");
}

TEST(CatalogSearchSuggestion, JsonForm) {
    const CatalogSearchSuggestion suggestion{"Daft Punk", "daft punk"};
    EXPECT_EQ(json::encodeText(suggestion), R"({"displayTerm":"Daft Punk","searchTerm":"daft punk"})");
    // Decoding accepts the keys in either order and ignores the unknown "x". A missing or null
    // displayTerm throws, as the lines below show.
    EXPECT_EQ(json::decodeText<CatalogSearchSuggestion>(R"({"searchTerm":"a","displayTerm":"b","x":1})"),
              (CatalogSearchSuggestion{"b", "a"}));
    EXPECT_THROW(json::decodeText<CatalogSearchSuggestion>(R"({"searchTerm":"a"})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<CatalogSearchSuggestion>(R"({"searchTerm":"a","displayTerm":null})"),
                 json::DecodingError);
}

}  // namespace
}  // namespace catalog_search_test
}  // namespace lorvane
