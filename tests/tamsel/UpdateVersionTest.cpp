// Version numbers read and compared, and the versions feed read with its size, shape and format
// rules.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TamselCommerceUpdates/AppVersion.h"
#include "TamselCommerceUpdates/UpdateFailure.h"
#include "TamselCommerceUpdates/UpdateManifest.h"

namespace tamsel {
namespace update_version_test {
namespace {

using Failure = UpdateFailure::Case;

// Checks the version parser, the ordering and the feed reader through tables of cases, with a
// trace naming the case that failed. AppVersion::make answers bad text with an empty optional,
// while the UpdateManifest constructor throws an UpdateFailure, so the two are tested in different
// ways. version turns an empty optional into an exception, so a mistyped literal in a test fails
// loudly instead of being dereferenced. The size cases of both feed tests get their input from
// feedOfSize.
AppVersion version(const std::string& text) {
    std::optional<AppVersion> parsed = AppVersion::make(text);
    if (!parsed) {
        throw std::invalid_argument("not a version: " + text);
    }
    return *parsed;
}

// The limit is on digits, not on value: 1.0000000 fails for its seven digits though the piece is
// zero, while 999999 passes. Leading zeros vanish from the numbers but stay in the text, so 007
// gives the part 7 and the description 007.
TEST(UpdateVersionTest, OnlyOneToFourPiecesOfOneToSixASCIIDigitsAreVersions) {
    struct Case {
        std::string text;
        std::optional<std::vector<std::uint32_t>> parts;
    };
    // The last text needs its explicit length of 4, because a plain literal would end at the zero
    // byte and be read as the valid version 1. The non-ASCII digits guard against a digit test
    // that follows Unicode.
    const std::vector<Case> cases = {
        {"1", std::vector<std::uint32_t>{1}},
        {"1.4.2", std::vector<std::uint32_t>{1, 4, 2}},
        {"1.2.3.4", std::vector<std::uint32_t>{1, 2, 3, 4}},
        {"01.2", std::vector<std::uint32_t>{1, 2}},
        {"007", std::vector<std::uint32_t>{7}},
        {"999999", std::vector<std::uint32_t>{999999}},
        {"0.0", std::vector<std::uint32_t>{0, 0}},
        {"1000000", std::nullopt},
        {"1.0000000", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {".1", std::nullopt},
        {"1.", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"a1", std::nullopt},
        {"1a", std::nullopt},
        {"1.2b", std::nullopt},
        {"v1.2", std::nullopt},
        {" 1.2", std::nullopt},
        {"1.2 ", std::nullopt},
        {"1. 2", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1,2", std::nullopt},
        {"\xd9\xa1.2", std::nullopt},   // ARABIC-INDIC DIGIT ONE
        {"\xef\xbc\x91.2", std::nullopt},  // FULLWIDTH DIGIT ONE
        {"1\xcc\x81.2", std::nullopt},  // a 1 carrying a combining acute accent
        {std::string("1\0.2", 4), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        const std::optional<AppVersion> parsed = AppVersion::make(c.text);
        // ASSERT ends the test on a mismatch, which keeps *c.parts below from reading an empty
        // optional.
        ASSERT_EQ(parsed.has_value(), c.parts.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->parts(), *c.parts);
            EXPECT_EQ(parsed->description(), c.text);
        }
    }
}

// Pieces compare as numbers from the left, so 1.10 is above 1.9, and 2 is above 1.99.99 by its
// first piece alone. A missing piece counts as zero: 1.2 against 1.2.1 compares 1, 2, 0 with 1, 2,
// 1 and is less.
TEST(UpdateVersionTest, ComparisonPadsTheShorterVersionWithZeros) {
    struct Case {
        std::string left;
        std::string right;
        // Weak rather than strong, since equivalent versions such as 01.2 and 1.2 can still be
        // told apart by their descriptions.
        std::weak_ordering order;
    };
    const std::vector<Case> cases = {
        {"1.2", "1.2.0", std::weak_ordering::equivalent},
        {"1.2", "1.2.0.0", std::weak_ordering::equivalent},
        {"01.2", "1.2", std::weak_ordering::equivalent},
        {"1.10", "1.9", std::weak_ordering::greater},
        {"1.9", "1.10", std::weak_ordering::less},
        {"2", "1.99.99", std::weak_ordering::greater},
        {"1.2", "1.2.1", std::weak_ordering::less},
        {"1.2.0.1", "1.2", std::weak_ordering::greater},
        {"999999", "999998.999999", std::weak_ordering::greater},
        {"0", "0.0.0.0", std::weak_ordering::equivalent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + " vs " + c.right);
        const AppVersion left = version(c.left);
        const AppVersion right = version(c.right);
        EXPECT_EQ(left <=> right, c.order);
        EXPECT_EQ(left == right, c.order == 0);
        EXPECT_EQ(left < right, c.order < 0);
        EXPECT_EQ(left > right, c.order > 0);
        EXPECT_EQ(left <= right, c.order <= 0);
        EXPECT_EQ(left >= right, c.order >= 0);
    }
    // Equal versions keep the texts they were read from.
    EXPECT_EQ(version("1.2").description(), "1.2");
    EXPECT_EQ(version("1.2.0").description(), "1.2.0");
}

// A feed of exactly size bytes: the object, padded with spaces before its closing brace.
std::string feedOfSize(std::size_t size, const std::string& object) {
    // Needs an object that ends in a brace and a size no smaller than the object, or the unsigned
    // subtraction wraps. For the 37-byte object used below and 65,536, that is 36 bytes, 65,499
    // spaces and the brace.
    std::string text = object.substr(0, object.size() - 1);
    text.append(size - object.size(), ' ');
    text += '}';
    return text;
}

// A bad entry costs just itself, not the file: in the odd entries case a number, null, an array,
// an object and the text x are dropped, and other stays. A file with no usable entry still reads,
// as an empty map.
TEST(UpdateVersionTest, AFeedIsReadWhenItIsAVersionsFileOfFormatOne) {
    struct Case {
        const char* name;
        std::string data;
        std::map<std::string, std::string> versions;  // key to description
    };
    const std::vector<Case> cases = {
        {"smallest useful file", R"({"format":1,"apps":{"lorvane":"1.4.2"}})", {{"lorvane", "1.4.2"}}},
        {"several apps", R"({"format":1,"apps":{"lorvane":"1.4","other":"2.0.0"}})",
         {{"lorvane", "1.4"}, {"other", "2.0.0"}}},
        {"odd entries dropped", R"({"format":1,"apps":{"lorvane":14,"other":"2.0","a":null,"b":[],"c":{},"d":"x"}})",
         {{"other", "2.0"}}},
        {"no valid version", R"({"format":1,"apps":{"lorvane":"latest"}})", {}},
        {"empty apps", R"({"format":1,"apps":{}})", {}},
        {"further members ignored", R"({"apps":{"lorvane":"1.3"},"format":1,"notes":"hello"})", {{"lorvane", "1.3"}}},
        {"format as a whole number in fractional form", R"({"format":1.0,"apps":{"lorvane":"1.3"}})",
         {{"lorvane", "1.3"}}},
        {"exactly the largest size", feedOfSize(65'536, R"({"format":1,"apps":{"lorvane":"1.3"}})"),
         {{"lorvane", "1.3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateManifest manifest(c.data);
        std::map<std::string, std::string> read;
        for (const auto& [key, value] : manifest.versions()) {
            // Compares texts, as AppVersion equality would let 1.3 pass for 1.3.0.
            read[key] = value.description();
        }
        EXPECT_EQ(read, c.versions);
    }
}

// unknownFormat is kept for a file of the right shape whose format is a whole number other than 1.
// Shape counts first: format 2 without apps is unreadable, and so is a format of 1.5 or a string.
TEST(UpdateVersionTest, AFeedThatIsNotAVersionsFileOfFormatOneFails) {
    struct Case {
        const char* name;
        std::string data;
        Failure failure;
    };
    const std::string valid = R"({"format":1,"apps":{"lorvane":"1.3"}})";
    // The oversized feed is otherwise valid JSON with an accepted object, so its size alone can
    // make it fail.
    const std::vector<Case> cases = {
        {"one byte past the largest size", feedOfSize(65'537, valid), Failure::unreadable},
        {"format 2", R"({"format":2,"apps":{"lorvane":"1.3"}})", Failure::unknownFormat},
        {"format 0", R"({"format":0,"apps":{}})", Failure::unknownFormat},
        {"format as a string", R"({"format":"1","apps":{"lorvane":"1.3"}})", Failure::unreadable},
        {"format with a fraction", R"({"format":1.5,"apps":{"lorvane":"1.3"}})", Failure::unreadable},
        {"format null", R"({"format":null,"apps":{"lorvane":"1.3"}})", Failure::unreadable},
        {"no format", R"({"apps":{"lorvane":"1.3"}})", Failure::unreadable},
        {"no apps", R"({"format":1})", Failure::unreadable},
        {"apps as an array", R"({"format":1,"apps":["lorvane","1.3"]})", Failure::unreadable},
        {"apps as a string", R"({"format":1,"apps":"lorvane"})", Failure::unreadable},
        {"format 2 without apps", R"({"format":2})", Failure::unreadable},
        {"an array", R"([{"format":1,"apps":{}}])", Failure::unreadable},
        {"malformed JSON", R"({"format":1,"apps":{"lorvane":"1.3"})", Failure::unreadable},
        {"not JSON", "<html>moved</html>", Failure::unreadable},
        {"empty", "", Failure::unreadable},
        {"invalid UTF-8", "{\"format\":1,\"apps\":{\"lorvane\":\"1.3\xff\"}}", Failure::unreadable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reaching ADD_FAILURE means that nothing was thrown. An exception of another type gets
        // past the catch and fails the test too.
        try {
            UpdateManifest manifest(c.data);
            ADD_FAILURE() << "read successfully";
        } catch (const UpdateFailure& failure) {
            EXPECT_EQ(failure.failure(), c.failure);
        }
    }
}

// Equality follows AppVersion, so 1.2 equals 1.2.0 although the texts differ. It also covers the
// keys, so an added app makes two manifests unequal.
TEST(UpdateVersionTest, ManifestsAreEqualByTheVersionRule) {
    EXPECT_EQ(UpdateManifest(R"({"format":1,"apps":{"lorvane":"1.2"}})"),
              UpdateManifest(R"({"format":1,"apps":{"lorvane":"1.2.0"}})"));
    EXPECT_NE(UpdateManifest(R"({"format":1,"apps":{"lorvane":"1.2"}})"),
              UpdateManifest(R"({"format":1,"apps":{"lorvane":"1.2","other":"1.0"}})"));
}

}  // namespace
}  // namespace update_version_test
}  // namespace tamsel
