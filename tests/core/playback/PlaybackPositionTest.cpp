// The shown position against the song's length: held within the song, and at 0 where the length or
// the position is no usable number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "LorvaneCore/playback/PlaybackPosition.h"

namespace lorvane {
namespace playback_position_test {
namespace {

TEST(PlaybackPositionTest, AShownPositionNeverLeavesTheSong) {
    const double infinity = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    struct Case {
        double position;
        double length;
        double shown;
    };
    const std::vector<Case> cases{
        {30, 180, 30},       {180, 180, 180},  {4000, 180, 180}, {infinity, 180, 180}, {-3, 180, 0},
        {-infinity, 180, 0}, {nan, 180, 0},    {30, 0, 0},       {30, -5, 0},          {30, infinity, 0},
        {30, nan, 0},        {0.25, 0.5, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.position << " of " << c.length);
        EXPECT_DOUBLE_EQ(PlaybackPosition::shown(c.position, c.length), c.shown);
    }
}

}  // namespace
}  // namespace playback_position_test
}  // namespace lorvane
