// RecordingLogSink: lines kept in arrival order under a lock.
#include "LorvaneCore/foundation/RecordingLogSink.h"

namespace lorvane {

// Keeps the log lines at or above a minimum level in memory, so they can be read back later as
// entries or as bare messages.
RecordingLogSink::RecordingLogSink(LogLevel minimumLevel) : minimumLevel_(minimumLevel) {}

bool RecordingLogSink::isEnabled(LogLevel level, std::string_view) const {
    return level >= minimumLevel_;
}

void RecordingLogSink::write(LogLevel level, std::string_view category, std::string_view message) {
    // The level is tested here too, so a caller that did not ask isEnabled first still records
    // nothing below the minimum.
    if (!isEnabled(level, category)) {
        return;
    }
    const std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(category), std::string(message)});
}

std::vector<RecordingLogSink::Entry> RecordingLogSink::entries() const {
    const std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so lines written later do not change it.
    return entries_;
}

std::vector<std::string> RecordingLogSink::messages() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> messages;
    messages.reserve(entries_.size());
    for (const auto& entry : entries_) {
        messages.push_back(entry.message);
    }
    return messages;
}

}  // namespace lorvane
