// LibrarySongIndex: where each song of one library list lies, by its id. Built once for a list and
// kept while the snapshots share that list, so that looking a song up costs one probe instead of
// a walk through the library.
#pragma once

#include <cstddef>
#include <unordered_map>

#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class LibrarySongIndex {
public:
    // Holds the list's items (shared, not copied) for as long as the index lives.
    explicit LibrarySongIndex(SharedList<Track> library);

    // Whether this index was built for these very items.
    bool indexes(const SharedList<Track>& library) const { return library_.sharesItemsWith(library); }
    // The first song of the list with this id, as a walk from the start would find it.
    const Track* find(const ResourceID& id) const;

private:
    SharedList<Track> library_;
    std::unordered_map<ResourceID, std::size_t> positions_;
};

}  // namespace lorvane
