// The times a record carries of the change it holds: their stored text beside what older versions
// wrote, a record written back without them (and without the other fields older versions drop) as
// the same write, the text two rival records of one revision are compared by, and the order of two
// times with and without the clock readings beside them.
#include <gtest/gtest.h>

#include "CloudTestValues.h"
#include "LorvaneCore/storage/UserCloudReplica.h"

namespace lorvane {
namespace user_cloud_record_times_test {
namespace {

using namespace test;

UserCloudRecord playlistRecord(std::string name, std::uint64_t counter, UUID writer) {
    return record(UserCloudIdentity::playlist(playlist(1).id), counter, writer, 7, UserCloudValue{playlist(1, std::move(name))});
}

// Every field an older version drops: a new key for room's rank, the former identifier, the times.
UserCloudRecord withAddedFields(UserCloudRecord full) {
    full.revision.roomKeys = 2;
    full.revision.roomDevice = device('A');
    full.formerDeviceID = device('E');
    full.changedAt = Date(1000.25);
    full.placedAt = Date(2000.5);
    full.changedClock = Date(900);
    full.changedOver = Date(1000.125);
    full.placedClock = Date(1900);
    full.placedOver = Date(2000.25);
    return full;
}

// Read back as an older version writes it: identity, counter and writer, position and value only.
UserCloudRecord asOlderVersionWritesIt(const UserCloudRecord& full) {
    return UserCloudRecord{full.identity, UserCloudRevision{full.revision.counter, full.revision.deviceID}, full.position, full.value};
}

TEST(UserCloudRecordTimesTest, TimesAreWrittenOnlyWhenCarriedAndReadBackExactly) {
    const UserCloudRecord plain = playlistRecord("Mix", 3, device('B'));
    const std::string plainText = json::encodeText(plain);
    EXPECT_EQ(plainText.find("changedAt"), std::string::npos);
    EXPECT_EQ(plainText.find("placedAt"), std::string::npos);
    EXPECT_EQ(json::decodeText<UserCloudRecord>(plainText), plain);

    UserCloudRecord timed = plain;
    timed.changedAt = Date(789456123.123456);
    timed.placedAt = Date(789456100.5);
    // A change timed at its clock reading carries nothing beside its times.
    const std::string timedText = json::encodeText(timed);
    for (const char* key : {"changedClock", "changedOver", "placedClock", "placedOver"}) {
        EXPECT_EQ(timedText.find(key), std::string::npos) << key;
    }
    const UserCloudRecord read = json::decodeText<UserCloudRecord>(timedText);
    EXPECT_EQ(read, timed);
    EXPECT_EQ(read.changedAt, timed.changedAt);

    // One made over a record that ran ahead keeps its clock readings beside them.
    UserCloudRecord over = timed;
    over.changedClock = Date(789456000.25);
    over.changedOver = Date(789456123.122456);
    over.placedClock = Date(789456000.5);
    over.placedOver = Date(789456100.25);
    const UserCloudRecord readOver = json::decodeText<UserCloudRecord>(json::encodeText(over));
    EXPECT_EQ(readOver, over);
    EXPECT_EQ(readOver.changeTime(), over.changeTime());
    EXPECT_EQ(readOver.placeTime(), over.placeTime());
}

// Of two times, the later: where both carry a clock reading and were made over one record, or one
// of them over a change made over that record beside the other, by the time each is ordered at and
// then by the readings; else by their times, one without the readings standing before one with
// them at the same time.
TEST(UserCloudRecordTimesTest, TheClockReadingsDecideBetweenChangesMadeOverOneRecord) {
    const auto time = [](double at, std::optional<double> clock = std::nullopt, std::optional<double> over = std::nullopt) {
        return UserCloudTime{Date(at), clock ? std::optional(Date(*clock)) : std::nullopt, over ? std::optional(Date(*over)) : std::nullopt};
    };
    // The time `steps` least steps past 300, as a change made over a record at 300 takes it.
    const auto past = [](int steps) {
        Date at(300);
        while (steps-- > 0) at = at.addingTimeInterval(UserCloudTime::step);
        return at.timeIntervalSinceReferenceDate();
    };
    struct Row {
        const char* name;
        UserCloudTime a;
        UserCloudTime b;
        std::partial_ordering expected;
    };
    const Row rows[] = {
        {"two clock readings", time(100), time(200), std::partial_ordering::less},
        {"two made over one that ran ahead", time(past(1), 50), time(past(1), 60), std::partial_ordering::less},
        {"over one record, one clock behind its reading", time(past(2), 40), time(past(2), 60, past(1)), std::partial_ordering::greater},
        {"over it and over a change over it", time(past(2), 50, past(1)), time(past(1), 60), std::partial_ordering::less},
        {"over it and over a change over a change over it", time(past(3), 52, past(1)), time(past(1), 60), std::partial_ordering::greater},
        {"over a later one that ran ahead", time(400.001, 50), time(past(1), 60), std::partial_ordering::greater},
        {"beside one without readings at its time", time(past(1), 60), time(past(1)), std::partial_ordering::greater},
        {"beside one the previous version made earlier", time(past(2), 50, past(1)), time(past(1)), std::partial_ordering::greater},
        {"beside one without readings between its order and its time", time(past(2), 51, past(1)), time(300.0015), std::partial_ordering::less},
        {"the same", time(past(1), 60), time(past(1), 60), std::partial_ordering::equivalent},
        {"the same without readings", time(past(1)), time(past(1)), std::partial_ordering::equivalent},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(UserCloudTime::compare(row.a, row.b), row.expected) << row.name;
        const std::partial_ordering reversed = row.expected == std::partial_ordering::less      ? std::partial_ordering::greater
                                               : row.expected == std::partial_ordering::greater ? std::partial_ordering::less
                                                                                                 : row.expected;
        EXPECT_EQ(UserCloudTime::compare(row.b, row.a), reversed) << row.name;
    }
}

TEST(UserCloudRecordTimesTest, ACopyWrittenBackWithoutTheAddedFieldsIsTheSameWriteAndTheFullerStaysOnBothSides) {
    const UserCloudRecord full = withAddedFields(playlistRecord("Mix", 3, device('B')));
    const UserCloudRecord stripped = asOlderVersionWritesIt(full);
    EXPECT_TRUE(full.sameWriteAs(stripped));
    EXPECT_TRUE(stripped.sameWriteAs(full));
    // Another place or value under the same counter and writer is another write.
    UserCloudRecord moved = stripped;
    moved.position = 8;
    EXPECT_FALSE(full.sameWriteAs(moved));
    EXPECT_FALSE(full.sameWriteAs(asOlderVersionWritesIt(withAddedFields(playlistRecord("Other", 3, device('B'))))));

    // The stripped copy ranks above the full one by revision (its writer's slot, B over A): the
    // merge keeps the full one all the same, whichever side holds which.
    ASSERT_TRUE(UserCloudRevision::precedes(full.revision, stripped.revision));
    EXPECT_EQ(UserCloudReplica::merge({stripped}, {full}).records(), std::vector{full});
    EXPECT_EQ(UserCloudReplica::merge({full}, {stripped}).records(), std::vector{full});
    // Of two full copies that differ only in what older versions drop, every machine keeps one.
    UserCloudRecord otherTimes = full;
    otherTimes.changedAt = Date(1001);
    EXPECT_EQ(UserCloudReplica::merge({otherTimes}, {full}).records(), UserCloudReplica::merge({full}, {otherTimes}).records());
}

TEST(UserCloudRecordTimesTest, RivalsOfOneRevisionAreComparedAsAnOlderVersionComparesThem) {
    // Two different writes under one revision (two copies of one journal): the times would order
    // them otherwise than their values do, and the older version reads no times.
    UserCloudRecord early = playlistRecord("Zed", 3, device('B'));
    UserCloudRecord late = playlistRecord("Abe", 3, device('B'));
    const bool withoutTimes = UserCloudReplica::sameRevisionOutranks(early, late);
    early.changedAt = Date(1);
    late.changedAt = Date(2);
    early.changedClock = Date(0.5);
    late.changedClock = Date(0.25);
    late.changedOver = Date(1.5);
    EXPECT_EQ(UserCloudReplica::sameRevisionOutranks(early, late), withoutTimes);
    EXPECT_NE(UserCloudReplica::sameRevisionOutranks(late, early), withoutTimes);
}

}  // namespace
}  // namespace user_cloud_record_times_test
}  // namespace lorvane
