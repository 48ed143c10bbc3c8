// Where the items of an ordered synchronised list (local playlists, pins) stand in the journal: an
// order key each, which an item keeps while it keeps its place among the others, so that a list
// that only shifted around an added or removed item records nothing for the items that shifted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "LorvaneCore/storage/UserCloudIdentity.h"

namespace lorvane {

// Whether the item at a place of the previous list has the same value at a place of the current.
using SameValueAt = std::function<bool(std::size_t previousIndex, std::size_t currentIndex)>;

// For each item of `current`: whether `previous` holds it too and it kept its order among the
// items both hold. The items whose value is unchanged keep the longest run of them in order; an
// item with a new value keeps its order where it still stands between them. So where either of
// two items could have moved, the one the change touched did, and an item nobody touched is
// never taken for moved. A repeated identity counts at its first place.
std::vector<bool> keptInOrder(const std::vector<UserCloudIdentity>& previous,
                              const std::vector<UserCloudIdentity>& current, const SameValueAt& sameValue);

struct ListOrderKeys {
    // The key the journal holds for an item, absent when it holds no record of it.
    using HeldKey = std::function<std::optional<std::int64_t>(const UserCloudIdentity&)>;
    using SameValue = SameValueAt;

    // One key per item of each list. A previous item's key is the one held, or its index when no
    // record holds one. A current item that kept its place among the items both lists hold keeps
    // its held key; an added or moved item takes a key between its neighbours' (after the last
    // one's, or before the first one's, with room left for more), and only where no integer lies
    // between them are neighbours given new keys as well, as few as make room. The keys of the recorded items rise
    // along `current`, ties in the journal's own order, so every machine reads one order.
    static ListOrderKeys between(const std::vector<UserCloudIdentity>& previous,
                                 const std::vector<UserCloudIdentity>& current, const HeldKey& held,
                                 const SameValue& sameValue);

    std::vector<std::int64_t> previous;
    std::vector<std::int64_t> current;
};

}  // namespace lorvane
