// The JSON form of discovery signals and the agreement of their hash with equality.
#include <gtest/gtest.h>

#include "LorvaneCore/model/DiscoverySignal.h"

namespace lorvane {
namespace discovery_signal_test {
namespace {

using json::DecodingError;
using Kind = DecodingError::Case;
using SignalKind = DiscoverySignal::Kind;

// Each text is decoded, compared with the expected value and encoded again, so the texts must be
// written exactly as the encoder writes them: the same key order, no spaces, and no duration key
// when there is none.
TEST(DiscoverySignal, RoundTripsItsJsonForm) {
    struct Row {
        const char* text;
        DiscoverySignal expected;
    };
    // The four rows cover the four kinds used here. Whole numbers come back without a fraction: a
    // duration of 240 is held as 240.0 and written as 240 again, while 95.25 and the date
    // 726753600.5 keep theirs.
    const Row rows[] = {
        {R"({"id":"direction:42","artistID":"42","kind":"more","date":726753600.5,"seconds":0})",
         {"direction:42", "42", SignalKind::more, Date(726753600.5), 0, std::nullopt}},
        {R"({"id":"listen:A","artistID":"7","kind":"listened","date":-12,"seconds":95.25,"duration":240})",
         {"listen:A", "7", SignalKind::listened, Date(-12), 95.25, 240.0}},
        {R"({"id":"like:B","artistID":"7","kind":"liked","date":0,"seconds":0})",
         {"like:B", "7", SignalKind::liked, Date(0), 0, std::nullopt}},
        {R"({"id":"direction:9","artistID":"9","kind":"less","date":1,"seconds":0})",
         {"direction:9", "9", SignalKind::less, Date(1), 0, std::nullopt}},
    };
    for (const auto& row : rows) {
        const auto signal = json::decodeText<DiscoverySignal>(row.text);
        EXPECT_EQ(signal, row.expected) << row.text;
        EXPECT_EQ(json::encodeText(signal), row.text);
    }
    // Decoding is looser than encoding: an unknown key is skipped and a null duration reads as
    // none. This text would not come back unchanged, so it stays out of the table above.
    EXPECT_EQ(json::decodeText<DiscoverySignal>(
                  R"({"extra":1,"id":"a","artistID":"1","kind":"liked","date":0,"seconds":0,"duration":null})"),
              (DiscoverySignal{"a", "1", SignalKind::liked, Date(0), 0, std::nullopt}));
}

// Every row breaks one thing in an otherwise complete object, so the error case and path can only
// come from that key.
TEST(DiscoverySignal, RejectsMissingKeysWrongTypesAndUnknownKinds) {
    struct Row {
        const char* text;
        Kind kind;
        const char* path;
    };
    // A missing key is reported under its own name. "Liked" is a string, as it should be, but
    // names no kind because case counts, so it is corrupted data and not a type mismatch.
    const Row rows[] = {
        {R"({"artistID":"1","kind":"liked","date":0,"seconds":0})", Kind::keyNotFound, "id"},
        {R"({"id":"a","artistID":"1","kind":"liked","date":0})", Kind::keyNotFound, "seconds"},
        {R"({"id":"a","artistID":"1","kind":"Liked","date":0,"seconds":0})", Kind::dataCorrupted, "kind"},
        {R"({"id":"a","artistID":1,"kind":"liked","date":0,"seconds":0})", Kind::typeMismatch, "artistID"},
        {R"({"id":"a","artistID":"1","kind":"liked","date":"2024","seconds":0})", Kind::typeMismatch, "date"},
        {R"({"id":"a","artistID":"1","kind":"liked","date":0,"seconds":0,"duration":"3"})", Kind::typeMismatch,
         "duration"},
    };
    for (const auto& row : rows) {
        try {
            json::decodeText<DiscoverySignal>(row.text);
            // Reached only when decoding succeeds. It records the failure without throwing, so the
            // remaining rows still run.
            ADD_FAILURE() << "decoded: " << row.text;
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.errorCase(), row.kind) << row.text;
            EXPECT_EQ(error.codingPathText(), row.path) << row.text;
        }
    }
}

// Containers that hash need equal values to have equal hashes; signed zero is the case where equal
// doubles differ in their bits.
TEST(DiscoverySignal, EqualValuesHashAlike) {
    // All three floating-point fields take part, so a hash that read raw bits in any one of them
    // could tell the two values apart.
    const DiscoverySignal positiveZero{"x", "1", SignalKind::listened, Date(0.0), 0.0, 0.0};
    const DiscoverySignal negativeZero{"x", "1", SignalKind::listened, Date(-0.0), -0.0, -0.0};
    EXPECT_EQ(positiveZero, negativeZero);
    EXPECT_EQ(std::hash<DiscoverySignal>{}(positiveZero), std::hash<DiscoverySignal>{}(negativeZero));
    auto withoutDuration = positiveZero;
    // A duration of zero is not the same as no duration.
    withoutDuration.duration.reset();
    EXPECT_NE(withoutDuration, positiveZero);
}

}  // namespace
}  // namespace discovery_signal_test
}  // namespace lorvane
