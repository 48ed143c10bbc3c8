// Player queue entries with ids that never repeat within a process.
#include "Platform/player/PlayerQueueEntry.h"

#include "LorvaneCore/foundation/UUID.h"

namespace lorvane::platform {

PlayerQueueEntry PlayerQueueEntry::forSong(PlayerSong song) {
    return PlayerQueueEntry{UUID::random().uuidString(), std::move(song), std::nullopt};
}

PlayerQueueEntry PlayerQueueEntry::forStationSong(PlayerSong song) {
    return PlayerQueueEntry{UUID::random().uuidString(), std::nullopt, std::move(song)};
}

}  // namespace lorvane::platform
