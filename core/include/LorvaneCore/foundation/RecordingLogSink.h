// RecordingLogSink: a LogSink that keeps every line it receives, for tests that check what was
// logged.
#pragma once

#include "LorvaneCore/foundation/LogSink.h"

#include <mutex>
#include <string>
#include <vector>

namespace lorvane {

class RecordingLogSink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string category;
        std::string message;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    explicit RecordingLogSink(LogLevel minimumLevel = LogLevel::debug);

    bool isEnabled(LogLevel level, std::string_view category) const override;
    void write(LogLevel level, std::string_view category, std::string_view message) override;

    std::vector<Entry> entries() const;
    // The messages alone, in the order they came.
    std::vector<std::string> messages() const;

private:
    LogLevel minimumLevel_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace lorvane
