// LogSink: where the lines of every Log go, with the levels a line may have. The program's sink
// lives in the platform layer; the core only sees this interface.
#pragma once

#include <string_view>

namespace lorvane {

// From the least to the most severe; notice is the level of an ordinary line.
enum class LogLevel { debug, info, notice, error, fault };

class LogSink {
public:
    virtual ~LogSink() = default;

    // Lets a log skip formatting a line that nobody would see.
    virtual bool isEnabled(LogLevel level, std::string_view category) const {
        static_cast<void>(level);
        static_cast<void>(category);
        return true;
    }

    // One finished line: private arguments are already masked or shown.
    virtual void write(LogLevel level, std::string_view category, std::string_view message) = 0;
};

}  // namespace lorvane
