// The order of rival change times is a strict weak order, with and without the clock readings
// beside them: otherwise three rivals met in different orders settle on different winners.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "LorvaneCore/storage/UserCloudTime.h"

namespace lorvane {
namespace user_cloud_time_order_test {
namespace {

UserCloudTime time(double at, std::optional<double> clock = std::nullopt, std::optional<double> over = std::nullopt) {
    return {Date(at), clock ? std::optional(Date(*clock)) : std::nullopt, over ? std::optional(Date(*over)) : std::nullopt};
}

std::string text(const UserCloudTime& t) {
    std::string out = "{at " + std::to_string(t.at.timeIntervalSinceReferenceDate());
    if (t.clock) out += ", clock " + std::to_string(t.clock->timeIntervalSinceReferenceDate());
    if (t.over) out += ", over " + std::to_string(t.over->timeIntervalSinceReferenceDate());
    return out + "}";
}

std::partial_ordering reversed(std::partial_ordering order) {
    if (order == std::partial_ordering::less) return std::partial_ordering::greater;
    if (order == std::partial_ordering::greater) return std::partial_ordering::less;
    return order;
}

// The first law of a strict weak order that `a`, `b` and `c` break, or nothing.
std::optional<std::string> brokenLaw(const UserCloudTime& a, const UserCloudTime& b, const UserCloudTime& c) {
    const auto cmp = [](const UserCloudTime& x, const UserCloudTime& y) { return UserCloudTime::compare(x, y); };
    for (const UserCloudTime* x : {&a, &b, &c}) {
        if (cmp(*x, *x) != std::partial_ordering::equivalent) return "not equivalent to itself: " + text(*x);
    }
    const std::array<std::pair<const UserCloudTime*, const UserCloudTime*>, 3> pairs{{{&a, &b}, {&b, &c}, {&a, &c}}};
    for (const auto& [x, y] : pairs) {
        const std::partial_ordering order = cmp(*x, *y);
        if (order == std::partial_ordering::unordered) return "unordered: " + text(*x) + " " + text(*y);
        if (cmp(*y, *x) != reversed(order)) return "not asymmetric: " + text(*x) + " " + text(*y);
    }
    const std::string all = text(a) + " " + text(b) + " " + text(c);
    // Every rotation, so that each of the three stands in the middle once.
    for (const auto& [x, y, z] : std::array<std::array<const UserCloudTime*, 3>, 3>{{{&a, &b, &c}, {&b, &c, &a}, {&c, &a, &b}}}) {
        for (const auto& [p, q, r] : std::array<std::array<const UserCloudTime*, 3>, 2>{{{x, y, z}, {z, y, x}}}) {
            if (cmp(*p, *q) < 0 && cmp(*q, *r) < 0 && !(cmp(*p, *r) < 0)) return "not transitive: " + all;
            if (cmp(*p, *q) == 0 && cmp(*q, *r) == 0 && cmp(*p, *r) != 0) return "equivalence not transitive: " + all;
        }
    }
    return std::nullopt;
}

// Rivals as they meet: made over a change of a computer whose clock ran 50 seconds ahead (at
// 100), beside changes the previous version made or wrote back without the readings.
TEST(UserCloudTimeOrderTest, HandmadeRivalsAreInAStrictWeakOrder) {
    struct Row {
        const char* name;
        UserCloudTime a;
        UserCloudTime b;
        UserCloudTime c;
    };
    const Row rows[] = {
        {"the same three", time(100.001, 60), time(100.001, 60), time(100.001, 60)},
        {"made over nothing", time(100), time(100.5), time(100)},
        {"one made over nothing between two made over one that ran ahead", time(100.001, 60), time(100.0015),
         time(100.002, 51, 100.001)},
        {"one without readings at the time of two made over one that ran ahead", time(100.001, 50), time(100.001),
         time(100.001, 60)},
        {"one written back without its readings", time(100.002, 51, 100.001), time(100.002), time(100.001, 60)},
        {"a third change over its own, with its second written back, beside one made over the first", time(100.003, 52, 100.001),
         time(100.002), time(100.001, 60)},
        {"made over one another", time(100), UserCloudTime::after(Date(50), time(100)),
         UserCloudTime::after(Date(51), UserCloudTime::after(Date(50), time(100)))},
        {"two over one that ran ahead and the fast one's own next", UserCloudTime::after(Date(50), time(100)),
         UserCloudTime::after(Date(60), time(100)), UserCloudTime::after(Date(100.0005), time(100))},
    };
    for (const Row& row : rows) {
        const std::optional<std::string> broken = brokenLaw(row.a, row.b, row.c);
        EXPECT_FALSE(broken) << row.name << ": " << *broken;
    }
}

// Pools of times as the journals make them (over nothing, over each other, at clocks behind and
// ahead of what they are made over, on a grid of least steps so that times and readings tie),
// written back without the readings, and as a foreign writer might leave them; every triple of
// each pool is checked: about 6,000 triples for each of 100 seeds.
class RandomTimes {
public:
    explicit RandomTimes(std::uint32_t seed) : random_(seed) {
        Date at(100);
        for (int k = 0; k < 8; ++k, at = at.addingTimeInterval(UserCloudTime::step)) grid_.push_back(at);
        for (const double behind : {40.0, 50.0, 50.5, 60.0, 99.999}) grid_.push_back(Date(behind));
    }

    std::vector<UserCloudTime> pool(int size) {
        std::vector<UserCloudTime> times;
        while (static_cast<int>(times.size()) < size) times.push_back(next(times));
        return times;
    }

private:
    UserCloudTime next(const std::vector<UserCloudTime>& made) {
        const auto any = [&] { return made[pick(made.size())]; };
        switch (made.empty() ? 0 : pick(6)) {
        case 0: return UserCloudTime::read(anyDate());
        case 1:
        case 2: return UserCloudTime::after(anyDate(), any());
        case 3: return UserCloudTime::after(anyDate(), any(), any());
        case 4: return UserCloudTime::read(any().at);  // as the previous version wrote it back
        default: return UserCloudTime{anyDate(), maybeDate(), maybeDate()};
        }
    }
    Date anyDate() { return grid_[pick(grid_.size())]; }
    std::optional<Date> maybeDate() { return pick(2) == 0 ? std::nullopt : std::optional(anyDate()); }
    std::size_t pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(random_); }

    std::mt19937 random_;
    std::vector<Date> grid_;
};

TEST(UserCloudTimeOrderTest, RandomRivalsAreInAStrictWeakOrder) {
    long checked = 0;
    long broken = 0;
    std::string first;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        const std::vector<UserCloudTime> times = RandomTimes(seed).pool(32);
        for (std::size_t i = 0; i < times.size(); ++i) {
            for (std::size_t j = i; j < times.size(); ++j) {
                for (std::size_t k = j; k < times.size(); ++k, ++checked) {
                    const std::optional<std::string> law = brokenLaw(times[i], times[j], times[k]);
                    if (!law) continue;
                    if (broken++ == 0) first = "seed " + std::to_string(seed) + ": " + *law;
                }
            }
        }
    }
    EXPECT_EQ(checked, 100L * 5984);
    EXPECT_EQ(broken, 0) << "of " << checked << " triples; the first, " << first;
}

// A change made over a record is later than what it was made over, whatever the clock read, also
// once the previous version has written that record back.
TEST(UserCloudTimeOrderTest, AChangeIsLaterThanWhatItWasMadeOverAlsoWrittenBack) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        const std::vector<UserCloudTime> times = RandomTimes(seed).pool(24);
        for (const UserCloudTime& before : times) {
            // What a foreign writer left (a reading after its time) no journal makes.
            if (before.reading() > before.orderedAt() || before.orderedAt() > before.at) continue;
            for (const double clock : {40.0, 100.0, 100.001, 100.0035, 200.0}) {
                const UserCloudTime made = UserCloudTime::after(Date(clock), before);
                EXPECT_TRUE(UserCloudTime::compare(made, before) > 0) << "seed " << seed << ": " << text(made) << " over " << text(before);
                EXPECT_GT(made.at, before.at) << "the previous version reads it as earlier";
                // And later than that record as the previous version writes it back, so that the
                // write-back undoes no change made over it.
                EXPECT_TRUE(UserCloudTime::compare(made, UserCloudTime::read(before.at)) > 0)
                    << "seed " << seed << ": " << text(made) << " over " << text(before) << " written back";
            }
        }
    }
}

}  // namespace
}  // namespace user_cloud_time_order_test
}  // namespace lorvane
