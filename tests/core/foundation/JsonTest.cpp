// The JSON coding rules every stored value relies on: strict basic types, required and
// optional keys, coding paths in errors, single-key case objects and the number forms.
#include <gtest/gtest.h>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::json {
namespace json_test {
namespace {

using Kind = DecodingError::Case;

// The texts of these cases stand in the RawValues table further down; a new case needs its pair
// there as well.
enum class Colour { red, deepBlue };

// One field for each way a key can be treated: name must be present, count may be absent, colours
// falls back to an empty list. The defaulted comparison lets the tests check whole values.
struct Sample {
    std::string name;
    std::optional<int> count;
    std::vector<Colour> colours;
    bool operator==(const Sample&) const = default;
};

}  // namespace
}  // namespace json_test

template <>
struct Coding<json_test::Sample> {
    // The order of the puts is the order of keys in the text, which the round-trip test compares
    // literally. An empty count leaves no key behind, not a null.
    static void encode(Json& j, const json_test::Sample& s) {
        j = Json::object();
        put(j, "name", s.name);
        putIfPresent(j, "count", s.count);
        put(j, "colours", s.colours);
    }

    // The order of reads decides which failure is reported first: an empty object already fails at
    // name, before count is looked at.
    static json_test::Sample decode(const Json& j) {
        json_test::Sample s;
        s.name = required<std::string>(j, "name");
        s.count = optional<int>(j, "count");
        // The last argument is used when the key is missing or null. A value of the wrong type
        // still throws, so {"colours":{}} is a type mismatch and not an empty list.
        s.colours = optional<std::vector<json_test::Colour>>(j, "colours", {});
        return s;
    }
};
}  // namespace lorvane::json

// RawValues belongs to lorvane, and a specialisation must stand in a namespace enclosing its
// template, so json is closed before this point and opened again after it.
template <>
struct lorvane::RawValues<lorvane::json::json_test::Colour> {
    static constexpr std::string_view typeName = "Colour";
    // Texts must match exactly, so "Red" is corrupted data. The array takes its length and element
    // type from the pairs, which must therefore all have the same type.
    static constexpr std::array cases{std::pair{json::json_test::Colour::red, std::string_view("red")},
                                      std::pair{json::json_test::Colour::deepBlue, std::string_view("deepBlue")}};
};

namespace lorvane::json {
namespace json_test {
namespace {

// Returns the kind of the error that decoding a Sample throws and, if asked, stores its path. When
// nothing is thrown, path stays as the caller left it.
Kind decodeFailure(std::string_view text, std::string* path = nullptr) {
    try {
        decodeText<Sample>(text);
    } catch (const DecodingError& error) {
        if (path) *path = error.codingPathText();
        return error.errorCase();
    }
    // The kind returned below equals what some rows expect, so this failure is what makes a
    // wrongly accepted text visible.
    ADD_FAILURE() << "decoded: " << text;
    return Kind::dataCorrupted;
}

TEST(Json, ValuesRoundTripWithAbsentOptionalsLeftOut) {
    const Sample sample{"a/b", std::nullopt, {Colour::deepBlue, Colour::red}};
    const std::string text = encodeText(sample);
    EXPECT_EQ(text, R"({"name":"a/b","colours":["deepBlue","red"]})");
    EXPECT_EQ(decodeText<Sample>(text), sample);
}

TEST(Json, ReadingDefaultsAndDropsUnknownKeys) {
    struct Row {
        const char* text;
        Sample expected;
    };
    // An explicit null reads like a missing key, 3.0 is accepted as the integer 3 because it has
    // no fraction, and the escaped slash becomes a plain one.
    const Row rows[] = {
        {R"({"name":"x"})", {"x", std::nullopt, {}}},
        {R"({"name":"x","count":null,"colours":null})", {"x", std::nullopt, {}}},
        {R"({"extra":1,"name":"x","count":3.0})", {"x", 3, {}}},
        {R"({"name":"a\/b"})", {"a/b", std::nullopt, {}}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(decodeText<Sample>(row.text), row.expected) << row.text;
    }
    // Reading and writing back does not keep the text: the unknown key is gone, and the absent
    // colours come out as an empty list.
    EXPECT_EQ(encodeText(decodeText<Sample>(R"({"extra":1,"name":"x"})")), R"({"name":"x","colours":[]})");
}

TEST(Json, FailuresCarryTheirKindAndPath) {
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    // A number with a fraction is corrupted data for an integer, while a string or true is a type
    // mismatch. List positions count from zero, so the second colour is "Index 1", joined to its
    // key by a dot. Errors about the whole text have an empty path.
    const Row rows[] = {
        {R"({})", Kind::keyNotFound, "name"},
        {R"({"name":null})", Kind::valueNotFound, "name"},
        {R"({"name":3})", Kind::typeMismatch, "name"},
        {R"({"name":"x","count":"3"})", Kind::typeMismatch, "count"},
        {R"({"name":"x","count":1.5})", Kind::dataCorrupted, "count"},
        {R"({"name":"x","count":true})", Kind::typeMismatch, "count"},
        {R"({"name":"x","colours":["red","Red"]})", Kind::dataCorrupted, "colours.Index 1"},
        {R"({"name":"x","colours":["red",1]})", Kind::typeMismatch, "colours.Index 1"},
        {R"({"name":"x","colours":{}})", Kind::typeMismatch, "colours"},
        {R"([])", Kind::typeMismatch, ""},
        {R"({"name":)", Kind::dataCorrupted, ""},
    };
    for (const auto& row : rows) {
        // Declared inside the loop so that a path from an earlier row can't satisfy a later one.
        std::string path;
        EXPECT_EQ(decodeFailure(row.text, &path), row.kind) << row.text;
        EXPECT_EQ(path, row.path) << row.text;
    }
}

TEST(Json, DescriptionsAreThePlatformTexts) {
    // The apostrophes are typographic ones; a straight apostrophe would not compare equal.
    EXPECT_EQ(DecodingError(Kind::keyNotFound, "").description(), "The data couldn’t be read because it is missing.");
    EXPECT_EQ(DecodingError(Kind::typeMismatch, "").description(),
              "The data couldn’t be read because it isn’t in the correct format.");
}

TEST(Json, NumbersAreWrittenInTheirShortestForm) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {240.0, "240"}, {-63114076800.0, "-63114076800"}, {0.5, "0.5"}, {1.1, "1.1"},
        {726753600.123, "726753600.123"}, {1e20, "1e+20"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(dump(encode(row.value)), row.text) << row.value;
        // The comparison is exact, so the short text must still lead back to the very same double.
        EXPECT_EQ(decode<double>(parse(row.text)), row.value) << row.text;
    }
    EXPECT_EQ(dump(encode(Date(726753600.25))), "726753600.25");
}

TEST(Json, UnsignedCountersRoundTripExactly) {
    // This is 2^64 - 1. A detour through a double would round it to 18446744073709551616, and it
    // does not fit a signed 64-bit integer either.
    const std::uint64_t largest = 18446744073709551615ULL;
    EXPECT_EQ(dump(encode(largest)), "18446744073709551615");
    EXPECT_EQ(decode<std::uint64_t>(parse("18446744073709551615")), largest);
    // Values outside the target's range throw; -1 must not wrap round to the largest counter.
    EXPECT_THROW(decode<std::uint64_t>(parse("-1")), DecodingError);
    EXPECT_THROW(decode<std::int64_t>(parse("18446744073709551615")), DecodingError);
}

TEST(Json, SingleCaseObjectsNeedExactlyOneCaseKey) {
    static constexpr std::string_view keys[] = {"enabled", "reset"};
    // Keys outside the given list are not counted, so "other" beside "reset" still leaves exactly
    // one case.
    EXPECT_EQ(singleCase(parse(R"({"reset":{},"other":1})"), keys).key, "reset");

    // No key, two known keys and a lone unknown key all end in the same error.
    for (const char* text : {R"({})", R"({"enabled":{"_0":true},"reset":{}})", R"({"other":{}})"}) {
        try {
            singleCase(parse(text), keys);
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), Kind::typeMismatch) << text;
            EXPECT_EQ(error.debugDescription(), "Invalid number of keys found, expected one.") << text;
        }
    }
    const Json enabled = parse(R"({"enabled":{"_0":true}})");
    const auto payload = singleCase(enabled, keys);
    EXPECT_TRUE(required<bool>(payload.payload, "_0"));
    // A case without a payload is written with an empty object as its value.
    EXPECT_EQ(dump(caseObject("reset")), R"({"reset":{}})");
}

TEST(Json, UUIDsAreUpperCaseAndReadInEitherCase) {
    const auto uuid = decode<UUID>(parse(R"("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")"));
    EXPECT_EQ(dump(encode(uuid)), R"("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")");
    // The empty text, missing hyphens, a last digit G that is not hexadecimal, and a number where
    // a string is needed.
    for (const char* text : {R"("")", R"("E621E1F8C36C495A93FC0C247A3E6E5F")",
                             R"("E621E1F8-C36C-495A-93FC-0C247A3E6E5G")", R"(7)"}) {
        EXPECT_THROW(decode<UUID>(parse(text)), DecodingError) << text;
    }
}

TEST(UUID, RandomIdentifiersAreVersion4AndDistinct) {
    const UUID a = UUID::random();
    const UUID b = UUID::random();
    EXPECT_NE(a, b);
    // With groups of 8 and 4 digits and two hyphens in front, index 14 is the version digit. Index
    // 19, one group later, holds the variant, which must be 8, 9, A or B.
    EXPECT_EQ(a.uuidString()[14], '4');
    EXPECT_NE(std::string("89AB").find(a.uuidString()[19]), std::string::npos);
    std::mt19937 generator(7);
    const UUID seeded = UUID::random(generator);
    // Two generators with the same seed give the same sequence, so both identifiers must be equal.
    std::mt19937 again(7);
    EXPECT_EQ(UUID::random(again), seeded);
}

}  // namespace
}  // namespace json_test
}  // namespace lorvane::json
