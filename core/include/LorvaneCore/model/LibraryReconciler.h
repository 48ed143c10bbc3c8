// Joining newly read items to those already shown without repeating one, and folding newly
// read library tracks into a stored track list by identifier.
#pragma once

#include <unordered_set>
#include <vector>

#include "LorvaneCore/model/IdentityOf.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane::LibraryReconciler {

// `existing` unchanged (its repeats included), then each item of `incoming` whose identifier
// has not been seen, at its first occurrence.
template <Identifiable T>
std::vector<T> merge(const std::vector<T>& incoming, const std::vector<T>& existing) {
    std::unordered_set<IdentityType<T>> seen;
    seen.reserve(existing.size() + incoming.size());
    for (const T& item : existing) seen.insert(identityOf(item));
    std::vector<T> result = existing;
    for (const T& item : incoming) {
        if (seen.insert(identityOf(item)).second) result.push_back(item);
    }
    return result;
}

// The first occurrence of each identifier, in order.
template <Identifiable T>
std::vector<T> unique(const std::vector<T>& items) {
    return merge(items, std::vector<T>{});
}

// Positions come from an identifier's first arrival, values from its last. With `replacing`
// the stored list is dropped first.
std::vector<Track> reconciled(const std::vector<Track>& existing, const std::vector<Track>& incoming, bool replacing);

}  // namespace lorvane::LibraryReconciler
