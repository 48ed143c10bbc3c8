// The program's log: an ordinary line reaches no terminal, an error reaches it as one line, and the
// log file asked for holds every line; a log file that cannot be written is said once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "Lorvane/app/ProcessLogSink.h"
#include "support/ScratchFolder.h"

namespace lorvane {
namespace process_log_sink_test {
namespace {

// A terminal whose lines can be read back.
class Terminal {
public:
    // tmpfile gives a nameless file that the system removes once it is closed, so the fclose in
    // the destructor leaves nothing behind.
    Terminal() : file_(std::tmpfile()) {}
    ~Terminal() { std::fclose(file_); }
    std::FILE* file() const { return file_; }
    // Reads the whole file from its start. The read ends at the end of the file, so lines written
    // afterwards are still added behind the earlier ones.
    std::string printed() const {
        // The flush must come first: C requires it, or a reposition, between writing to a stream
        // and reading from it.
        std::fflush(file_);
        std::rewind(file_);
        std::string text;
        // The character stays an int until it is compared, since EOF lies outside the values a
        // byte can take.
        for (int character; (character = std::fgetc(file_)) != EOF;) text.push_back(static_cast<char>(character));
        return text;
    }

private:
    std::FILE* file_;
};

// One line at each of the five levels. The error holds a line break and the fault a tab, so the
// callers can check that each comes out as a single space.
void writeEveryLevel(ProcessLogSink& sink) {
    sink.write(LogLevel::debug, "Store", "read 3 records");
    sink.write(LogLevel::info, "Playback", "restored");
    sink.write(LogLevel::notice, "Remote", "ready");
    sink.write(LogLevel::error, "Settings", "the suite\ncannot be read");
    sink.write(LogLevel::fault, "Store", "lost\tits file");
}

TEST(ProcessLogSinkTest, OnlyErrorsReachTheTerminalEachOnOneLine) {
    Terminal terminal;
    ProcessLogSink sink(terminal.file(), std::nullopt);
    EXPECT_FALSE(sink.isEnabled(LogLevel::notice, "Remote"));
    EXPECT_TRUE(sink.isEnabled(LogLevel::error, "Remote"));
    writeEveryLevel(sink);
    EXPECT_EQ(terminal.printed(),
              "Lorvane: Settings: the suite cannot be read\n"
              "Lorvane: Store: lost its file\n");
}

TEST(ProcessLogSinkTest, TheLogFileAskedForHoldsEveryLineAndTheTerminalStillOnlyTheErrors) {
    test::ScratchFolder scratch;
    const auto logFile = scratch.path() / "lorvane.log";
    test::ScratchFolder::write(logFile, "an earlier run\n");
    Terminal terminal;
    {
        // The inner scope ends the sink before the file is read back.
        ProcessLogSink sink(terminal.file(), logFile);
        EXPECT_TRUE(sink.isEnabled(LogLevel::debug, "Store"));
        writeEveryLevel(sink);
    }
    const std::string logged = test::ScratchFolder::read(logFile);
    EXPECT_TRUE(logged.starts_with("an earlier run\n")) << "the file is added to, never replaced";
    for (const char* line : {" debug Store: read 3 records\n", " info Playback: restored\n", " notice Remote: ready\n",
                             " error Settings: the suite cannot be read\n", " fault Store: lost its file\n"}) {
        EXPECT_NE(logged.find(line), std::string::npos) << line;
    }
    // One line from the earlier run and five from the sink make 6; a line break kept from the
    // error's message would make 7.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 6);
    const std::string printed = terminal.printed();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 2);
}

TEST(ProcessLogSinkTest, ALogFileThatCannotBeWrittenIsSaidOnceAndTheErrorsStillReachTheTerminal) {
    test::ScratchFolder scratch;
    // The folder "missing" is never created, so the file cannot be opened.
    const auto logFile = scratch.path() / "missing" / "lorvane.log";
    Terminal terminal;
    ProcessLogSink sink(terminal.file(), logFile);
    // With no usable file the sink answers as if none had been asked for.
    EXPECT_FALSE(sink.isEnabled(LogLevel::notice, "Remote"));
    writeEveryLevel(sink);
    const std::string printed = terminal.printed();
    // One line names the log file, and the error and the fault add one each, which makes 3.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3);
    EXPECT_NE(printed.find(logFile.string()), std::string::npos) << printed;
}

}  // namespace
}  // namespace process_log_sink_test
}  // namespace lorvane
