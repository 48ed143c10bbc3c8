// The decoded-picture cache: least recently used entries go first, a hit refreshes recency, the
// newest entry goes only when it alone is over the budget, and the budget holds under load.
#include <gtest/gtest.h>

#include "LorvaneCore/artwork/ArtworkMemoryCache.h"
#include "LorvaneCore/artwork/CacheMetrics.h"

namespace lorvane {
namespace artwork_memory_cache_test {
namespace {

TEST(ArtworkMemoryCacheTest, ShedsTheLeastRecentlyUsedUntilWithinTheLimit) {
    ArtworkMemoryCache<int> cache(100);
    cache.insert("a", 1, 40);
    cache.insert("b", 2, 40);
    cache.insert("c", 3, 20);
    EXPECT_EQ(cache.totalCost(), 100);  // exactly at the limit: nothing goes

    ASSERT_NE(cache.find("a"), nullptr);  // a is now newer than b and c
    cache.insert("d", 4, 30);

    // b is the oldest; with it gone the total is within the limit, so c stays.
    EXPECT_FALSE(cache.contains("b"));
    EXPECT_TRUE(cache.contains("c"));
    EXPECT_TRUE(cache.contains("a"));
    EXPECT_TRUE(cache.contains("d"));
    EXPECT_EQ(cache.totalCost(), 90);

    cache.insert("e", 5, 60);  // 150: c, then a go (the oldest first), leaving d and e
    EXPECT_FALSE(cache.contains("c"));
    EXPECT_FALSE(cache.contains("a"));
    EXPECT_EQ(cache.totalCost(), 90);
}

TEST(ArtworkMemoryCacheTest, TheNewestEntryGoesOnlyWhenItAloneIsOverTheLimit) {
    ArtworkMemoryCache<int> cache(100);
    cache.insert("a", 1, 10);
    cache.insert("huge", 2, 101);
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.totalCost(), 0);

    cache.insert("full", 3, 100);
    EXPECT_TRUE(cache.contains("full"));
}

TEST(ArtworkMemoryCacheTest, ReplacingAKeyCountsItsCostOnce) {
    ArtworkMemoryCache<int> cache(100);
    cache.insert("a", 1, 60);
    cache.insert("a", 2, 30);
    EXPECT_EQ(cache.totalCost(), 30);
    EXPECT_EQ(*cache.find("a"), 2);
}

TEST(ArtworkMemoryCacheTest, StaysWithinItsByteBoundUnderTenThousandDistinctRequests) {
    ArtworkMemoryCache<int> cache;
    // Thumbnails of 240 × 240 at four bytes a pixel, with a few larger covers among them.
    for (int i = 0; i < 10'000; ++i) {
        const std::int64_t cost = i % 7 == 0 ? 1024 * 1024 * 4 : 240 * 4 * 240;
        cache.insert(std::to_string(i) + ":https://is1.mzstatic.com/" + std::to_string(i), i, cost);
        ASSERT_LE(cache.totalCost(), ArtworkMemoryCache<int>::defaultByteLimit) << i;
        if (i % 3 == 0) cache.find("0:https://is1.mzstatic.com/0");
    }
    EXPECT_TRUE(cache.contains("9999:https://is1.mzstatic.com/9999"));
    EXPECT_LT(cache.count(), 10'000u);
}

TEST(CacheMetricsTest, ImageBytesAddTheResponseCacheAndDecodedBytesWithoutWrapping) {
    EXPECT_EQ((ArtworkCacheUsage{1000, 200, 30}).total(), 1230);
    EXPECT_EQ((ArtworkCacheUsage{-1, 200, 0}).total(), 200);
    EXPECT_EQ((ArtworkCacheUsage{INT64_MAX, INT64_MAX, 5}).total(), INT64_MAX);
}

}  // namespace
}  // namespace artwork_memory_cache_test
}  // namespace lorvane
