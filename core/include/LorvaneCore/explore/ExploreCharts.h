// ExploreCharts: how a charts page lists its resources: the albums, then the playlists.
#pragma once

#include <vector>

#include "LorvaneCore/model/MusicResource.h"

namespace lorvane::ExploreCharts {

// first followed by second, every element kept, repeats included.
inline std::vector<MusicResource> merge(std::vector<MusicResource> first, const std::vector<MusicResource>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

}  // namespace lorvane::ExploreCharts
