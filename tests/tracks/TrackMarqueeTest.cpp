// The rubber band as a state machine over a recorded selection: where it may start, what it
// selects plainly and with Ctrl, Escape, a list that changes under it, and a cancelled gesture.
#include <gtest/gtest.h>

#include "Lorvane/tracks/TrackMarquee.h"

namespace lorvane {
namespace track_marquee_test {
namespace {

TrackSelectionID row(const char* id) { return TrackSelectionID::track(ResourceID{id}); }

// The page's selection with its scope guard: a band begun on another page writes nothing.
struct RecordedSelection final : MarqueeSelectionTarget {
    // A checkpoint carries the scope that was current when its band began. Changing this field
    // during a band stands for a switch to another page: both writes below then compare unequal
    // and leave the selection alone.
    std::string scope = "page-1";
    TrackSelection selection;
    // Counts checkpoints taken, so a test can tell a band that never began from one that began and
    // hit nothing.
    int begun = 0;

    TrackSelectionCheckpoint beginBand() override {
        ++begun;
        return {scope, selection};
    }
    // The hits become the whole selection, and the checkpoint is consulted only for its scope.
    // With Ctrl, rows selected before the band must therefore already be among the hits, or they
    // would be lost here.
    void applyMarquee(const std::unordered_set<TrackSelectionID>& hits, const std::vector<TrackSelectionID>& ordered,
                      const TrackSelectionCheckpoint& checkpoint) override {
        if (checkpoint.scope == scope) selection.setSelected(hits, ordered);
    }
    void restoreCheckpoint(const TrackSelectionCheckpoint& checkpoint) override {
        if (checkpoint.scope == scope) selection = checkpoint.selection;
    }
};

struct MarqueeTest : ::testing::Test {
    RecordedSelection selection;
    // Declared after the selection because members are initialised in declaration order and this
    // one is handed the selection.
    TrackMarquee marquee{selection};
    // Three rows 40 high from x 16 to 316, one under the other from y 0.
    TrackMarqueePolicy::RowFrames frames = {
        {row("a"), {16, 0, 300, 40}}, {row("b"), {16, 40, 300, 40}}, {row("c"), {16, 80, 300, 40}}};
    std::vector<TrackSelectionID> ordered = {row("a"), row("b"), row("c")};

    // One step of a gesture. Calls that repeat the same start belong to one drag until a reset or
    // cancel ends it, and the Ctrl flag is passed afresh on each step.
    void drag(TrackMarqueePoint start, TrackMarqueePoint to, bool additive = false) {
        marquee.update(start, to, additive, frames, ordered);
    }
    std::unordered_set<TrackSelectionID> selected() const { return selection.selection.selected; }
};

TEST(TrackMarquee, ABandStartsAfterAStraightLineMoveOfThreePoints) {
    struct Case {
        TrackMarqueePoint to;
        bool starts;
    };
    // The distance is the straight line, with three itself included: (2, 2) is about 2.83 away and
    // too short, while (-2.2, 2.2) is about 3.11 and starts, although neither axis reaches three.
    const Case cases[] = {{{2, 2}, false}, {{0, 2.9}, false}, {{3, 0}, true}, {{0, -3}, true}, {{-2.2, 2.2}, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(TrackMarquee::startsBand({10, 10}, {10 + c.to.x, 10 + c.to.y}), c.starts) << c.to.x << "," << c.to.y;
    }
}

TEST_F(MarqueeTest, APressOnARowStartsNoBandForTheWholeDrag) {
    drag({100, 10}, {100, 70});
    EXPECT_EQ(marquee.phase(), TrackMarquee::Phase::rejected);
    // The pointer has now left the rows, but the press at (100, 10) was inside row a, so the
    // rejection holds until the reset.
    drag({100, 10}, {5, 100});
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(selection.begun, 0);
    marquee.reset();
    EXPECT_EQ(marquee.phase(), TrackMarquee::Phase::idle);
}

TEST_F(MarqueeTest, APlainBandReplacesAndShrinkingDeselects) {
    selection.selection.setSelected({row("c")}, ordered);
    // The press at x 5 is left of the rows, which begin at 16. Moving to x 20 overlaps them by 4,
    // and y 10 to 50 crosses a (0 to 40) and b (40 to 80) but not c.
    drag({5, 10}, {20, 50});
    EXPECT_EQ(marquee.phase(), TrackMarquee::Phase::banding);
    EXPECT_EQ(selected(), (std::unordered_set{row("a"), row("b")}));
    EXPECT_EQ(marquee.rectangle(), (TrackMarqueeRect{5, 10, 15, 40}));
    drag({5, 10}, {20, 40});
    EXPECT_EQ(selected(), (std::unordered_set{row("a")})) << "touching b's top edge does not count";
    EXPECT_EQ(selection.selection.anchor, row("a"));
    // Unlike Escape and cancel, a reset keeps what the band selected and drops only the rectangle.
    marquee.reset();
    EXPECT_EQ(selected(), (std::unordered_set{row("a")})) << "the end commits the band";
    EXPECT_FALSE(marquee.rectangle());
}

TEST_F(MarqueeTest, AnAdditiveBandReturnsRowsItLeavesToTheirEarlierState) {
    selection.selection.setSelected({row("c")}, ordered);
    drag({5, 10}, {20, 50}, true);
    EXPECT_EQ(selected(), (std::unordered_set{row("a"), row("b"), row("c")}));
    // Returning to y 10 gives a band of no height. It hits nothing, not even row a whose frame it
    // lies in, so only c from the checkpoint remains.
    drag({5, 10}, {20, 10}, true);
    EXPECT_EQ(selected(), (std::unordered_set{row("c")})) << "a flat band adds nothing";
    // Ctrl let go in the middle of the drag: the same empty band now replaces instead of adding,
    // so c goes too.
    drag({5, 10}, {20, 10}, false);
    EXPECT_TRUE(selected().empty());
}

TEST_F(MarqueeTest, EscapeRestoresAndIgnoresTheRestOfTheDrag) {
    EXPECT_FALSE(marquee.escape()) << "not consumed without a band";
    selection.selection.setSelected({row("c")}, ordered);
    drag({5, 10}, {20, 90});
    EXPECT_TRUE(marquee.escape());
    EXPECT_EQ(selected(), (std::unordered_set{row("c")}));
    EXPECT_FALSE(marquee.rectangle());
    // The button is still down after Escape, so further moves from the same start must not bring
    // the band back.
    drag({5, 10}, {20, 50});
    EXPECT_EQ(selected(), (std::unordered_set{row("c")}));
    marquee.reset();
    drag({5, 10}, {20, 50});
    EXPECT_EQ(selected(), (std::unordered_set{row("a"), row("b")})) << "the next drag bands as usual";
}

TEST_F(MarqueeTest, ListChangesCancelledGesturesAndOtherPages) {
    drag({5, 10}, {20, 50});
    // Restores the checkpoint, here an empty selection, and rejects the rest of the drag; the
    // reset below is needed before another band can start.
    marquee.cancel(true);  // the list changed under the band
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(marquee.phase(), TrackMarquee::Phase::rejected);
    marquee.reset();

    drag({5, 10}, {20, 50});
    // This form goes straight to idle, which is why the next drag starts without a reset.
    marquee.cancel(false);  // the gesture was cancelled without ending
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(marquee.phase(), TrackMarquee::Phase::idle);

    drag({5, 10}, {20, 50});
    // The page changes while the band is still active. The next move covers all three rows, and
    // the cancel after it tries to restore, but both carry the checkpoint of page-1 and are
    // dropped.
    selection.scope = "page-2";
    selection.selection = {};
    drag({5, 10}, {20, 130});
    marquee.cancel(false);
    EXPECT_TRUE(selected().empty()) << "a band never writes into another page";
}

TEST_F(MarqueeTest, CorruptPositionsAndAnEmptyList) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An undefined start cannot be placed on or off a row, so the whole gesture is rejected,
    // whereas an undefined later point only skips that step.
    drag({nan, 10}, {20, 50});
    EXPECT_EQ(marquee.phase(), TrackMarquee::Phase::rejected);
    marquee.reset();
    drag({5, 10}, {20, 50});
    drag({5, 10}, {nan, 90});
    EXPECT_EQ(marquee.rectangle(), (TrackMarqueeRect{5, 10, 15, 40})) << "a corrupt point keeps the last band";
    marquee.reset();
    frames.clear();
    ordered.clear();
    selection.selection = {};
    drag({5, 10}, {200, 100});
    EXPECT_TRUE(selected().empty());
}

}  // namespace
}  // namespace track_marquee_test
}  // namespace lorvane
