// LibrarySongTally: the distinct library songs counted so far by one import, across the MusicKit
// read and the web read.
#pragma once

#include <cstdint>
#include <vector>

#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Main thread only; lives for one import read. The ids are kept in one flat table rather than a
// node each: a library's worth of them is dropped when the read ends, and a few large blocks
// go back to the system whole where scattered nodes would stay resident between the songs kept.
struct LibrarySongTally {
    IdentityKeyTable<char> known;

    std::int64_t count() const { return static_cast<std::int64_t>(known.size()); }
    // Whether the song was not counted before.
    bool insert(const ResourceID& id) { return known.tryEmplace(IdentityKey::of(id)).second; }
    void insert(const std::vector<Track>& tracks) {
        for (const auto& track : tracks) insert(track.id);
    }
};

}  // namespace lorvane
