// One disc of an album as the album page shows it; songs without a disc number, and the
// single section of a one-disc album, have no disc number.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct AlbumDiscSection {
    std::optional<std::int64_t> discNumber;
    std::vector<Track> tracks;

    const std::optional<std::int64_t>& id() const { return discNumber; }
    bool operator==(const AlbumDiscSection&) const = default;
};

}  // namespace lorvane
