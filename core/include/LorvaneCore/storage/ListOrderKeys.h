// Where the items of an ordered synchronised list (local playlists, pins) stand in the journal: an
// order key each, which an item keeps while it keeps its place among the others, so that a list
// that only shifted around an added or removed item records nothing for the items that shifted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/storage/UserCloudIdentity.h"

namespace lorvane {

// Whether the item at a place of the previous list has the same value at a place of the current.
using SameValueAt = std::function<bool(std::size_t previousIndex, std::size_t currentIndex)>;

// The items the user moved by hand (a drag) in a change, by identity. A list's order alone cannot
// say which item moved: a drag of one item a place down reads as its neighbour a place up. A save
// gets them from its HandMove, made with the reordered list.
using MovedItems = std::unordered_set<UserCloudIdentity>;

// For each item of `current`: whether `previous` holds it too and it kept its order among the
// items both hold. An item the change neither moved nor gave a new value keeps its place, whatever
// the order around it: nobody touched it. A moved item, or one with a new value, keeps its order
// where it still stands between the items kept around it. A repeated identity counts at its first
// place.
std::vector<bool> keptInOrder(const std::vector<UserCloudIdentity>& previous,
                              const std::vector<UserCloudIdentity>& current, const SameValueAt& sameValue,
                              const MovedItems& moved);

struct ListOrderKeys {
    // The key the journal holds for an item, absent when it holds no record of it.
    using HeldKey = std::function<std::optional<std::int64_t>(const UserCloudIdentity&)>;
    using SameValue = SameValueAt;

    // Room between the keys of items placed at an end of the list. An item placed in a gap takes
    // its middle, so about 32 drags into one gap, always to the same side, fill it; only then are
    // neighbours given new keys.
    static constexpr std::int64_t spacing = std::int64_t{1} << 32;

    // One key per item of each list. A previous item's key is the one held, or its index when no
    // record holds one. A current item that kept its place among the items both lists hold keeps
    // its held key; an added or moved item takes a key between its neighbours' (the middle of the
    // gap, or `spacing` past an end, shifted by a part of the spacing drawn from its identity, so
    // that two machines adding at one end in the same while do not share a key), and only where
    // no integer lies between them are neighbours given new keys as well, as few as make room.
    // Only where a key would leave the 64-bit range is the whole list numbered afresh, `spacing`
    // apart from 0. The keys of the recorded items rise along `current`, ties in the journal's own
    // order, so every machine reads one order.
    static ListOrderKeys between(const std::vector<UserCloudIdentity>& previous,
                                 const std::vector<UserCloudIdentity>& current, const HeldKey& held,
                                 const SameValue& sameValue, const MovedItems& moved);

    std::vector<std::int64_t> previous;
    std::vector<std::int64_t> current;
};

}  // namespace lorvane
