// Validity, resume position and the JSON form of the saved queue session.
#include "LorvaneCore/playback/PlaybackSession.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace lorvane {

bool PlaybackSession::isValid() const {
    if (version != currentVersion) return false;
    if (!std::isfinite(position) || position < 0) return false;
    // Checked before the ids are gathered, so an oversized queue is refused without walking it.
    if (queue.entries.size() > maximumEntries) return false;
    std::unordered_set<UUID> ids;
    ids.reserve(queue.entries.size());
    for (const QueueEntry& entry : queue.entries) {
        // Entry ids must be unique, since the current entry is named by its id.
        if (!ids.insert(entry.id).second) return false;
        if (entry.track.id.kind != ResourceKind::song) return false;
    }
    // A current entry is required and must be one of those listed, so an empty queue is never
    // valid.
    return queue.currentEntryID && ids.contains(*queue.currentEntryID);
}

double PlaybackSession::resumePosition() const {
    if (!isValid()) return 0;
    std::optional<QueueEntry> current = queue.currentEntry();
    if (current && current->track.duration && std::isfinite(*current->track.duration) && *current->track.duration > 0) {
        // Stops at least one second before the end: with length 200, a position of 199.8 becomes
        // 199. A song of 0.5 seconds gives 0, as the inner `max` prevents a negative result.
        return std::min(position, std::max(*current->track.duration - 1, 0.0));
    }
    return position;
}

}  // namespace lorvane

using lorvane::PlaybackSession;

// Decoding does not call `isValid`, so a session with another version or a bad position can still
// be read; callers must test it before use.
PlaybackSession lorvane::json::Coding<PlaybackSession>::decode(const Json& value) {
    expectObject(value);
    PlaybackSession session(required<QueueState>(value, "queue"), required<double>(value, "position"),
                            required<Date>(value, "savedAt"));
    // Set apart because the constructor takes no version; the stored one must replace it for
    // `isValid` to compare.
    session.version = required<std::int64_t>(value, "version");
    return session;
}

void lorvane::json::Coding<PlaybackSession>::encode(Json& out, const PlaybackSession& value) {
    out = Json::object();
    put(out, "version", value.version);
    put(out, "queue", value.queue);
    put(out, "position", value.position);
    put(out, "savedAt", value.savedAt);
}
