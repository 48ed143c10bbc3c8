// One entry of a player queue: an id unique within its queue and what it plays: a song, or a
// station's song (its transient item).
#pragma once

#include <optional>
#include <string>

#include "Platform/player/PlayerSong.h"

namespace lorvane::platform {

struct PlayerQueueEntry {
    // An entry for the song, with a fresh id.
    static PlayerQueueEntry forSong(PlayerSong song);
    // A station's song: the station chose it, so it is the entry's transient item.
    static PlayerQueueEntry forStationSong(PlayerSong song);

    std::string id;
    std::optional<PlayerSong> item;
    std::optional<PlayerSong> transientItem;

    // The song behind the entry, if any.
    const PlayerSong* song() const { return item ? &*item : transientItem ? &*transientItem : nullptr; }

    bool operator==(const PlayerQueueEntry&) const = default;
};

}  // namespace lorvane::platform
