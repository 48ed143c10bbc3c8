// What the player needs of the music service layer to fill a station's queue: the next songs
// the station plays.
#pragma once

#include <vector>

#include "LorvaneAsync/Task.h"
#include "Platform/player/PlayerSong.h"
#include "Platform/player/PlayerStation.h"

namespace lorvane::platform {

class StationTracksSource {
public:
    virtual ~StationTracksSource() = default;
    // At most count songs that follow in the station; may fail.
    virtual async::Task<std::vector<PlayerSong>> stationTracks(PlayerStation station, int count) = 0;
};

}  // namespace lorvane::platform
