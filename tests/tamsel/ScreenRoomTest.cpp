// The room a window may take on its screen: the free area less the frame, a point less each side
// on a screen scaled by a fraction, and the growing part of a window giving way first.
#include <gtest/gtest.h>

#include "TamselUI/ScreenRoom.h"

#include <vector>

namespace tamsel {
namespace screen_room_test {
namespace {

// Each expected room is the free area moved in by the frame's margins, and by one point more on
// each side when the ratio is not whole. Framed at 1.5, the left edge is 0 + 2 + 1 = 3 and the
// width 910 - 4 - 2 = 904. At ratio 2 the extra point is not taken: 683 - 2 = 681.
TEST(ScreenRoom, TheFreeAreaLessTheFrameAndAPointEachSideOnAScreenScaledByAFraction) {
    struct Case {
        const char* what;
        QRect available;
        QMargins frame;
        double ratio;
        QRect room;
    };
    const Case cases[] = {
        {"bare, unscaled", {0, 0, 1600, 1000}, {}, 1, {0, 0, 1600, 1000}},
        {"framed, unscaled", {0, 0, 1600, 1000}, {2, 24, 2, 4}, 1, {2, 24, 1596, 972}},
        {"a panel above, twice", {0, 20, 683, 364}, {1, 12, 1, 2}, 2, {1, 32, 681, 350}},
        {"bare at 1.5", {0, 0, 910, 512}, {}, 1.5, {1, 1, 908, 510}},
        {"framed at 1.5", {0, 0, 910, 512}, {2, 16, 2, 3}, 1.5, {3, 17, 904, 491}},
        {"framed at 1.25", {0, 0, 1280, 800}, {1, 20, 1, 1}, 1.25, {2, 21, 1276, 777}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenRoom::within(c.available, c.frame, c.ratio), c.room) << c.what;
    }
}

// The part gets what the others leave, never more than it wants: 400 - 300 = 100. With a room of
// 320 only 20 is left, so it stops at its least, 40. A part wanting just 20 keeps 20 though its
// least is 40, so the least never enlarges it.
TEST(ScreenRoom, TheGrowingPartGivesWayToWhatTheOthersLeaveDownToItsLeast) {
    struct Case {
        const char* what;
        int wanted, least, others, room;
        int height;
    };
    const Case cases[] = {
        {"room to spare", 240, 40, 300, 700, 240},
        {"just room", 240, 40, 300, 540, 240},
        {"gives way", 240, 40, 300, 400, 100},
        {"down to its least", 240, 40, 300, 320, 40},
        {"the others alone are too tall", 240, 40, 500, 400, 40},
        {"wants less than its least", 20, 40, 300, 310, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScreenRoom::givingWay(c.wanted, c.least, c.others, c.room), c.height) << c.what;
    }
}

// The row bottoms are running totals, not heights. The least is the larger of the second row's
// bottom and twice the tallest row: bottoms 48, 96, 176 with a tallest of 80 give max(96, 160) =
// 160. One row of 48 gives 48 rather than 96, as a list needs no more than its whole height.
TEST(ScreenRoom, AListKeepsItsFirstTwoRowsWholeAndTwoOfItsTallest) {
    struct Case {
        const char* what;
        std::vector<double> rowBottoms;
        double tallest;
        double least;
    };
    const Case cases[] = {
        {"no rows", {}, 0, 0},
        {"one row", {48}, 48, 48},
        {"a heading above two rows", {72, 120, 168}, 48, 120},
        {"a taller row further down", {48, 96, 176}, 80, 160},
        {"two rows under a tall heading", {100, 148}, 48, 148},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(ScreenRoom::leastList(c.rowBottoms, c.tallest), c.least) << c.what;
    }
}

// The limit is inclusive: 120 + 300 fits in exactly 420 and fails in 419. The last case has the
// others alone exceeding the room.
TEST(ScreenRoom, APartKeepsItsLeastBesideTheOthersOrTheyMove) {
    EXPECT_TRUE(ScreenRoom::keepsBeside(120, 300, 420));
    EXPECT_FALSE(ScreenRoom::keepsBeside(120, 300, 419));
    EXPECT_FALSE(ScreenRoom::keepsBeside(120, 500, 400));
}

}  // namespace
}  // namespace screen_room_test
}  // namespace tamsel
