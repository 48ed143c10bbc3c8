// The limits of one selection of suggestions.
#pragma once

#include <cstdint>

namespace lorvane {

struct DiscoveryPolicy {
    // Most suggestions returned; the engine never returns more than 12 whatever this says.
    std::int64_t limit = 12;
    // Most suggestions by one candidate artist.
    std::int64_t perArtist = 2;
    // Most suggestions through one root.
    std::int64_t perRoot = 4;
    // Share of the limit that related artists may fill.
    double relatedFraction = 0.25;
};

}  // namespace lorvane
