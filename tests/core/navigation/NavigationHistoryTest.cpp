// The back and forward history: the limit on visits, the mirror moves of back and forward,
// and the edits that remove or rewrite remembered pages.
#include <gtest/gtest.h>

#include <string>

#include "LorvaneCore/navigation/NavigationHistory.h"

namespace lorvane {
namespace navigation_history_test {
namespace {

using History = NavigationHistory<std::string>;
using Pages = std::vector<std::string>;

// The default limit is 50, so 51 visits push out the oldest page: "1" is gone, "2" stands at the
// front and "51" at the back. The back stack therefore runs from oldest to newest.
TEST(NavigationHistory, VisitKeepsTheNewestPagesUpToTheLimit) {
    History history;
    ASSERT_EQ(history.limit(), 50);
    for (int page = 1; page <= 51; ++page) history.visit(std::to_string(page));
    ASSERT_EQ(history.backStack().size(), 50u);
    EXPECT_EQ(history.backStack().front(), "2");
    EXPECT_EQ(history.backStack().back(), "51");
}

// A negative limit reads back as 0. With nothing stored, back has no page to give, and the "B"
// handed to it must not land on the forward stack either.
TEST(NavigationHistory, LimitZeroOrNegativeKeepsNothing) {
    for (std::int64_t limit : {0, -3}) {
        History history(limit);
        EXPECT_EQ(history.limit(), 0);
        history.visit("A");
        EXPECT_TRUE(history.backStack().empty());
        EXPECT_FALSE(history.back("B").has_value());
        EXPECT_FALSE(history.canGoForward());
    }
}

// back and forward take the page being left as their argument, push it onto the opposite stack and
// return the page popped from their own. Starting at C with [A, B] behind, two steps back leave
// forward as [C, B], whose last element is the next page forward.
TEST(NavigationHistory, BackAndForwardMoveTheCurrentPageBetweenStacks) {
    History history;
    history.visit("A");
    history.visit("B");

    EXPECT_EQ(history.back("C"), "B");
    EXPECT_EQ(history.forwardStack(), (Pages{"C"}));
    EXPECT_EQ(history.back("B"), "A");
    EXPECT_EQ(history.forwardStack(), (Pages{"C", "B"}));
    EXPECT_FALSE(history.canGoBack());

    EXPECT_EQ(history.forward("A"), "B");
    EXPECT_EQ(history.backStack(), (Pages{"A"}));
    EXPECT_EQ(history.forwardStack(), (Pages{"C"}));
}

// A failed back must not store its argument. If it pushed "A" before checking for a page to return
// to, forward would become [B, A].
TEST(NavigationHistory, BackOnEmptyStackAnswersNoneAndChangesNothing) {
    History history;
    history.visit("A");
    ASSERT_EQ(history.back("B"), "A");
    const History before = history;
    EXPECT_FALSE(history.back("A").has_value());
    EXPECT_EQ(history, before);
    EXPECT_EQ(history.forwardStack(), (Pages{"B"}));
}

TEST(NavigationHistory, BackThenForwardRestoresBothStacks) {
    History history;
    history.visit("A");
    history.visit("B");
    const History before = history;
    const auto page = history.back("C");
    ASSERT_TRUE(page);
    // The page that back returned is now the current one, so it is what forward must be given to
    // rebuild the back stack as [A, B].
    EXPECT_EQ(history.forward(*page), "C");
    EXPECT_EQ(history, before);
}

// A new visit starts another branch, so the "B" waiting in forward is dropped. Equal neighbours
// are not merged: both visits to "A" stay.
TEST(NavigationHistory, VisitAfterGoingBackEmptiesForwardAndRepeatsAreKept) {
    History history;
    history.visit("A");
    ASSERT_TRUE(history.back("B"));
    history.visit("A");
    history.visit("A");
    EXPECT_FALSE(history.canGoForward());
    EXPECT_EQ(history.backStack(), (Pages{"A", "A"}));
}

TEST(NavigationHistory, RemoveAllAndRewriteWorkOnBothStacksInOrder) {
    History history;
    // After four visits the back stack is [A1, B1, A2, B2]. The two steps back pop B2 and A2,
    // leaving [A1, B1], so both stacks hold a page starting with "B" for the removal below.
    for (const char* page : {"A1", "B1", "A2", "B2"}) history.visit(page);
    ASSERT_TRUE(history.back("A3"));  // forward: [A3]
    ASSERT_TRUE(history.back("B2"));  // forward: [A3, B2]

    const History before = history;
    history.removeAll([](const std::string&) { return false; });
    EXPECT_EQ(history, before);

    history.removeAll([](const std::string& page) { return page.starts_with("B"); });
    EXPECT_EQ(history.backStack(), (Pages{"A1"}));
    EXPECT_EQ(history.forwardStack(), (Pages{"A3"}));

    history.rewrite([](const std::string& page) { return page + "'"; });
    EXPECT_EQ(history.backStack(), (Pages{"A1'"}));
    EXPECT_EQ(history.forwardStack(), (Pages{"A3'"}));
}

// The limit takes part in equality even when both histories are empty. Limits -1 and 0 compare
// equal because the negative one is stored as 0.
TEST(NavigationHistory, HistoriesWithDifferentLimitsDiffer) {
    EXPECT_NE(History(10), History(20));
    EXPECT_EQ(History(-1), History(0));
}

}  // namespace
}  // namespace navigation_history_test
}  // namespace lorvane
