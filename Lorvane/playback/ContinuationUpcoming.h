// What follows the queue: the station of the seed song being looked up, known, or unavailable.
#pragma once

#include <optional>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct ContinuationUpcoming {
    enum class Case { lookingUp, ready, unavailable };

    static ContinuationUpcoming lookingUp(Track seed) { return {Case::lookingUp, std::move(seed), std::nullopt}; }
    static ContinuationUpcoming ready(Track seed, MusicResource station) {
        return {Case::ready, std::move(seed), std::move(station)};
    }
    static ContinuationUpcoming unavailable(Track seed) { return {Case::unavailable, std::move(seed), std::nullopt}; }

    Case state = Case::lookingUp;
    Track song;
    // Only when ready.
    std::optional<MusicResource> station;

    bool operator==(const ContinuationUpcoming&) const = default;
};

}  // namespace lorvane
