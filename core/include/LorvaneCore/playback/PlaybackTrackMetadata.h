// The now-playing song: the application's own track, with the gaps filled from the player's
// song and from what an earlier refresh already knew of the same track.
#pragma once

#include <optional>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct PlaybackTrackMetadata {
    // base keeps its id and every field it has; detail fills first, then current when it is the
    // same track (equal ids).
    static Track merged(const Track& base, const std::optional<Track>& detail, const std::optional<Track>& current);
};

}  // namespace lorvane
