// StreamLogSink: a LogSink writing "[category] message" lines to a standard stream, for tools
// and tests that run without the platform layer.
#pragma once

#include "LorvaneCore/foundation/LogSink.h"

#include <mutex>
#include <ostream>

namespace lorvane {

class StreamLogSink final : public LogSink {
public:
    // The stream must outlive the sink.
    explicit StreamLogSink(std::ostream& stream, LogLevel minimumLevel = LogLevel::debug);

    bool isEnabled(LogLevel level, std::string_view category) const override;
    void write(LogLevel level, std::string_view category, std::string_view message) override;

private:
    std::ostream& stream_;
    LogLevel minimumLevel_;
    std::mutex mutex_;  // lines may come from worker threads; keep each one whole
};

}  // namespace lorvane
