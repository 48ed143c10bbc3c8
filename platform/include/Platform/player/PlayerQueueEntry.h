// One entry of a player queue: an id unique within its queue and what it plays: a song, a
// station's song (its transient item), or a live station's endless stream.
#pragma once

#include <optional>
#include <string>

#include "Platform/player/PlayerSong.h"
#include "Platform/player/PlayerStation.h"

namespace lorvane::platform {

struct PlayerQueueEntry {
    // An entry for the song, with a fresh id.
    static PlayerQueueEntry forSong(PlayerSong song);
    // A station's song: the station chose it, so it is the entry's transient item.
    static PlayerQueueEntry forStationSong(PlayerSong song);
    static PlayerQueueEntry forLiveStation(PlayerStation station);

    std::string id;
    std::optional<PlayerSong> item;
    std::optional<PlayerSong> transientItem;
    std::optional<PlayerStation> liveStation;

    // The song behind the entry, if any.
    const PlayerSong* song() const { return item ? &*item : transientItem ? &*transientItem : nullptr; }

    bool operator==(const PlayerQueueEntry&) const = default;
};

}  // namespace lorvane::platform
