// Tests of Log: placeholders and their privacy, levels, and the core's two sinks.
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/StreamLogSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <vector>

namespace lorvane {
namespace log_test {
namespace {

TEST(LogTest, FormatsPlaceholdersAndMasksPrivateArguments) {
    using A = Log::Argument;
    // A named std::string, so that the table covers this form of text next to literals and string
    // views.
    const std::string text = "text";
    const struct {
        // Options in the braces may come in any order and with spaces; bool turns 1 into true. The
        // conversion letter ends a placeholder, so "%{public}llds" with 15 gives "15s". Unknown
        // conversions, an unclosed brace and a trailing percent sign stay as written.
        std::string_view format;
        // Placeholders take the arguments in order. One left without an argument becomes
        // <missing>, and surplus arguments are ignored.
        std::vector<A> arguments;
        // When false, an argument is shown only if marked public and not also private:
        // "%{public,private}s" is masked. When true, the unmarked ones appear too.
        bool showsPrivate;
        std::string_view expected;
    } cases[] = {
        {"Import failed: %{public}s description=%{private}s",
         {A("songs"), A("The operation couldn't be completed.")}, false,
         "Import failed: songs description=<private>"},
        {"Import failed: %{public}s description=%{private}s",
         {A("songs"), A("The operation couldn't be completed.")}, true,
         "Import failed: songs description=The operation couldn't be completed."},
        {"Request refused, everything waits: status=%{public}ld unreadable=%{bool,public}d "
         "attempt=%{public}ld wait=%{public}llds",
         {A(429), A(false), A(1L), A(15LL)}, false,
         "Request refused, everything waits: status=429 unreadable=false attempt=1 wait=15s"},
        {"unreadable=%{bool,public}d", {A(true)}, false, "unreadable=true"},
        {"unreadable=%{ public , bool }d", {A(1)}, false, "unreadable=true"},
        // Without "public" every argument is private, numbers included.
        {"plain %s %d %@ %lld", {A("a"), A(1), A("b"), A(2)}, false,
         "plain <private> <private> <private> <private>"},
        {"plain %s %d %@ %lld", {A("a"), A(1), A("b"), A(2)}, true, "plain a 1 b 2"},
        {"%{public,private}s %{sensitive}s", {A("a"), A("b")}, false, "<private> <private>"},
        {"%{public}@ %{public}s", {A(text), A(std::string_view("view"))}, false,
         "text view"},
        {"%{public}llu of %{public}lld", {A(UINT64_MAX), A(INT64_MIN)}, false,
         "18446744073709551615 of -9223372036854775808"},
        {"%{public}x %{public}05d %{public}-3d| %{public}.2f %{public}c", {A(255), A(42), A(7), A(0.125), A(65)},
         false, "ff 00042 7  | 0.12 A"},
        {"%{public}s %{public}@ %{public}d", {A(2.5), A(true), A(2.5)}, false, "2.5 true 2.5"},
        {"%{public}d", {A("not a number")}, false, "not a number"},
        {"100%% done, %{public}z, %q, at 50%", {}, false, "100% done, %{public}z, %q, at 50%"},
        {"%{public", {}, false, "%{public"},
        {"%{public}s and %{public}s", {A("one")}, false, "one and <missing>"},
        {"%{public}s", {A("one"), A("two")}, false, "one"},
        {"no placeholders", {}, false, "no placeholders"},
    };
    for (const auto& c : cases) {
        // The formatting is called directly, without a sink, so a failing row points at the
        // placeholder rules alone.
        EXPECT_EQ(Log::formatted(c.format, c.arguments, c.showsPrivate), c.expected) << c.format;
    }
}

TEST(LogTest, WritesEachLevelUnderItsCategory) {
    // The test keeps its own share of the sink, to read the entries after the log has written to
    // it.
    const auto sink = std::make_shared<RecordingLogSink>();
    const Log log("LibraryImport", sink);
    const std::string phase = "songs";
    log.debug("d %{public}s", phase);
    log.info("i %{public}d", 1);
    log.notice("n");
    // The log was built without the argument that shows private values, so the description reaches
    // the sink already masked.
    log.error("Import failed: %{public}s description=%{private}s", phase, "secret");
    log.fault("f");
    // Here the level is passed as a value, and the entry must look the same as one from the method
    // named after that level.
    log.log(LogLevel::notice, "explicit %{public}s", "level");
    const std::vector<RecordingLogSink::Entry> expected = {
        {LogLevel::debug, "LibraryImport", "d songs"},
        {LogLevel::info, "LibraryImport", "i 1"},
        {LogLevel::notice, "LibraryImport", "n"},
        {LogLevel::error, "LibraryImport", "Import failed: songs description=<private>"},
        {LogLevel::fault, "LibraryImport", "f"},
        {LogLevel::notice, "LibraryImport", "explicit level"},
    };
    EXPECT_EQ(sink->entries(), expected);
}

TEST(LogTest, ShowsPrivateArgumentsOnlyWhenBuiltTo) {
    const auto sink = std::make_shared<RecordingLogSink>();
    Log("Playback", sink).notice("track=%{private}s", "Song");
    // Both logs write to the same sink, so the difference between the two messages comes from this
    // last argument alone.
    Log("Playback", sink, true).notice("track=%{private}s", "Song");
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"track=<private>", "track=Song"}));
}

TEST(LogTest, SkipsLevelsTheSinkDoesNotWant) {
    // The limit is inclusive: notice itself is still recorded, debug and info are not.
    const auto sink = std::make_shared<RecordingLogSink>(LogLevel::notice);
    const Log log("Playback", sink);
    log.debug("debug");
    log.info("info");
    log.notice("notice");
    log.error("error");
    EXPECT_EQ(sink->messages(), (std::vector<std::string>{"notice", "error"}));
}

TEST(LogTest, DropsLinesWithoutASink) {
    // A null sink is allowed: the call below has to return quietly, and the category stays
    // readable.
    const Log log("Playback", nullptr);
    log.fault("nobody hears %{public}s", "this");
    EXPECT_EQ(log.category(), "Playback");
}

TEST(LogTest, StreamSinkWritesCategoryAndMessageLines) {
    // The sink writes into this stream, so it is declared first and outlives the log.
    std::ostringstream stream;
    const Log log("DragDrop", std::make_shared<StreamLogSink>(stream, LogLevel::info));
    log.debug("hidden");
    log.notice("Drop accepted: count=%{public}ld", 3);
    log.error("Drop failed");
    // The lines carry no level, so a notice and an error look alike. The debug line is below the
    // info limit and leaves no trace, not even an empty line.
    EXPECT_EQ(stream.str(), "[DragDrop] Drop accepted: count=3\n[DragDrop] Drop failed\n");
}

}  // namespace
}  // namespace log_test
}  // namespace lorvane
