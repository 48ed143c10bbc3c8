// What the rubber band needs of the open page's selection: entering the page's scope with a
// checkpoint, applying a band's hits and restoring the checkpoint, each guarded by the scope.
#pragma once

#include <unordered_set>
#include <vector>

#include "Lorvane/navigation/TrackSelectionCheckpoint.h"
#include "LorvaneCore/navigation/TrackSelectionID.h"

namespace lorvane {

class MarqueeSelectionTarget {
public:
    virtual ~MarqueeSelectionTarget() = default;
    // Makes the selection the open page's, and answers the page's scope with the selection.
    virtual TrackSelectionCheckpoint beginBand() = 0;
    virtual void applyMarquee(const std::unordered_set<TrackSelectionID>& hits,
                              const std::vector<TrackSelectionID>& ordered,
                              const TrackSelectionCheckpoint& checkpoint) = 0;
    virtual void restoreCheckpoint(const TrackSelectionCheckpoint& checkpoint) = 0;
};

}  // namespace lorvane
