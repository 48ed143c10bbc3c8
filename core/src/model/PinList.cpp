// Pinning and unpinning cards by resource identifier.
#include "LorvaneCore/model/PinList.h"

#include <algorithm>

namespace lorvane::PinList {

// Looks up, adds and removes pins by the identifier of the resource they hold. pin and unpin work
// on a copy and return it, so the caller's list stays unchanged until the result is stored.
bool isPinned(const ResourceID& id, const std::vector<PinnedResource>& pins) {
    return std::any_of(pins.begin(), pins.end(), [&](const PinnedResource& p) { return p.resource.id == id; });
}

std::vector<PinnedResource> pin(const MusicResource& resource, Date date, const std::vector<PinnedResource>& pins) {
    std::vector<PinnedResource> result = pins;
    result.push_back(PinnedResource{resource, date});
    return result;
}

std::vector<PinnedResource> unpin(const ResourceID& id, const std::vector<PinnedResource>& pins) {
    std::vector<PinnedResource> result = pins;
    // Erases every pin with this identifier; if there is none, the copy comes back equal to the
    // input.
    std::erase_if(result, [&](const PinnedResource& p) { return p.resource.id == id; });
    return result;
}

}  // namespace lorvane::PinList
