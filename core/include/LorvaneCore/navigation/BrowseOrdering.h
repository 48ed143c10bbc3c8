// Browse lists of songs and of resources put in the order the user chose; texts compare under
// the fixed collation, and every order ends in the element's arrival position.
#pragma once

#include <vector>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/BrowseSort.h"

namespace lorvane::BrowseOrdering {

// `original` returns the list unchanged. A song without a duration goes after every song with one.
std::vector<Track> sortedTracks(const std::vector<Track>& tracks, BrowseSort sort);

// `artist` compares subtitles; `title` and `duration` compare titles.
std::vector<MusicResource> sortedResources(const std::vector<MusicResource>& resources, BrowseSort sort);

}  // namespace lorvane::BrowseOrdering
