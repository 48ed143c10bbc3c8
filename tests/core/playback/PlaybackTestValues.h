// Queues of numbered songs for the playback rule tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane::fixtures {

inline Track song(int number, std::optional<double> duration = 180) {
    return Track(Track::Parts{.id = ResourceID{"s" + std::to_string(number), ResourceKind::song, ResourceOrigin::catalog},
                              .title = "Song " + std::to_string(number),
                              .artist = "Artist",
                              .album = "Album",
                              .duration = duration});
}

// Entries 1 to count with ids that read back in order; the entry `current` (1-based) is current.
inline QueueState numberedQueue(int count, std::optional<int> current = std::nullopt) {
    QueueState queue;
    for (int number = 1; number <= count; ++number) {
        UUID::Bytes bytes{};
        bytes[15] = static_cast<std::uint8_t>(number);
        bytes[14] = static_cast<std::uint8_t>(number >> 8);
        queue.entries.push_back(QueueEntry{UUID(bytes), song(number)});
    }
    if (current) queue.currentEntryID = queue.entries[static_cast<std::size_t>(*current - 1)].id;
    return queue;
}

inline std::vector<int> numbers(const std::vector<QueueEntry>& entries) {
    std::vector<int> result;
    for (const QueueEntry& entry : entries) result.push_back(std::stoi(entry.track.id.rawValue.substr(1)));
    return result;
}

}  // namespace lorvane::fixtures
