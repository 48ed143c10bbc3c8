// The one key walk of painted lists and grids, as a table: where each key takes the current item
// in a list, a grid with a short last row, an empty list and a list with no current item yet.
#include <gtest/gtest.h>

#include "Lorvane/views/ListKeys.h"

namespace lorvane {
namespace list_keys_test {
namespace {

TEST(ListKeys, EachKeyMovesInsideTheListAndNoneLeavesIt) {
    using Shape = ListKeys::Shape;
    const Shape list{.count = 10, .current = 4, .perPage = 3};
    // Ten cards in rows of four: the last row holds two.
    const Shape grid{.count = 10, .current = 6, .perRow = 4, .perPage = 8};
    struct Case {
        const char* name;
        Shape shape;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<int> to;
    };
    const Case cases[] = {
        {"down", list, Qt::Key_Down, {}, 5},
        {"up", list, Qt::Key_Up, {}, 3},
        {"right in a list", list, Qt::Key_Right, {}, 5},
        {"home", list, Qt::Key_Home, {}, 0},
        {"end", list, Qt::Key_End, {}, 9},
        {"page down", list, Qt::Key_PageDown, {}, 7},
        {"page up past the start stops at the first", list, Qt::Key_PageUp, {}, 1},
        {"page down past the end stops at the last", {.count = 10, .current = 8, .perPage = 3}, Qt::Key_PageDown, {}, 9},
        {"down on the last stays", {.count = 10, .current = 9}, Qt::Key_Down, {}, 9},
        {"up on the first stays", {.count = 10, .current = 0}, Qt::Key_Up, {}, 0},
        {"shift passes", list, Qt::Key_Down, Qt::ShiftModifier, 5},
        {"keypad arrows pass", list, Qt::Key_Down, Qt::KeypadModifier, 5},
        {"ctrl is not the list's", list, Qt::Key_Down, Qt::ControlModifier, std::nullopt},
        {"tab is never the list's", list, Qt::Key_Tab, {}, std::nullopt},
        {"nor return", list, Qt::Key_Return, {}, std::nullopt},
        {"no current: down starts at the first", {.count = 10}, Qt::Key_Down, {}, 0},
        {"no current: up starts at the last", {.count = 10}, Qt::Key_Up, {}, 9},
        {"empty", {.count = 0}, Qt::Key_Down, {}, std::nullopt},
        {"empty end", {.count = 0}, Qt::Key_End, {}, std::nullopt},
        {"grid down to a card under it", {.count = 10, .current = 1, .perRow = 4}, Qt::Key_Down, {}, 5},
        {"grid down past a short last row stays", grid, Qt::Key_Down, {}, 6},
        {"grid up a row", grid, Qt::Key_Up, {}, 2},
        {"grid left", grid, Qt::Key_Left, {}, 5},
        {"grid page down stops at the last", grid, Qt::Key_PageDown, {}, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ListKeys::target(c.key, c.modifiers, c.shape), c.to) << c.name;
    }
}

}  // namespace
}  // namespace list_keys_test
}  // namespace lorvane
