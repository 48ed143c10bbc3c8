// The size rules: clamped pixel sizes and the keys they share, the largest decodable source, and
// scaling to the longer side without ever enlarging.
#include <gtest/gtest.h>

#include "LorvaneCore/artwork/ArtworkResponseRules.h"
#include "LorvaneCore/artwork/ArtworkSizeRules.h"

namespace lorvane {
namespace artwork_size_rules_test {
namespace {

TEST(ArtworkSizeRulesTest, SizesAreClampedAndSizesThatClampAlikeShareAKey) {
    const URL url = *URL::make("https://is1.mzstatic.com/a/240x240bb.jpg");
    struct Row {
        int asked;
        int clamped;
    };
    for (const Row row : {Row{0, 32}, Row{-5, 32}, Row{10, 32}, Row{31, 32}, Row{32, 32}, Row{240, 240},
                          Row{1024, 1024}, Row{1500, 1024}, Row{4000, 1024}}) {
        EXPECT_EQ(ArtworkSizeRules::clampedPixelSize(row.asked), row.clamped) << row.asked;
        EXPECT_EQ(ArtworkSizeRules::requestKey(row.asked, url),
                  std::to_string(row.clamped) + ":https://is1.mzstatic.com/a/240x240bb.jpg");
    }
    EXPECT_NE(ArtworkSizeRules::requestKey(64, url), ArtworkSizeRules::requestKey(128, url));
}

TEST(ArtworkSizeRulesTest, RefusesEmptyAndOversizedSourcesBeforeDecoding) {
    struct Row {
        ArtworkPixelDimensions source;
        bool accepted;
    };
    for (const Row row : {Row{{1200, 1200}, true}, Row{{4096, 4096}, true}, Row{{4097, 4096}, false},
                          Row{{65535, 65535}, false}, Row{{1, 20'000'000}, false}, Row{{0, 100}, false},
                          Row{{100, -1}, false}}) {
        EXPECT_EQ(ArtworkSizeRules::acceptsSource(row.source), row.accepted)
            << row.source.width << "x" << row.source.height;
    }
}

TEST(ArtworkSizeRulesTest, ScalesTheLongerSideToTheAskedSizeButNeverEnlarges) {
    struct Row {
        ArtworkPixelDimensions source;
        int asked;
        ArtworkPixelDimensions scaled;
    };
    const Row rows[] = {
        {{1200, 1200}, 240, {240, 240}},
        {{1200, 900}, 240, {240, 180}},
        {{900, 1200}, 240, {180, 240}},
        {{100, 100}, 240, {100, 100}},   // never larger than the source
        {{1200, 1200}, 10, {32, 32}},    // the asked size is clamped first
        {{4000, 2}, 100, {100, 1}},      // no side below one pixel
        {{0, 50}, 240, {0, 0}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ArtworkSizeRules::scaledSize(row.source, row.asked), row.scaled)
            << row.source.width << "x" << row.source.height << " at " << row.asked;
    }
}

TEST(ArtworkResponseRulesTest, AcceptsOnlyStatus200AnImageTypeAndAtMost8MiB) {
    for (int status : {200}) EXPECT_TRUE(ArtworkResponseRules::acceptsStatus(status));
    for (int status : {201, 203, 204, 206, 301, 304, 404, 500}) {
        EXPECT_FALSE(ArtworkResponseRules::acceptsStatus(status)) << status;
    }
    EXPECT_TRUE(ArtworkResponseRules::acceptsMimeType("image/jpeg"));
    EXPECT_TRUE(ArtworkResponseRules::acceptsMimeType("image/png"));
    EXPECT_FALSE(ArtworkResponseRules::acceptsMimeType("Image/png"));
    EXPECT_FALSE(ArtworkResponseRules::acceptsMimeType("text/html"));
    EXPECT_FALSE(ArtworkResponseRules::acceptsMimeType(""));
    EXPECT_FALSE(ArtworkResponseRules::acceptsMimeType(std::nullopt));

    EXPECT_TRUE(ArtworkResponseRules::acceptsDeclaredLength(std::nullopt));
    EXPECT_TRUE(ArtworkResponseRules::acceptsDeclaredLength(-1));
    EXPECT_TRUE(ArtworkResponseRules::acceptsDeclaredLength(8'388'608));
    EXPECT_FALSE(ArtworkResponseRules::acceptsDeclaredLength(8'388'609));
    EXPECT_TRUE(ArtworkResponseRules::acceptsBodySize(8'388'608));
    EXPECT_FALSE(ArtworkResponseRules::acceptsBodySize(8'388'609));
}

}  // namespace
}  // namespace artwork_size_rules_test
}  // namespace lorvane
