// The edges of the JSON number forms: numbers no double holds fail as corrupted data when read,
// and values no JSON number holds fail the write instead of turning into null.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::json {
namespace json_limits_test {
namespace {

TEST(JsonLimits, NumbersBeyondADoubleAreCorruptedData) {
    for (const char* text : {"[1e400]", "-1e400", R"({"a":1e999})"}) {
        try {
            parse(text);
            ADD_FAILURE() << text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), DecodingError::Case::dataCorrupted) << text;
        }
    }
}

TEST(JsonLimits, NonFiniteNumbersFailTheWrite) {
    const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (double value : values) {
        EXPECT_THROW(encode(value), EncodingError) << value;
        EXPECT_THROW(encode(Date(value)), EncodingError) << value;
    }
    try {
        encode(std::nan(""));
    } catch (const EncodingError& error) {
        EXPECT_EQ(error.description(), "The data couldn’t be written because it isn’t in the correct format.");
    }
}

}  // namespace
}  // namespace json_limits_test
}  // namespace lorvane::json
