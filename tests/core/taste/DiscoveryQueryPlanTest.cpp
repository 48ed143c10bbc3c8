// The query plan: which roots are due, the pinned root first, the budget, related requests, and
// the discovery context's equality and JSON form.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneCore/taste/DiscoveryContext.h"
#include "LorvaneCore/taste/DiscoveryQueryPlan.h"

namespace lorvane {
namespace discovery_query_plan_test {
namespace {

using Origin = DiscoveryRoot::Origin;
using Request = DiscoveryQueryPlan::Request;

const Date now(800'000'000);
constexpr double day = 86'400;

// The id is used twice, for the artist and for its name, so it is copied rather than moved.
DiscoveryRoot root(std::string id, Origin origin = Origin::importedFavorite, bool enabled = true) {
    return DiscoveryRoot{DiscoveryArtist{id, "Artist " + id}, origin, enabled};
}

// Flattens the plan to short texts in request order: a root is its bare id, a related artist is
// followed by its root, so "10<1" is artist 10 asked for on behalf of root 1.
std::vector<std::string> requested(const DiscoveryQueryPlan& plan) {
    std::vector<std::string> ids;
    for (const auto& request : plan.requests) ids.push_back(request.artistID + (request.isRelated ? "<" + request.rootID : ""));
    return ids;
}

// With the defaults no root has ever been fetched, which makes each enabled one due, and nothing
// is known of related artists.
DiscoveryQueryPlan build(const std::vector<DiscoveryRoot>& roots, const std::map<std::string, Date>& fetched = {},
                         const std::map<std::string, std::vector<std::string>>& related = {},
                         std::int64_t budget = 9, double maxAge = day) {
    return DiscoveryQueryPlan::build(roots, fetched, related, now, budget, maxAge);
}

// A root that is switched off counts like no root at all. The plan still gets an expiry, one max
// age from now, and the budget of 9 is left untouched for followups.
TEST(DiscoveryQueryPlan, NoCandidatesLeaveTheWholeBudget) {
    for (const auto& roots : {std::vector<DiscoveryRoot>{}, std::vector<DiscoveryRoot>{root("1", Origin::pinned, false)}}) {
        const auto plan = build(roots);
        EXPECT_TRUE(plan.requests.empty());
        EXPECT_EQ(plan.allowedFollowups, 9);
        EXPECT_EQ(plan.expiresAt, now.addingTimeInterval(day));
    }
}

// A root is due once its age reaches the max age, the exact value included. A fetch date in the
// future counts as due, so a clock set back cannot hold a root off. A negative max age becomes 0,
// while NaN and infinity become one day. The expiry is counted from now, not from the last fetch:
// the row a second younger still expires a full day ahead.
TEST(DiscoveryQueryPlan, DueByAgeAndMaxAgeClamps) {
    struct Row {
        const char* name;
        double fetchedAgo;
        double maxAge;
        bool due;
        double expiresIn;
    };
    const Row rows[] = {
        {"exactly max age", day, day, true, day},
        {"a second younger", day - 1, day, false, day},
        {"fetched in the future", -5, day, true, day},
        {"negative max age", 0, -10, true, 0},
        {"NaN max age", day - 1, NAN, false, day},
        {"infinite max age", day, INFINITY, true, day},
    };
    for (const auto& row : rows) {
        const auto plan = build({root("1")}, {{"1", now.addingTimeInterval(-row.fetchedAgo)}}, {}, 9, row.maxAge);
        EXPECT_EQ(plan.requests.size(), row.due ? 1u : 0u) << row.name;
        EXPECT_EQ(plan.expiresAt, now.addingTimeInterval(row.expiresIn)) << row.name;
    }
}

// The budget is held between 0 and 9, and what the requests leave goes to followups: 12 acts as 9,
// and 9 - 3 roots = 6. With a budget of 1 the single request uses it up.
TEST(DiscoveryQueryPlan, BudgetIsClamped) {
    const std::vector<DiscoveryRoot> roots{root("1"), root("2"), root("3")};
    struct Row {
        std::int64_t budget;
        std::size_t requests;
        std::int64_t followups;
    };
    const Row rows[] = {{12, 3, 6}, {9, 3, 6}, {1, 1, 0}, {0, 0, 0}, {-3, 0, 0}};
    for (const auto& row : rows) {
        const auto plan = build(roots, {}, {}, row.budget);
        EXPECT_EQ(plan.requests.size(), row.requests) << row.budget;
        EXPECT_EQ(plan.allowedFollowups, row.followups) << row.budget;
    }
    // None was ever fetched, so the text order of the ids decides which root gets the only
    // request.
    EXPECT_EQ(requested(build(roots, {}, {}, 1)), (std::vector<std::string>{"1"}));
}

// At most three roots are taken. Root "5" was fetched last, exactly a day ago, and goes first only
// because it is pinned. Then come "1" at 5 days and "3" at 4 days; "2" and "4" must wait.
TEST(DiscoveryQueryPlan, ADuePinnedRootGoesFirstThenTheOldest) {
    const std::vector<DiscoveryRoot> roots{root("1"), root("2"), root("3"), root("4"), root("5", Origin::pinned)};
    const std::map<std::string, Date> fetched{{"1", now.addingTimeInterval(-5 * day)},
                                                        {"2", now.addingTimeInterval(-3 * day)},
                                                        {"3", now.addingTimeInterval(-4 * day)},
                                                        {"4", now.addingTimeInterval(-2 * day)},
                                                        {"5", now.addingTimeInterval(-day)}};
    EXPECT_EQ(requested(build(roots, fetched)), (std::vector<std::string>{"5", "1", "3"}));
    // Never fetched: the distant past, ids in text order.
    EXPECT_EQ(requested(build({root("9"), root("10")})), (std::vector<std::string>{"10", "9"}));
}

// One disabled listing switches the artist off, even if an earlier listing is enabled.
TEST(DiscoveryQueryPlan, DuplicatesAndDisabledListings) {
    EXPECT_TRUE(build({root("1"), root("1", Origin::pinned, false)}).requests.empty());
    // The first listing decides: imported, so the pinned "3" goes first.
    const std::vector<DiscoveryRoot> roots{root("1"), root("1", Origin::pinned), root("2"), root("3", Origin::pinned),
                                           root("4")};
    // If the later pinned listing of "1" counted, "1" would lead, being before "3" in text order.
    // Root "4" falls outside the three.
    EXPECT_EQ(requested(build(roots)), (std::vector<std::string>{"3", "1", "2"}));
}

// The lists fit this order of steps: sort the related ids as text, take the first two, then skip
// those already requested without replacing them. So 9, 10, 11 gives 10 and 11, and 1, 5, 6 gives
// only 5, as the root itself uses up one of the two.
TEST(DiscoveryQueryPlan, RelatedArtistsFollowTheirRoots) {
    EXPECT_EQ(requested(build({root("1")}, {}, {{"1", {"9", "10", "11"}}})),
              (std::vector<std::string>{"1", "10<1", "11<1"}));
    EXPECT_EQ(requested(build({root("1")}, {}, {{"1", {"1", "5", "6"}}})), (std::vector<std::string>{"1", "5<1"}));
    // A selected root is not requested twice; a shared related artist goes to the first root.
    EXPECT_EQ(requested(build({root("1"), root("2")}, {}, {{"1", {"2", "7"}}, {"2", {"7", "8"}}})),
              (std::vector<std::string>{"1", "2", "7<1", "8<2"}));
}

// A change of language alone makes a different context. The JSON has a fixed key order, and a
// missing key or a number in place of a text fails to decode.
TEST(DiscoveryContext, EqualityAndJSON) {
    const DiscoveryContext context{std::string(64, 'a'), "us", "en_US"};
    EXPECT_NE(context, (DiscoveryContext{std::string(64, 'a'), "us", "de_DE"}));
    EXPECT_EQ(json::decodeText<DiscoveryContext>(json::encodeText(context)), context);
    EXPECT_EQ(json::encodeText(context), R"({"account":")" + std::string(64, 'a') +
                                             R"(","storefront":"us","language":"en_US"})");
    EXPECT_THROW(json::decodeText<DiscoveryContext>(R"({"account":"a","storefront":"us"})"), json::DecodingError);
    EXPECT_THROW(json::decodeText<DiscoveryContext>(R"({"account":"a","storefront":1,"language":"x"})"),
                 json::DecodingError);
}

}  // namespace
}  // namespace discovery_query_plan_test
}  // namespace lorvane
