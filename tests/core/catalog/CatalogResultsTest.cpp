// The JSON form of catalog answers: the three fields always written, optional parts only when
// present, and strict reading.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {
namespace catalog_results_test {
namespace {

// Compares CatalogResults with exact JSON text and with its own decoded copy. The point to watch
// is the optional list: null reads as no value, while an empty list must stay a value in both
// directions.
TEST(CatalogResultsTest, TheEmptyRecordWritesThreeKeys) {
    EXPECT_EQ(json::encodeText(CatalogResults::empty()), R"({"tracks":[],"resources":[],"hasMore":false})");
}

TEST(CatalogResultsTest, PresentPartsRoundTripAndAPresentEmptyListStaysPresent) {
    CatalogResults results;
    results.tracks = {fixtures::track(fixtures::catalogSong("1"), "One")};
    results.resources = {fixtures::album("a.1", "Album")};
    results.hasMore = true;
    // Assigning an empty vector gives the optional a value, so the key must be written; left
    // unset, it would be missing from the text.
    results.suggestions = std::vector<CatalogSearchSuggestion>{};
    const std::string text = json::encodeText(results);
    EXPECT_NE(text.find(R"("suggestions":[])"), std::string::npos);
    const auto decoded = json::decodeText<CatalogResults>(text);
    EXPECT_EQ(decoded.tracks, results.tracks);
    EXPECT_EQ(decoded.resources, results.resources);
    EXPECT_TRUE(decoded.hasMore);
    // Stops the test here if there is no value, since the next line dereferences the optional.
    ASSERT_TRUE(decoded.suggestions.has_value());
    EXPECT_TRUE(decoded.suggestions->empty());
}

TEST(CatalogResultsTest, ReadingIsStrictAboutRequiredKeysAndShapes) {
    // Null for an optional key and an unknown key are both accepted.
    EXPECT_FALSE(json::decodeText<CatalogResults>(R"({"tracks":[],"resources":[],"hasMore":false,"suggestions":null,"other":1})")
                     .suggestions.has_value());
    // A missing hasMore is an error and does not default to false.
    EXPECT_THROW(json::decodeText<CatalogResults>(R"({"tracks":[],"resources":[]})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<CatalogResults>(R"({"tracks":[],"resources":[],"hasMore":false,"suggestions":{}})"),
                 json::DecodingError);
}

}  // namespace
}  // namespace catalog_results_test
}  // namespace lorvane
