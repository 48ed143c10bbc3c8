// The freshness rule of cached answers and the normalisation of its two thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LorvaneCore/model/AppStatus.h"
#include "LorvaneCore/model/CachePolicy.h"

namespace lorvane {
namespace cache_policy_test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

TEST(CachePolicy, ConstructionNormalisesTheThresholds) {
    struct Row {
        double freshFor, retainFor, expectedFresh, expectedRetain;
    };
    // The result always satisfies 0 <= freshFor <= retainFor. A negative or NaN freshFor becomes
    // 0, and a retainFor that is NaN or below freshFor is raised to it: 300 and 120 give 300 and
    // 300, 30 and NaN give 30 and 30.
    const std::vector<Row> rows{
        {-5, 60, 0, 60}, {300, 120, 300, 300}, {nan, 10, 0, 10}, {30, nan, 30, 30}, {300, 3600, 300, 3600},
    };
    for (const Row& row : rows) {
        const CachePolicy policy(row.freshFor, row.retainFor);
        EXPECT_EQ(policy.freshFor, row.expectedFresh);
        EXPECT_EQ(policy.retainFor, row.expectedRetain);
    }
}

TEST(CachePolicy, FreshnessByAge) {
    const CachePolicy policy(300, 3600);
    const Date now(1'000'000);
    struct Row {
        double age;
        CacheFreshness expected;
    };
    // Each threshold belongs to the later state: 299 is fresh, 300 stale, 3600 expired. A negative
    // age, an answer dated one day ahead of now, counts as fresh.
    const std::vector<Row> rows{
        {0, CacheFreshness::fresh},     {299, CacheFreshness::fresh},    {300, CacheFreshness::stale},
        {3599.5, CacheFreshness::stale}, {3600, CacheFreshness::expired}, {-86400, CacheFreshness::fresh},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(policy.freshness(now.addingTimeInterval(-row.age), now), row.expected) << row.age;
    }
}

TEST(CachePolicy, DegenerateThresholds) {
    const Date now(50);
    // Age 0 is not below a freshFor of 0, so the answer is stale at once. With equal thresholds no
    // stale span remains, and expiry wins where both are reached.
    EXPECT_EQ(CachePolicy(0, 60).freshness(now, now), CacheFreshness::stale);
    EXPECT_EQ(CachePolicy(60, 60).freshness(now.addingTimeInterval(-60), now), CacheFreshness::expired);
    EXPECT_EQ(CachePolicy(0, 0).freshness(now, now), CacheFreshness::expired);
}

TEST(AppStatus, SymbolNames) {
    EXPECT_EQ(symbolName(AppStatus::off), "play.circle");
    EXPECT_EQ(symbolName(AppStatus::on), "play.circle.fill");
}

}  // namespace
}  // namespace cache_policy_test
}  // namespace lorvane
