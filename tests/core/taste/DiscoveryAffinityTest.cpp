// Artist affinity: the weights, the decay, the window, repeats, directions and the daily listen cap.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneCore/taste/DiscoveryEngine.h"

namespace lorvane {
namespace discovery_affinity_test {
namespace {

using Kind = DiscoverySignal::Kind;

constexpr double day = 86'400;
// Noon UTC, so a few hours either way stay on one UTC day.
const Date now = Date::fromTimeIntervalSince1970(20'000 * day + day / 2);

// A positive age lies in the past and a negative one in the future, since the age is subtracted
// from now. Seconds and duration matter for listens only, so likes and directions leave them at 0
// and empty.
DiscoverySignal signal(std::string id, std::string artist, Kind kind, double age, double seconds = 0,
                       std::optional<double> duration = std::nullopt) {
    return DiscoverySignal{std::move(id), std::move(artist), kind, now.addingTimeInterval(-age), seconds, duration};
}

DiscoverySignal like(std::string id, double age = 0, std::string artist = "1") {
    return signal(std::move(id), std::move(artist), Kind::liked, age);
}

DiscoverySignal listen(std::string id, double age, double seconds, std::optional<double> duration = std::nullopt,
                       std::string artist = "1") {
    return signal(std::move(id), std::move(artist), Kind::listened, age, seconds, duration);
}

// Tells an artist missing from the result (nullopt) apart from one whose value happens to be zero,
// which a plain lookup with a default would blur.
std::optional<double> affinityOf(const std::vector<DiscoverySignal>& signals, const std::string& artist = "1") {
    const auto result = DiscoveryEngine::artistAffinity(signals, now);
    const auto it = result.find(artist);
    if (it == result.end()) return std::nullopt;
    return it->second;
}

// A like weighs 3, a more 5 and a less -7, each fading as exp(-age / 45 days). So a like and a
// less today give 3 - 7 = -4, and a first full listen today adds 0.6 to a like's 3. Five likes
// would sum to 15 but stop at 8. Of several directions for one artist the newest alone is weighed,
// whichever way it points.
TEST(DiscoveryAffinity, WorkedFigures) {
    struct Row {
        const char* name;
        std::vector<DiscoverySignal> tasteSignals;
        double expected;
    };
    // The last row sits on the edge of the window: 15,552,000 s is exactly 180 days, which still
    // counts, at 180 / 45 = 4 time constants.
    const Row rows[] = {
        {"a like 45 days old", {like("l", 45 * day)}, 3 * std::exp(-1.0)},
        {"a like and 200 s of listening today", {like("l"), listen("s", 0, 200)}, 3.6},
        {"a like and a less today", {like("l"), signal("d", "1", Kind::less, 0)}, -4},
        {"five likes today are clamped", {like("a"), like("b"), like("c"), like("d"), like("e")}, 8},
        {"two less directions count once", {signal("d1", "1", Kind::less, 0), signal("d2", "1", Kind::less, day)}, -7},
        {"a more today beats a less yesterday", {signal("d1", "1", Kind::less, day), signal("d2", "1", Kind::more, 0)}, 5},
        {"a less today beats a more yesterday", {signal("d1", "1", Kind::more, day), signal("d2", "1", Kind::less, 0)}, -7},
        {"a like exactly 180 days old", {like("l", 15'552'000)}, 3 * std::exp(-4.0)},
    };
    for (const auto& row : rows) {
        const auto value = affinityOf(row.tasteSignals);
        // Stops the test when the artist is missing, because the next line dereferences the
        // optional.
        ASSERT_TRUE(value) << row.name;
        EXPECT_NEAR(*value, row.expected, 1e-9) << row.name;
    }
}

// An artist with nothing that counts must be absent from the map, not present with 0. The like
// rows lie one second outside either end of the window, the counterpart of the 180 day row above.
TEST(DiscoveryAffinity, SignalsThatDoNotCountLeaveTheArtistOut) {
    struct Row {
        const char* name;
        std::vector<DiscoverySignal> tasteSignals;
    };
    const Row rows[] = {
        {"no signals", {}},
        {"a like one second in the future", {like("l", -1)}},
        {"a like a second past 180 days", {like("l", 15'552'001)}},
        {"a short listen", {listen("s", 0, 179)}},
        {"a listen of negative seconds", {listen("s", 0, -1)}},
        {"a listen of infinite seconds", {listen("s", 0, INFINITY)}},
        {"a listen of NaN seconds", {listen("s", 0, NAN)}},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(affinityOf(row.tasteSignals)) << row.name;
    }
}

// The rows fit a threshold of 60% of the length, capped at 180 s: a 200 s song needs 120 s, while
// a 600 s song needs 180 s rather than 360. A length that is missing, zero, negative, infinite or
// NaN falls back to 180 s.
TEST(DiscoveryAffinity, ListenThresholdFollowsTheSongLength) {
    struct Row {
        std::optional<double> duration;
        double seconds;
        bool counts;
    };
    const Row rows[] = {
        {200, 120, true},     {200, 119.9, false}, {600, 180, true},    {600, 179, false},
        {std::nullopt, 180, true}, {std::nullopt, 179, false}, {0, 179, false},  {-50, 179, false},
        {INFINITY, 179, false}, {NAN, 179, false},  {0, 180, true},
    };
    for (const auto& row : rows) {
        // The -1 stands for a missing duration in the failure message only; the engine is given
        // the optional itself.
        EXPECT_EQ(affinityOf({listen("s", 0, row.seconds, row.duration)}).has_value(), row.counts)
            << "duration " << row.duration.value_or(-1) << " heard " << row.seconds;
    }
}

// Repeats of an id are settled before anything is weighed. Were short listens thrown out first,
// the older like in the first case would come back and give the artist a value.
TEST(DiscoveryAffinity, OnlyTheNewestSignalOfAnIdCounts) {
    // The newer one adds nothing (a short listen), and still the older like is not weighed.
    EXPECT_FALSE(affinityOf({like("same", day), listen("same", 0, 10)}));
    // Across artists too: the newer signal's artist takes the id.
    const auto result = DiscoveryEngine::artistAffinity({like("same", day, "1"), like("same", 0, "2")}, now);
    EXPECT_FALSE(result.contains("1"));
    EXPECT_TRUE(result.contains("2"));
    // For one date the greater artist id is taken.
    const auto tied = DiscoveryEngine::artistAffinity({like("same", 0, "1"), like("same", 0, "2")}, now);
    EXPECT_EQ(tied.size(), 1u);
    EXPECT_TRUE(tied.contains("2"));
}

// The places of one day weigh 0.6, 0.3 and 0.2, each times the decay of its own listen. The
// signals run from newest to oldest, so the fourth, four hours old, adds nothing.
TEST(DiscoveryAffinity, AtMostThreeListensCountPerArtistAndUTCDay) {
    const double hour = 3600;
    const std::vector<DiscoverySignal> sameDay{listen("a", 1 * hour, 200), listen("b", 2 * hour, 200),
                                               listen("c", 3 * hour, 200), listen("d", 4 * hour, 200)};
    // Same curve as in the worked figures: the age becomes negative days, then is divided by 45.
    const auto decay = [](double age) { return std::exp((age / -day) / 45); };
    EXPECT_NEAR(*affinityOf(sameDay), 0.6 * decay(hour) + 0.3 * decay(2 * hour) + 0.2 * decay(3 * hour), 1e-12);

    // Noon minus 13 hours is the previous UTC day: a fresh count of three.
    auto twoDays = sameDay;
    // 13 hours before noon is 23:00 the day before, so this listen takes the first place of its
    // own day and gets the full 0.6.
    twoDays.push_back(listen("e", 13 * hour, 200));
    EXPECT_NEAR(*affinityOf(twoDays), *affinityOf(sameDay) + 0.6 * decay(13 * hour), 1e-12);

    // A listen too short to count does not take one of the three places.
    auto withShort = sameDay;
    // At age 0 this is the newest listen. If it took a place, the others would each move down one
    // and the sum would drop.
    withShort.push_back(listen("short", 0, 5));
    EXPECT_NEAR(*affinityOf(withShort), *affinityOf(sameDay), 1e-12);
}

}  // namespace
}  // namespace discovery_affinity_test
}  // namespace lorvane
