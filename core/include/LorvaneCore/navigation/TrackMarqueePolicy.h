// Where a rubber band may start over a song list, and which rows it hits.
#pragma once

#include <unordered_map>
#include <unordered_set>

#include "LorvaneCore/navigation/TrackMarqueeRect.h"
#include "LorvaneCore/navigation/TrackSelectionID.h"

namespace lorvane::TrackMarqueePolicy {

using RowFrames = std::unordered_map<TrackSelectionID, TrackMarqueeRect>;

// False on a row (left and top edges inside, right and bottom outside) or at a non-finite point.
bool canBegin(const RowFrames& frames, double x, double y);

// The rows the rectangle overlaps with positive area, joined to `base` when additive.
std::unordered_set<TrackSelectionID> hits(const RowFrames& frames, const std::unordered_set<TrackSelectionID>& base,
                                          bool additive, const TrackMarqueeRect& rect);

}  // namespace lorvane::TrackMarqueePolicy
