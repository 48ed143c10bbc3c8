// Lists shared between copies: a change through one copy never shows in another, and positions
// taken from a shared list still name the same items after the change copied them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LorvaneCore/foundation/SharedList.h"

namespace lorvane {
namespace shared_list_test {
namespace {

using Words = SharedList<std::string>;

TEST(SharedListTest, AChangeThroughOneCopyLeavesTheOthersAsTheyWere) {
    struct Case {
        const char* name;
        void (*change)(Words&);
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"edit", [](Words& w) { w.edit()[1] = "B"; }, {"a", "B", "c"}},
        {"push_back", [](Words& w) { w.push_back("d"); }, {"a", "b", "c", "d"}},
        {"pop_back", [](Words& w) { w.pop_back(); }, {"a", "b"}},
        {"erase at a position", [](Words& w) { w.erase(w.begin() + 1); }, {"a", "c"}},
        {"erase a range", [](Words& w) { w.erase(w.begin(), w.begin() + 2); }, {"c"}},
        {"insert at a position", [](Words& w) { w.insert(w.begin() + 1, std::string("x")); }, {"a", "x", "b", "c"}},
        {"insert a list", [](Words& w) { w.insert(w.end(), {"y", "z"}); }, {"a", "b", "c", "y", "z"}},
        {"clear", [](Words& w) { w.clear(); }, {}},
        {"assign", [](Words& w) { w = {"q"}; }, {"q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Words original{"a", "b", "c"};
        Words copy = original;
        ASSERT_TRUE(copy.sharesItemsWith(original));
        c.change(copy);
        EXPECT_EQ(copy.items(), c.expected);
        EXPECT_EQ(original.items(), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_FALSE(copy.sharesItemsWith(original));
    }
}

TEST(SharedListTest, EqualByIdentityOrByItems) {
    const Words one{"a", "b"};
    const Words same = one;
    const Words equal{"a", "b"};
    const Words other{"a", "c"};
    EXPECT_EQ(one, same);
    EXPECT_EQ(one, equal);
    EXPECT_FALSE(one.sharesItemsWith(equal));
    EXPECT_NE(one, other);
    // Every empty list is the same, however it became empty.
    Words emptied{"a"};
    emptied.pop_back();
    EXPECT_TRUE(Words{}.sharesItemsWith(emptied));
    EXPECT_EQ(Words{}, emptied);
}

TEST(SharedListTest, AListOwnedAloneIsChangedWithoutACopy) {
    Words words{"a", "b"};
    const std::string* first = &words[0];
    words.edit()[1] = "B";
    EXPECT_EQ(&words[0], first);
}

}  // namespace
}  // namespace shared_list_test
}  // namespace lorvane
