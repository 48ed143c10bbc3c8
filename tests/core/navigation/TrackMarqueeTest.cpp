// The rubber band: its rectangle from a drag, where it may begin and which rows it hits.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "LorvaneCore/navigation/TrackMarqueePolicy.h"

namespace lorvane {
namespace track_marquee_test {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double huge = std::numeric_limits<double>::max();

using IDs = std::unordered_set<TrackSelectionID>;

TrackSelectionID row(char name) {
    return TrackSelectionID::track(ResourceID{std::string(1, name), ResourceKind::song, ResourceOrigin::catalog});
}

// Rows A, B, C of height 20 stacked from y = 0, 100 wide; N holds not-a-number.
TrackMarqueePolicy::RowFrames frames() {
    return {
        {row('A'), {0, 0, 100, 20}},
        {row('B'), {0, 20, 100, 20}},
        {row('C'), {0, 40, 100, 20}},
        {row('N'), {nan, 60, 100, 20}},
    };
}

TEST(TrackMarqueeRect, SpanningADragInEitherDirection) {
    EXPECT_EQ(TrackMarqueeRect::spanning({10, 50}, {4, 20}), (TrackMarqueeRect{4, 20, 6, 30}));
    EXPECT_EQ(TrackMarqueeRect::spanning({4, 20}, {10, 50}), (TrackMarqueeRect{4, 20, 6, 30}));
    EXPECT_FALSE(TrackMarqueeRect::spanning({nan, 0}, {1, 1}));
    EXPECT_FALSE(TrackMarqueeRect::spanning({0, 0}, {inf, 1}));
    EXPECT_FALSE(TrackMarqueeRect::spanning({-huge, 0}, {huge, 1}));  // the span overflows
    EXPECT_EQ(TrackMarqueeRect::zero(), (TrackMarqueeRect{0, 0, 0, 0}));
}

TEST(TrackMarqueeRect, Validity) {
    EXPECT_TRUE((TrackMarqueeRect{0, 0, 0, 0}).isValid());
    EXPECT_FALSE((TrackMarqueeRect{0, 0, -1, 5}).isValid());
    EXPECT_FALSE((TrackMarqueeRect{huge, 0, huge, 5}).isValid());
    EXPECT_FALSE((TrackMarqueeRect{0, nan, 1, 5}).isValid());
}

TEST(TrackMarqueePolicy, CanBeginAwayFromRows) {
    struct Row {
        double x, y;
        bool expected;
    };
    const std::vector<Row> rows{
        {50, 10, false},   // inside A
        {50, 20, false},   // top edge of B is inside B
        {100, 10, true},   // right edge of A is outside
        {50, 60, true},    // bottom edge of C; N is invalid and blocks nothing
        {50, 70, true},    // over N only
        {150, 10, true},   // beside the rows
        {nan, 300, false}, // not a point
        {50, inf, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TrackMarqueePolicy::canBegin(frames(), r.x, r.y), r.expected) << r.x << "," << r.y;
    }
}

TEST(TrackMarqueePolicy, HitsRowsOverlappingWithPositiveArea) {
    const IDs base{row('Z')};
    struct Row {
        TrackMarqueeRect rect;
        bool additive;
        IDs expected;
    };
    const std::vector<Row> rows{
        {{10, 5, 20, 20}, false, {row('A'), row('B')}},
        {{10, 5, 20, 20}, true, {row('A'), row('B'), row('Z')}},
        {{10, 20, 20, 20}, false, {row('B')}},                  // touching A's bottom edge only
        {{10, 39.5, 20, 1}, false, {row('B'), row('C')}},
        {{10, 60, 20, 30}, false, {}},                          // over N only
        {{10, 5, 50, 0}, false, {}},                            // horizontal drag
        {{10, 5, 50, 0}, true, base},
        {{10, 5, nan, 10}, true, base},
        {{10, 5, nan, 10}, false, {}},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(TrackMarqueePolicy::hits(frames(), base, rows[i].additive, rows[i].rect), rows[i].expected)
            << "row " << i;
    }
}

}  // namespace
}  // namespace track_marquee_test
}  // namespace lorvane
