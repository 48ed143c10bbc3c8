// Browse lists of songs and of resources put in the order the user chose; texts compare under
// the fixed collation, and every order ends in the element's arrival position.
#pragma once

#include <cstdint>
#include <vector>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/BrowseSort.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"

namespace lorvane::BrowseOrdering {

// `original` returns the list unchanged. A song without a duration goes after every song with one.
std::vector<Track> sortedTracks(const std::vector<Track>& tracks, BrowseSort sort);

// The same order without copying a song: `positions` (into `tracks`) reordered, ties kept in the
// order given; `original` returns them as given. Keys come from the memo.
std::vector<std::uint32_t> sortedTrackPositions(const std::vector<Track>& tracks, std::vector<std::uint32_t> positions,
                                                BrowseSort sort, CollationKeyMemo& keys);

// `artist` compares subtitles; `title` and `duration` compare titles.
std::vector<MusicResource> sortedResources(const std::vector<MusicResource>& resources, BrowseSort sort);
// The order of sortedResources over the resources at `positions`, as positions.
std::vector<std::uint32_t> sortedResourcePositions(const std::vector<MusicResource>& resources,
                                                   std::vector<std::uint32_t> positions, BrowseSort sort);

}  // namespace lorvane::BrowseOrdering
