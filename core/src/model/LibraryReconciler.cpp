// Folding newly read library tracks into a stored list with one hash lookup per track.
#include "LorvaneCore/model/LibraryReconciler.h"

#include <unordered_map>

namespace lorvane::LibraryReconciler {

// Merges incoming tracks into a list by identifier, using a map from identifier to position. A
// known track is overwritten in place and keeps its position, a new one goes to the end. With A1,
// B1 stored and B2, C1, C2 incoming the result is A1, B2, C2; when replacing, it is B2, C2.
std::vector<Track> reconciled(const std::vector<Track>& existing, const std::vector<Track>& incoming, bool replacing) {
    std::vector<Track> result = replacing ? std::vector<Track>{} : existing;
    result.reserve(result.size() + incoming.size());
    std::unordered_map<ResourceID, std::size_t> firstIndex;
    firstIndex.reserve(result.size() + incoming.size());
    for (std::size_t i = 0; i < result.size(); ++i) firstIndex.try_emplace(result[i].id, i);

    for (const Track& track : incoming) {
        // The size is read before push_back, so it is the very position a new track will take.
        const auto [slot, added] = firstIndex.try_emplace(track.id, result.size());
        if (added) {
            result.push_back(track);
        } else {
            result[slot->second] = track;
        }
    }
    return result;
}

}  // namespace lorvane::LibraryReconciler
