// Where a song stands as the window and the desktop's panels are told it: within the song, never
// before its start nor past its end, whatever the player's clock says.
#pragma once

namespace lorvane {

struct PlaybackPosition {
    // The position within 0 … length. A song of unknown length (0 or less, or not finite) stands
    // at 0, as the length shown beside it does; a position that is no number counts as 0.
    static double shown(double position, double length);
};

}  // namespace lorvane
