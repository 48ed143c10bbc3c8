// The credit line's sources, merged.
#include "Lorvane/tracks/TrackCredits.h"

namespace lorvane {

// Merges the two sources field by field: an empty library list still blocks the stored artists yet
// sets needsLookup, while the album comes from the stored attribution alone.
TrackCredits TrackCredits::of(const std::optional<std::vector<MusicResource>>& library,
                              const std::optional<SongAttribution>& stored) {
    TrackCredits credits;
    if (library) {
        credits.artists = library;
    } else if (stored) {
        credits.artists = stored->artists;
    }
    if (stored) credits.album = stored->album;
    credits.needsLookup = !library || library->empty();
    return credits;
}

}  // namespace lorvane
