// Building the index of a library list.
#include "LorvaneCore/model/LibrarySongIndex.h"

namespace lorvane {

LibrarySongIndex::LibrarySongIndex(SharedList<Track> library) : library_(std::move(library)) {
    positions_.reserve(library_.size());
    // The first position wins: emplace keeps what is there.
    for (std::size_t i = 0; i < library_.size(); ++i) positions_.emplace(library_[i].id, i);
}

const Track* LibrarySongIndex::find(const ResourceID& id) const {
    const auto found = positions_.find(id);
    return found == positions_.end() ? nullptr : &library_[found->second];
}

}  // namespace lorvane
