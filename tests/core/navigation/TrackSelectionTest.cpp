// Selection of song rows by clicks, by a rubber band and at the start of a drag.
#include <gtest/gtest.h>

#include <string>

#include "LorvaneCore/navigation/TrackSelection.h"

namespace lorvane {
namespace track_selection_test {
namespace {

using Gesture = TrackSelectionGesture;
using IDs = std::unordered_set<TrackSelectionID>;

// One letter stands for one row, so equal letters give equal ids. The tests below rely on this to
// build lists in which a song appears twice.
TrackSelectionID row(char name) {
    return TrackSelectionID::track(ResourceID{std::string(1, name), ResourceKind::song, ResourceOrigin::library});
}

std::vector<TrackSelectionID> rows(std::string_view names) {
    std::vector<TrackSelectionID> result;
    for (char name : names) result.push_back(row(name));
    return result;
}

// Order and repeats are lost here, so expectations built with it say which rows are selected and
// nothing about their sequence.
IDs set(std::string_view names) {
    const auto list = rows(names);
    return IDs(list.begin(), list.end());
}

TEST(TrackSelectionID, CaseAndPayloadDecideEquality) {
    const UUID uuid = *UUID::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(TrackSelectionID::occurrence(uuid), TrackSelectionID::occurrence(uuid));
    EXPECT_NE(row('A'), TrackSelectionID::track(ResourceID{"A", ResourceKind::song, ResourceOrigin::catalog}));
    EXPECT_EQ(std::hash<TrackSelectionID>{}(row('A')), std::hash<TrackSelectionID>{}(row('A')));
}

// One selection runs through all the steps, so each row of the table starts from the result of the
// row above it.
TEST(TrackSelection, ClickSequenceFromThePart) {
    const auto list = rows("ABCDE");
    struct Step {
        char clicked;
        Gesture gesture;
        std::string selected;
        std::optional<char> anchor;
    };
    // Extend replaces the selection with the range between anchor and clicked row and leaves the
    // anchor in place: from C, a click on A gives ABC and then one on E gives CDE. Toggle moves
    // the anchor even when it removes the row: D leaves the selection yet becomes the anchor, so B
    // then selects BCD and drops A and E.
    const std::vector<Step> steps{
        {'C', Gesture::replace, "C", 'C'},
        {'A', Gesture::extend, "ABC", 'C'},
        {'E', Gesture::extend, "CDE", 'C'},
        {'A', Gesture::toggle, "ACDE", 'A'},
        {'D', Gesture::toggle, "ACE", 'D'},
        {'B', Gesture::extend, "BCD", 'D'},
        {'Q', Gesture::replace, "BCD", 'D'},  // not listed: nothing changes
    };
    TrackSelection selection;
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(1, step.clicked));
        selection.apply(row(step.clicked), step.gesture, list);
        EXPECT_EQ(selection.selected, set(step.selected));
        EXPECT_EQ(selection.anchor, step.anchor ? std::optional(row(*step.anchor)) : std::nullopt);
    }
}

// The anchor may point at a row that is not selected. The later extend from B to D brings B back,
// because the range includes its anchor.
TEST(TrackSelection, ToggleOffTheOnlyRowKeepsItAsAnchorForShiftClick) {
    const auto list = rows("ABCDE");
    TrackSelection selection;
    selection.apply(row('B'), Gesture::replace, list);
    selection.apply(row('B'), Gesture::toggle, list);
    EXPECT_TRUE(selection.selected.empty());
    EXPECT_EQ(selection.anchor, row('B'));
    selection.apply(row('D'), Gesture::extend, list);
    EXPECT_EQ(selection.selected, set("BCD"));
}

// Two ways to have no usable anchor: none was ever set, or the anchored row has left the list, as
// A does when the list shrinks to BCDE. In both, the clicked row is selected alone and becomes the
// new anchor.
TEST(TrackSelection, ShiftClickWithoutAListedAnchorActsAsPlainClick) {
    TrackSelection fresh;
    fresh.apply(row('C'), Gesture::extend, rows("ABCDE"));
    EXPECT_EQ(fresh.selected, set("C"));
    EXPECT_EQ(fresh.anchor, row('C'));

    TrackSelection stale;
    stale.apply(row('A'), Gesture::replace, rows("ABCDE"));
    stale.apply(row('D'), Gesture::extend, rows("BCDE"));
    EXPECT_EQ(stale.selected, set("D"));
    EXPECT_EQ(stale.anchor, row('D'));
}

// An unlisted click returns before any tidying, so A stays selected although the list is now BC.
// The listed click on C first drops A and then adds C to the remaining B.
TEST(TrackSelection, UnlistedClickLeavesEvenStaleRowsButAListedOneDropsThem) {
    TrackSelection selection;
    selection.setSelected(set("AB"), rows("AB"));
    selection.apply(row('Z'), Gesture::toggle, rows("BC"));
    EXPECT_EQ(selection.selected, set("AB"));
    selection.apply(row('C'), Gesture::toggle, rows("BC"));
    EXPECT_EQ(selection.selected, set("BC"));
}

TEST(TrackSelection, ShiftClickOverRepeatedRowsUsesFirstPositions) {
    TrackSelection selection;
    const auto list = rows("ABACD");
    selection.apply(row('C'), Gesture::replace, list);
    // The range runs from position 0 to C at position 3 and so takes in B. Measured from the
    // second A, at position 2, it would select only A and C.
    selection.apply(row('A'), Gesture::extend, list);  // A first stands at 0
    EXPECT_EQ(selection.selected, set("ABC"));
}

TEST(TrackSelection, SetSelectedDropsUnlistedRowsAndAnchorsAtTheFirstShown) {
    TrackSelection selection;
    // X is not listed and is dropped. The anchor goes to B because it comes before D in the list,
    // whatever the order of the given set; an empty selection clears the anchor.
    selection.setSelected(set("DBX"), rows("ABCDE"));
    EXPECT_EQ(selection.selected, set("BD"));
    EXPECT_EQ(selection.anchor, row('B'));
    selection.setSelected({}, rows("ABCDE"));
    EXPECT_TRUE(selection.selected.empty());
    EXPECT_FALSE(selection.anchor.has_value());
}

TEST(TrackSelection, EnsureSelectedKeepsASelectedRowsWholeSelection) {
    const auto list = rows("ABCAD");
    TrackSelection selection;
    selection.setSelected(set("DA"), list);
    // The answer lists the selected rows in list order, one for each occurrence: A stands at
    // positions 0 and 3, so it appears twice although the selection holds it once.
    EXPECT_EQ(selection.ensureSelected(row('D'), list), rows("AAD"));
    EXPECT_EQ(selection.selected, set("AD"));

    // C is outside the selection, so it replaces A and D, as a plain click would. The unlisted Z
    // afterwards changes nothing, and the current selection comes back.
    EXPECT_EQ(selection.ensureSelected(row('C'), list), rows("C"));
    EXPECT_EQ(selection.anchor, row('C'));

    EXPECT_EQ(selection.ensureSelected(row('Z'), list), rows("C"));
}

}  // namespace
}  // namespace track_selection_test
}  // namespace lorvane
