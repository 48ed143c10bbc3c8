// The streaming writer against nlohmann's own dump of the same value: every text form (escapes,
// UTF-8 kept or replaced, numbers) and nesting must come out byte for byte the same.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane::json {
namespace json_writer_test {
namespace {

// The text the writer streams, and the dump of the tree the same calls build.
template <class Write>
std::pair<std::string, std::string> bothWays(Write write) {
    std::string streamed;
    TextWriter text(streamed);
    write(text);
    TreeWriter tree;
    write(tree);
    return {streamed, dump(tree.take())};
}

TEST(JsonWriter, StringsComeOutAsDumpWritesThem) {
    const std::vector<std::string> strings{
        "",
        "plain words",
        "a/b",                              // "/" is not escaped
        "quote \" and backslash \\",
        "controls \b\f\n\r\t\x01\x1f\x7f",  // short escapes, \u00XX, DEL as it is
        "Émile, 日本語, 🎵",                // UTF-8 kept
        "bad \xff byte",                    // invalid UTF-8 replaced
        "cut \xe6\x97",                     // truncated sequence at the end
        "surrogate \xed\xa0\x80 bytes",
        std::string("nul \0 inside", 13),
    };
    for (const auto& value : strings) {
        const auto [streamed, dumped] = bothWays([&](Writer& writer) { write(writer, value); });
        EXPECT_EQ(streamed, dumped) << value;
    }
}

TEST(JsonWriter, NumbersComeOutAsDumpWritesThem) {
    constexpr double infinityFree = std::numeric_limits<double>::max();
    const std::vector<double> doubles{0.0,    -0.0,   240.0, -63114076800.0, 0.1,   187.25, 726753600.125,
                                      1e-7,   5e-324, 1e21,  9.3e18,         -9.3e18, 9223372036854775807.0,
                                      -9223372036854775808.0, infinityFree};
    for (const double value : doubles) {
        const auto [streamed, dumped] = bothWays([&](Writer& writer) { write(writer, value); });
        EXPECT_EQ(streamed, dumped) << value;
    }
    const auto [integers, dumpedIntegers] = bothWays([](Writer& writer) {
        write(writer, std::vector<std::int64_t>{0, -1, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max()});
    });
    EXPECT_EQ(integers, dumpedIntegers);
    const auto [counters, dumpedCounters] = bothWays([](Writer& writer) {
        write(writer, std::vector<std::uint64_t>{0, std::numeric_limits<std::uint64_t>::max()});
    });
    EXPECT_EQ(counters, "[0,18446744073709551615]");
    EXPECT_EQ(counters, dumpedCounters);
}

TEST(JsonWriter, NestingKeysAndTreesComeOutAsDumpWritesThem) {
    const auto [streamed, dumped] = bothWays([](Writer& writer) {
        writer.beginObject();
        writer.key("empty object");
        writer.beginObject();
        writer.endObject();
        writer.key("empty array");
        writer.beginArray();
        writer.endArray();
        writer.key("key \"quoted\" é");
        writer.beginArray();
        writer.beginArray();
        writer.null();
        writer.boolean(true);
        writer.endArray();
        writer.beginObject();
        writer.key("a");
        writer.boolean(false);
        writer.endObject();
        writer.tree(Json::parse(R"({"z":1,"a":[2.5,"x"]})"));
        writer.text(R"({"kept":"as written"})");
        writer.endArray();
        writer.endObject();
    });
    EXPECT_EQ(streamed, dumped);
    EXPECT_EQ(streamed,
              R"({"empty object":{},"empty array":[],"key \"quoted\" é":[[null,true],{"a":false},{"z":1,"a":[2.5,"x"]},)"
              R"({"kept":"as written"}]})");
}

}  // namespace
}  // namespace json_writer_test
}  // namespace lorvane::json
