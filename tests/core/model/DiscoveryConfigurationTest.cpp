// Folding discovery choices into a configuration: defaults, last decision wins, directions kept
// in list order as signals.
#include <gtest/gtest.h>

#include "LorvaneCore/model/DiscoveryConfiguration.h"

namespace lorvane {
namespace discovery_configuration_test {
namespace {

using Choice = DiscoveryChoice;
using SignalKind = DiscoverySignal::Kind;

// The origin defaults to catalog, so most rows name only the raw id; passing library gives a
// different map key for the same text.
ResourceID artist(std::string raw, ResourceOrigin origin = ResourceOrigin::catalog) {
    return ResourceID{std::move(raw), ResourceKind::artist, origin};
}

// Spells out by hand the signal a direction choice should fold into: the id is the artist's raw id
// behind "direction:", with zero seconds and no duration. Artist "9" gives "direction:9".
DiscoverySignal directionSignal(const std::string& raw, SignalKind kind, double at) {
    return DiscoverySignal{"direction:" + raw, raw, kind, Date(at), 0, std::nullopt};
}

// Fills the fields one by one instead of folding choices, so the expected side of each row does
// not depend on the constructor under test.
DiscoveryConfiguration configuration(bool learns, std::optional<Date> since,
                                     std::unordered_map<ResourceID, bool> artists,
                                     std::vector<DiscoverySignal> directions) {
    DiscoveryConfiguration result;
    result.learns = learns;
    result.since = since;
    result.artists = std::move(artists);
    result.directions = std::move(directions);
    return result;
}

// Each row folds its whole list in one constructor call. With no choices the result learns, has no
// start date, and holds no artists or directions; each later row departs from that.
TEST(DiscoveryConfiguration, FoldsChoicesInListOrder) {
    struct Row {
        const char* name;
        std::vector<DiscoveryChoice> choices;
        DiscoveryConfiguration expected;
    };
    // Position in the list decides, not the dates. The resets at 10 and then 4.5 leave 4.5, and
    // the directions dated 3 and then 1 stay in that order, with the learning switch between them
    // leaving no gap.
    const Row rows[] = {
        {"empty list", {}, configuration(true, std::nullopt, {}, {})},
        {"learning off", {Choice::learning(false)}, configuration(false, std::nullopt, {}, {})},
        {"last learning switch wins",
         {Choice::learning(false), Choice::learning(true)},
         configuration(true, std::nullopt, {}, {})},
        {"last reset wins",
         {Choice::reset(Date(10)), Choice::reset(Date(4.5))},
         configuration(true, Date(4.5), {}, {})},
        {"last choice per artist wins; library artist kept apart",
         {Choice::artist(artist("1"), true), Choice::artist(artist("2"), true), Choice::artist(artist("1"), false),
          Choice::artist(artist("1", ResourceOrigin::library), true)},
         configuration(true, std::nullopt,
                       {{artist("1"), false}, {artist("2"), true}, {artist("1", ResourceOrigin::library), true}},
                       {})},
        {"directions become signals in list order",
         {Choice::direction(artist("9"), false, Date(3)), Choice::learning(false), Choice::direction(artist("10"), true, Date(1))},
         configuration(false, std::nullopt, {},
                       {directionSignal("9", SignalKind::less, 3), directionSignal("10", SignalKind::more, 1)})},
        {"every kind together",
         Choice::appending(Choice::reset(Date(7)),
                           std::vector{Choice::artist(artist("5"), true), Choice::direction(artist("5"), true, Date(2)),
                                       Choice::learning(true)}),
         configuration(true, Date(7), {{artist("5"), true}}, {directionSignal("5", SignalKind::more, 2)})},
    };
    for (const auto& row : rows) {
        // The row name is printed on a mismatch, since the loop shares one assertion.
        EXPECT_EQ(DiscoveryConfiguration(row.choices), row.expected) << row.name;
    }
}

TEST(DiscoveryConfiguration, EqualityComparesDirectionsInOrder) {
    const auto more = Choice::direction(artist("1"), true, Date(0));
    const auto less = Choice::direction(artist("2"), false, Date(0));
    // Both sides hold the same two signals with the same date, so only their order can make them
    // differ.
    EXPECT_NE(DiscoveryConfiguration({more, less}), DiscoveryConfiguration({less, more}));
    // The vector type is spelled out because bare braces could also stand for a default
    // configuration, which would not exercise the fold.
    EXPECT_EQ(DiscoveryConfiguration(), DiscoveryConfiguration(std::vector<DiscoveryChoice>{}));
}

}  // namespace
}  // namespace discovery_configuration_test
}  // namespace lorvane
