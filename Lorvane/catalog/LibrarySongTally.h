// LibrarySongTally: the distinct library songs counted so far by one import, across the MusicKit
// read and the web read.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Main thread only; lives for one import read.
struct LibrarySongTally {
    std::unordered_set<ResourceID> known;
    std::int64_t count = 0;

    void insert(const Track& track) {
        if (known.insert(track.id).second) ++count;
    }
    void insert(const std::vector<Track>& tracks) {
        for (const auto& track : tracks) insert(track);
    }
};

}  // namespace lorvane
