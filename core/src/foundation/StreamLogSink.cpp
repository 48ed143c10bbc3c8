// StreamLogSink: one locked write per line, so lines from several threads never interleave.
#include "LorvaneCore/foundation/StreamLogSink.h"

namespace lorvane {

StreamLogSink::StreamLogSink(std::ostream& stream, LogLevel minimumLevel)
    : stream_(stream), minimumLevel_(minimumLevel) {}

bool StreamLogSink::isEnabled(LogLevel level, std::string_view) const {
    return level >= minimumLevel_;
}

void StreamLogSink::write(LogLevel level, std::string_view category, std::string_view message) {
    if (!isEnabled(level, category)) {
        return;
    }
    const std::lock_guard lock(mutex_);
    stream_ << '[' << category << "] " << message << '\n';
}

}  // namespace lorvane
