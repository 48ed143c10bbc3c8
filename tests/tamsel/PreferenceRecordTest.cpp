// The synced preference record: validity bounds, the winner rule from either side, and its JSON form.
#include <gtest/gtest.h>

#include <limits>

#include "TamselPreferences/PreferenceRecord.h"

namespace tamsel {
namespace preference_record_test {
namespace {

// These tests pin down what two machines must agree on to reach the same preference without
// talking to each other. A record carries a revision, a writer and an optional payload, and one
// without a payload is a tombstone, which differs from an empty payload. Validity is checked at
// the edges of each bound, resolution in both argument orders, and the JSON form by exact text one
// way and by tolerant reading the other.
PreferenceRecord record(std::uint64_t revision, std::string writer, std::optional<std::string> payload) {
    return PreferenceRecord(revision, std::move(writer), std::move(payload));
}

TEST(PreferenceRecordTest, Validity) {
    struct Case {
        const char* name;
        PreferenceRecord record;
        bool valid;
    };
    // The helper takes no version, so the field is changed afterwards on an otherwise valid
    // record.
    PreferenceRecord version2 = record(1, "w", "x");
    version2.version = 2;
    // The writer bound counts bytes: 43 characters are far below 128, but at three bytes each they
    // make 129 and fail.
    std::string threeByteCharacters;
    for (int i = 0; i < 43; ++i) threeByteCharacters += "\xE2\x82\xAC";  // 129 bytes
    const Case cases[] = {
        {"revision 0", record(0, "w", "x"), false},
        {"version 2", version2, false},
        {"empty writer", record(1, "", "x"), false},
        {"writer of 128 bytes", record(1, std::string(128, 'w'), "x"), true},
        {"writer of 129 bytes", record(1, std::string(129, 'w'), "x"), false},
        {"43 three-byte characters", record(1, threeByteCharacters, "x"), false},
        {"payload of 32768 bytes", record(1, "w", std::string(32768, 'p')), true},
        {"payload of 32769 bytes", record(1, "w", std::string(32769, 'p')), false},
        {"tombstone", record(1, "w", std::nullopt), true},
        {"empty payload", record(1, "w", std::string()), true},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidPreferenceRecord(c.record), c.valid) << c.name;
}

TEST(PreferenceRecordTest, TheWinnerIsTheSameFromEitherSide) {
    struct Case {
        const char* name;
        PreferenceRecord a;
        PreferenceRecord b;
        bool aWins;
    };
    // As a signed number 2^63 would be negative and lose to 2^63 - 1, so this pair shows that
    // revisions compare unsigned.
    const std::uint64_t high = std::uint64_t(1) << 63;
    // The cases follow the order of the rule: revision, then writer, then payload, where a
    // tombstone beats any payload. In the last one 0x02 against 0x01 decides, and the 0xFF after
    // it no longer counts.
    const Case cases[] = {
        {"higher revision, even over a tombstone", record(5, "A", "1"), record(4, "Z", std::nullopt), true},
        {"unsigned revisions", record(high, "A", "1"), record(high - 1, "Z", "9"), true},
        {"greater writer at one revision", record(2, "B-writer", "1"), record(2, "A-writer", "9"), true},
        {"tombstone at one revision and writer", record(2, "w", std::nullopt), record(2, "w", "1"), true},
        {"longer payload when one is a prefix", record(2, "w", std::string("\x01\x02\x00", 3)),
         record(2, "w", std::string("\x01\x02", 2)), true},
        {"greater first differing byte, unsigned", record(2, "w", std::string("\x02\x00", 2)),
         record(2, "w", std::string("\x01\xFF", 2)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolvePreferenceRecords(c.a, c.b), c.aWins ? c.a : c.b) << c.name;
        EXPECT_EQ(resolvePreferenceRecords(c.b, c.a), c.aWins ? c.a : c.b) << c.name << " (swapped)";
    }
}

TEST(PreferenceRecordTest, WritersCompareUnderCanonicalEquivalence) {
    // "é" composed and decomposed are one writer.
    EXPECT_EQ(record(1, "caf\xC3\xA9", "x"), record(1, "cafe\xCC\x81", "x"));
    // Writer and revision agree here, so the missing payload alone makes the records differ.
    EXPECT_NE(record(1, "a", "x"), record(1, "a", std::nullopt));
}

TEST(PreferenceRecordTest, JSONForm) {
    // A tombstone is written by leaving the payload key out, not as null, though null is read back
    // as one too.
    const auto tombstone = record(3, "w", std::nullopt);
    EXPECT_EQ(tombstone.encoded(), R"({"version":1,"revision":3,"writer":"w"})");
    EXPECT_EQ(record(1, "w", "\"aurora\"").encoded(), R"({"version":1,"revision":1,"writer":"w","payload":"ImF1cm9yYSI="})");
    // A reader that went through a double would round 2^64 - 1, as a double holds only 53
    // significant bits.
    const auto max = record(std::numeric_limits<std::uint64_t>::max(), "w", "x");
    EXPECT_EQ(PreferenceRecord::decoded(max.encoded()), max);

    struct Case {
        const char* json;
        std::optional<PreferenceRecord> decoded;
    };
    // Key order and unknown keys do not matter. A missing writer, a fractional or negative
    // revision, or a bad payload rejects the whole record instead of yielding a partial one.
    const Case cases[] = {
        {R"({"payload":null,"writer":"w","revision":3,"version":1,"extra":true})", tombstone},
        {R"({"version":1,"revision":3,"writer":"w","payload":"ImF1cm9yYSI="})", record(3, "w", "\"aurora\"")},
        {R"({"version":1,"revision":3})", std::nullopt},
        {R"({"version":1,"revision":3.5,"writer":"w"})", std::nullopt},
        {R"({"version":1,"revision":-3,"writer":"w"})", std::nullopt},
        {R"({"version":1,"revision":3,"writer":"w","payload":"not base64!"})", std::nullopt},
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PreferenceRecord::decoded(c.json), c.decoded) << c.json;
}

}  // namespace
}  // namespace preference_record_test
}  // namespace tamsel
