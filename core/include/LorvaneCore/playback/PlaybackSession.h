// The saved queue session: the queue, the position within its current song and when it was
// saved, with the rule that says whether a session may be stored and resumed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/QueueState.h"

namespace lorvane {

struct PlaybackSession {
    static constexpr std::int64_t currentVersion = 1;
    static constexpr std::size_t maximumBytes = 8'388'608;
    static constexpr std::size_t maximumEntries = 20'000;

    PlaybackSession(QueueState queue, double position, Date savedAt)
        : queue(std::move(queue)), position(position), savedAt(savedAt) {}

    std::int64_t version = currentVersion;
    QueueState queue;
    double position = 0;
    Date savedAt;

    // Version 1, a finite position not below 0, at most 20,000 entries with distinct ids, a
    // current entry among them, and nothing but songs.
    bool isValid() const;
    // The position, held at least one second before the end of a song of known duration;
    // 0 for an invalid session.
    double resumePosition() const;

    bool operator==(const PlaybackSession&) const = default;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::PlaybackSession> {
    static PlaybackSession decode(const Json& value);
    static void encode(Json& out, const PlaybackSession& value);
};
