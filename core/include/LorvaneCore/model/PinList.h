// The list of pinned cards: test, pin, unpin, and refreshing the artwork of pinned library
// playlists from the covers the library import learned.
#pragma once

#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane::PinList {

bool isPinned(const ResourceID& id, const std::vector<PinnedResource>& pins);

// Adds a pin without testing for one of the same resource: callers test isPinned first and
// unpin instead (a toggle).
std::vector<PinnedResource> pin(const MusicResource& resource, Date date, const std::vector<PinnedResource>& pins);

// Removes every pin of that resource, not only the first.
std::vector<PinnedResource> unpin(const ResourceID& id, const std::vector<PinnedResource>& pins);

// `covers` maps an identity built from a resource's `id` and `playlistSource` (the covers map
// of the playlist artwork index) to an artwork URL. A pin found there takes that URL;
// `pinnedAt` never changes.
template <class Covers>
std::vector<PinnedResource> applyingArtwork(const std::vector<PinnedResource>& pins, const Covers& covers) {
    std::vector<PinnedResource> result = pins;
    if (covers.empty()) return result;
    for (PinnedResource& pinned : result) {
        const typename Covers::key_type identity{pinned.resource.id, pinned.resource.playlistSource};
        if (const auto found = covers.find(identity); found != covers.end()) pinned.resource.artworkURL = found->second;
    }
    return result;
}

}  // namespace lorvane::PinList
