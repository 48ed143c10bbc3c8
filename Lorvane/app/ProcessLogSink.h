// ProcessLogSink: the running program's log. Errors and faults reach the terminal, one line each;
// every line, with its time, level and category, goes to the log file the user asked for with
// --log, and nowhere else: an ordinary start prints nothing.
#pragma once

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/LogSink.h"

namespace lorvane {

class ProcessLogSink final : public LogSink {
public:
    // `terminal` is not owned. A log file that cannot be opened is said once on the terminal and
    // the program logs on without it.
    ProcessLogSink(std::FILE* terminal, const std::optional<std::filesystem::path>& logFile);
    ~ProcessLogSink() override;
    ProcessLogSink(const ProcessLogSink&) = delete;
    ProcessLogSink& operator=(const ProcessLogSink&) = delete;

    bool isEnabled(LogLevel level, std::string_view category) const override;
    void write(LogLevel level, std::string_view category, std::string_view message) override;

    // Why the file cannot be the log, or none when it can: only a plain file is a log (a FIFO
    // would hold the start until something reads it, a device would take the lines elsewhere), and
    // it must open for appending; a missing one is created.
    static std::optional<std::string> problem(const std::filesystem::path& logFile);

    // The message on one line: line breaks and other control characters become spaces.
    static std::string oneLine(std::string_view message);

private:
    std::FILE* terminal_;
    std::FILE* file_ = nullptr;
    // Lines come from the main loop and from the threads that read and write the store.
    std::mutex mutex_;
};

}  // namespace lorvane
