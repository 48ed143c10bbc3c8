// The selection as a rubber-band gesture found it, and the page it was taken on.
#pragma once

#include <string>

#include "LorvaneCore/navigation/TrackSelection.h"

namespace lorvane {

struct TrackSelectionCheckpoint {
    std::string scope{};
    TrackSelection selection{};

    bool operator==(const TrackSelectionCheckpoint&) const = default;
};

}  // namespace lorvane
