// What a song's credit line shows, from the library's credits and the attribution stored for the
// song: the credited artists, the album resource, and whether the song still needs a lookup.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/catalog/SongAttribution.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

struct TrackCredits {
    // The library's credits when it has any (even an empty list), else the stored artists, else
    // none: the line then shows the song's artist text.
    std::optional<std::vector<MusicResource>> artists;
    std::optional<MusicResource> album;
    // The library names no artist for the song: the attribution store is asked.
    bool needsLookup = false;

    static TrackCredits of(const std::optional<std::vector<MusicResource>>& library,
                           const std::optional<SongAttribution>& stored);

    bool operator==(const TrackCredits&) const = default;
};

}  // namespace lorvane
