// The times a record carries of the change it holds: their stored text beside what older versions
// wrote, a record written back without them (and without the other fields older versions drop) as
// the same write, and the text two rival records of one revision are compared by.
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
    const UserCloudRecord read = json::decodeText<UserCloudRecord>(json::encodeText(timed));
    EXPECT_EQ(read, timed);
    EXPECT_EQ(read.changedAt, timed.changedAt);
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
    EXPECT_EQ(UserCloudReplica::sameRevisionOutranks(early, late), withoutTimes);
    EXPECT_NE(UserCloudReplica::sameRevisionOutranks(late, early), withoutTimes);
}

}  // namespace
}  // namespace user_cloud_record_times_test
}  // namespace lorvane
