// The listening history: recording sessions (front, one per id, at most 10,000) and cutting the
// history into local calendar days.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "LorvaneCore/foundation/FixedOffsetTimeZone.h"
#include "LorvaneCore/model/ActivityHistoryDay.h"
#include "LorvaneCore/model/ListeningHistory.h"

namespace lorvane {
namespace listening_history_test {
namespace {

// Shared by every session here, so sessions differ only in id, start and listened seconds.
const Track song(Track::Parts{.id = ResourceID{"1", ResourceKind::song, ResourceOrigin::catalog}, .title = "Song", .artist = "Band", .album = "Record"});

// Writes the number into the last eight bytes, highest byte first, and leaves the first eight
// zero. For 258 byte 14 is 1 and byte 15 is 2, so different numbers give different ids.
UUID uuid(std::uint64_t n) {
    UUID::Bytes bytes{};
    for (int i = 0; i < 8; ++i) bytes[15 - i] = static_cast<std::uint8_t>(n >> (8 * i));
    return UUID(bytes);
}

ListeningSession session(std::uint64_t n, double startedAt = 0, double listened = 0) {
    return ListeningSession{uuid(n), song, Date(startedAt), std::nullopt, listened};
}

// Ids run upward from `first`: sessions(1, 3) holds 1, 2 and 3, and the front of a list counts as
// its newest end.
std::vector<ListeningSession> sessions(std::uint64_t first, std::uint64_t count) {
    std::vector<ListeningSession> result;
    for (std::uint64_t n = first; n < first + count; ++n) result.push_back(session(n));
    return result;
}

std::vector<UUID> ids(const std::vector<ListeningSession>& history) {
    std::vector<UUID> result;
    for (const auto& s : history) result.push_back(s.id);
    return result;
}

TEST(ListeningHistory, RecordPutsTheSessionFirst) {
    EXPECT_EQ(ListeningHistory::record(session(1), {}), std::vector<ListeningSession>{session(1)});
    EXPECT_EQ(ids(ListeningHistory::record(session(9), sessions(1, 3))), (std::vector<UUID>{uuid(9), uuid(1), uuid(2), uuid(3)}));
}

// The old copy of 5 is taken out and the new one put in front, so the size stays 8 and the others
// keep their order.
TEST(ListeningHistory, RecordingAgainMovesTheSessionToTheFrontWithItsNewValues) {
    const auto history = sessions(0, 8);
    const ListeningSession updated = session(5, 0, 42);
    const auto result = ListeningHistory::record(updated, history);
    ASSERT_EQ(result.size(), history.size());
    EXPECT_EQ(result.front(), updated);
    EXPECT_EQ(ids(result), (std::vector<UUID>{uuid(5), uuid(0), uuid(1), uuid(2), uuid(3), uuid(4), uuid(6), uuid(7)}));
}

// The full history holds ids 0 to 9,999. A new session in front pushes out the last one, 9,999,
// and leaves 9,998 at the end.
TEST(ListeningHistory, RecordKeepsAtMostTheLimit) {
    const auto full = sessions(0, ListeningHistory::limit);
    const auto result = ListeningHistory::record(session(100'000), full);
    // The number is written out instead of taken from the constant, so changing the limit fails
    // here.
    ASSERT_EQ(result.size(), 10'000u);
    EXPECT_EQ(result.front().id, uuid(100'000));
    EXPECT_EQ(result[1].id, uuid(0));
    EXPECT_EQ(result.back().id, uuid(9'998));

    // Re-recording a session of a full history loses nothing else.
    const auto again = ListeningHistory::record(session(9'999, 0, 1), full);
    // Session 9,999 was last and is now first. Its old copy must go before the list is cut, or the
    // cut would be counted against 10,001 entries.
    ASSERT_EQ(again.size(), 10'000u);
    EXPECT_EQ(again.front().id, uuid(9'999));
    EXPECT_EQ(again.back().id, uuid(9'998));
}

TEST(ListeningHistory, RecordLeavesOneSessionPerID) {
    // A history read from elsewhere may repeat an id; the newest copy of each stays.
    const std::vector<ListeningSession> merged{session(1, 0, 10), session(2), session(1, 0, 5), session(3), session(2, 0, 7)};
    // Walking from the front, the first copy of an id stays: 1 with 10 seconds outlives the one
    // with 5, and the later copy of 2 with 7 seconds is dropped.
    const auto result = ListeningHistory::record(session(4), merged);
    EXPECT_EQ(result, (std::vector<ListeningSession>{session(4), session(1, 0, 10), session(2), session(3)}));
}

// A zone one hour ahead of UTC that moves to two hours ahead at `switchAt`, as daylight time does.
class SwitchingTimeZone final : public TimeZone {
public:
    // Offsets are in seconds east of UTC. Both are given, so the same class can move the clock
    // forward or back.
    SwitchingTimeZone(double switchAt, int before, int after) : switchAt_(switchAt), before_(before), after_(after) {}
    int secondsFromGMT(Date date) const override {
        // The instant of the switch already has the new offset.
        return date.timeIntervalSinceReferenceDate() < switchAt_ ? before_ : after_;
    }

private:
    double switchAt_;
    int before_, after_;
};

// Instants are seconds in UTC counted from the reference date, and the expected value is the UTC
// instant at which the local day begins.
TEST(TimeZone, StartOfDay) {
    constexpr double day = 86400;
    constexpr double hour = 3600;
    const FixedOffsetTimeZone utc;
    const FixedOffsetTimeZone tokyo(9 * 3600);
    const FixedOffsetTimeZone newYork(-5 * 3600);
    // Midnight at UTC+1 on day 100 is 23:00 UTC of day 99; the clock goes forward at that midnight.
    const SwitchingTimeZone skipsMidnight(100 * day - hour, hour, 2 * hour);
    // The clock goes back from UTC+2 to UTC+1 at 01:00 local on day 100, so midnight comes twice.
    const SwitchingTimeZone repeatsMidnight(100 * day - hour, 2 * hour, hour);
    struct Row {
        const char* name;
        // Held by reference, so the zones above must outlive the rows.
        const TimeZone& zone;
        double instant;
        double expected;
    };
    // Tokyo at 16:00 UTC is already 01:00 on day 101, but at 14:00 it is 23:00 on day 100. New
    // York at 04:00 UTC is still 23:00 on day 99, whose midnight is 05:00 UTC. In the repeated
    // case the first midnight falls two hours before day 100 in UTC and the second one hour
    // before.
    const Row rows[] = {
        {"UTC", utc, 100 * day + 5, 100 * day},
        {"UTC midnight", utc, 100 * day, 100 * day},
        {"UTC before 2001", utc, -day + 1, -day},
        {"ahead of UTC", tokyo, 100 * day + 16 * hour, 101 * day - 9 * hour},
        {"ahead of UTC, early", tokyo, 100 * day + 14 * hour, 100 * day - 9 * hour},
        {"behind UTC", newYork, 100 * day + 4 * hour, 99 * day + 5 * hour},
        {"midnight skipped: first instant after the skip", skipsMidnight, 100 * day + 10 * hour, 100 * day - hour},
        {"midnight skipped: day before", skipsMidnight, 100 * day - 2 * hour, 99 * day - hour},
        {"midnight repeated: the earlier midnight", repeatsMidnight, 100 * day + 10 * hour, 100 * day - 2 * hour},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.zone.startOfDay(Date(row.instant)), Date(row.expected)) << row.name;
    }
}

TEST(ActivityHistoryDay, LimitTakesTheFirstSessions) {
    const FixedOffsetTimeZone utc;
    // Each session has a day of its own, so the number of days equals the number of sessions
    // taken.
    std::vector<ListeningSession> history{session(1, 3 * 86400.0), session(2, 2 * 86400.0), session(3, 86400.0)};
    struct Row {
        std::int64_t limit;
        std::size_t days;
    };
    // Zero and negative limits give no days, and a limit beyond the history takes all of it. The
    // two extremes of the type check that the limit is not narrowed or overflowed.
    const Row rows[] = {{0, 0}, {-1, 0}, {INT64_MIN, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {INT64_MAX, 3}};
    for (const auto& row : rows) {
        EXPECT_EQ(ActivityHistoryDay::days(history, row.limit, utc).size(), row.days) << row.limit;
    }
    EXPECT_TRUE(ActivityHistoryDay::days({}, 10, utc).empty());
}

TEST(ActivityHistoryDay, DaysAreLocalNewestFirstInHistoryOrder) {
    constexpr double day = 86400;
    const FixedOffsetTimeZone berlin(3600);
    // 23:59 and 00:01 local time on consecutive days, listed oldest first in the history.
    const double lateEvening = 50 * day + 23 * 3600 + 59 * 60 - 3600;
    // Local times are turned into UTC by taking off the zone's 3,600 seconds.
    const double justAfterMidnight = 51 * day + 60 - 3600;
    const std::vector<ListeningSession> history{
        session(1, lateEvening), session(2, justAfterMidnight), session(3, 50 * day + 9 * 3600),
        session(4, 51 * day + 12 * 3600), session(5, lateEvening - 60)};
    const auto days = ActivityHistoryDay::days(history, 100, berlin);
    ASSERT_EQ(days.size(), 2u);
    // Day 51 comes first although the history opens with a session of day 50. Its date is local
    // midnight, 23:00 UTC of the day before.
    EXPECT_EQ(days[0].date, Date(51 * day - 3600));
    EXPECT_EQ(days[0].id(), days[0].date);
    EXPECT_EQ(ids(days[0].sessions), (std::vector<UUID>{uuid(2), uuid(4)}));
    EXPECT_EQ(days[1].date, Date(50 * day - 3600));
    // Within a day the history's order stays: session 3, at 10:00 local time, remains behind
    // session 1 at 23:59.
    EXPECT_EQ(ids(days[1].sessions), (std::vector<UUID>{uuid(1), uuid(3), uuid(5)}));

    // In UTC, 00:01 at UTC+1 is still the evening before.
    const auto utcDays = ActivityHistoryDay::days(history, 100, FixedOffsetTimeZone(0));
    ASSERT_EQ(utcDays.size(), 2u);
    EXPECT_EQ(utcDays[0].date, Date(51 * day));
    EXPECT_EQ(ids(utcDays[0].sessions), (std::vector<UUID>{uuid(4)}));
    // Session 2 is at 23:01 UTC on day 50, so it moves to the older day and takes its place
    // between 1 and 3.
    EXPECT_EQ(ids(utcDays[1].sessions), (std::vector<UUID>{uuid(1), uuid(2), uuid(3), uuid(5)}));
}

}  // namespace
}  // namespace listening_history_test
}  // namespace lorvane
