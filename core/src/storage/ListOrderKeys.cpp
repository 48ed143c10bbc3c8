// Order keys for an ordered list: the items that kept their order keep their keys, the others are
// fitted between them, widening the gap over neighbours only where the integers run out.
#include "LorvaneCore/storage/ListOrderKeys.h"

#include <limits>
#include <unordered_map>

#include "LorvaneCore/foundation/LongestIncreasing.h"

namespace lorvane {

namespace {

using Wide = __int128;

constexpr Wide spacing = ListOrderKeys::spacing;
constexpr Wide lowest = std::numeric_limits<std::int64_t>::min();
constexpr Wide highest = std::numeric_limits<std::int64_t>::max();

std::unordered_map<UserCloudIdentity, std::size_t> indexesOf(const std::vector<UserCloudIdentity>& items) {
    std::unordered_map<UserCloudIdentity, std::size_t> indexes;
    indexes.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) indexes.emplace(items[index], index);
    return indexes;
}

// How a current item comes by its key.
enum class Role {
    anchor,  // kept its place and is recorded: keeps the key held
    kept,    // kept its place, unchanged, never recorded: stays unrecorded, its key is no one's bound
    placed,  // added, moved, or making room: takes a key between the anchors around it
};

// A part of the spacing drawn from an item's identity, the same on every machine and in every
// build (FNV-1a over the identity's sorted-key text): two items placed at one end by two machines
// between syncs take different keys, so a later drag between them finds room.
Wide endShiftOf(const UserCloudIdentity& identity) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : identity.sortKey()) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    return static_cast<Wide>(hash % static_cast<std::uint64_t>(spacing / 2));
}

// Fits the placed items between the anchors, widening a gap over its neighbouring anchors where it
// holds too few integers. False when a key would leave the 64-bit range.
bool fitPlaced(std::vector<Role>& roles, std::vector<std::int64_t>& keys, const std::vector<UserCloudIdentity>& items) {
    std::vector<std::size_t> anchors;
    for (std::size_t index = 0; index < roles.size(); ++index) {
        if (roles[index] == Role::anchor) anchors.push_back(index);
    }
    const std::size_t count = anchors.size();
    // The bounds of the gap before anchor number `right`: the places strictly between the two anchors.
    const auto firstPlace = [&](std::ptrdiff_t left) { return left < 0 ? std::size_t{0} : anchors[static_cast<std::size_t>(left)] + 1; };
    const auto endPlace = [&](std::size_t right) { return right < count ? anchors[right] : roles.size(); };
    const auto placedBetween = [&](std::ptrdiff_t left, std::size_t right) {
        std::size_t placed = 0;
        for (std::size_t index = firstPlace(left); index < endPlace(right); ++index) placed += roles[index] == Role::placed;
        return placed;
    };
    const auto keyOf = [&](std::size_t anchor) { return static_cast<Wide>(keys[anchors[anchor]]); };

    std::size_t gap = 0;
    while (gap <= count) {
        std::ptrdiff_t left = static_cast<std::ptrdiff_t>(gap) - 1;
        std::size_t right = gap;
        std::size_t placed = placedBetween(left, right);
        if (placed == 0) {
            ++gap;
            continue;
        }
        // Too few integers between the two anchors: the nearer neighbours give up their keys, one
        // side and then the other, until the gap holds them all or opens onto an end of the list.
        bool widenRight = true;
        while (left >= 0 && right < count && keyOf(right) - keyOf(static_cast<std::size_t>(left)) - 1 < static_cast<Wide>(placed)) {
            if (widenRight) {
                roles[anchors[right]] = Role::placed;
                ++right;
            } else {
                roles[anchors[static_cast<std::size_t>(left)]] = Role::placed;
                --left;
            }
            placed = placedBetween(left, right);
            widenRight = !widenRight;
        }
        // At an end each item stands `spacing` past the one before, shifted within the first half of
        // its room; in a gap they share it evenly.
        const bool atEnd = left < 0 || right >= count;
        Wide next;
        Wide step = spacing;
        if (left < 0 && right >= count) {
            next = 0;
        } else if (left < 0) {
            next = keyOf(right) - spacing * static_cast<Wide>(placed);
        } else if (right >= count) {
            next = keyOf(static_cast<std::size_t>(left)) + spacing;
        } else {
            step = (keyOf(right) - keyOf(static_cast<std::size_t>(left))) / static_cast<Wide>(placed + 1);
            next = keyOf(static_cast<std::size_t>(left)) + step;
        }
        for (std::size_t index = firstPlace(left); index < endPlace(right); ++index) {
            if (roles[index] != Role::placed) continue;
            const Wide key = atEnd ? next + endShiftOf(items[index]) : next;
            if (key < lowest || key > highest) return false;
            keys[index] = static_cast<std::int64_t>(key);
            next += step;
        }
        gap = right + 1;
    }
    return true;
}

}  // namespace

std::vector<bool> keptInOrder(const std::vector<UserCloudIdentity>& previous,
                              const std::vector<UserCloudIdentity>& current, const SameValueAt& sameValue,
                              const MovedItems& moved) {
    const auto previousIndexes = indexesOf(previous);
    std::vector<std::size_t> formerPlaces(current.size(), 0);
    std::vector<bool> touched(current.size(), false);
    std::vector<bool> kept(current.size(), false);
    for (std::size_t index = 0; index < current.size(); ++index) {
        const auto found = previousIndexes.find(current[index]);
        if (found == previousIndexes.end()) continue;
        formerPlaces[index] = found->second;
        touched[index] = moved.contains(current[index]) || !sameValue(found->second, index);
        kept[index] = !touched[index];
    }

    // A touched item stays in order where its former place lies between those of the kept items
    // around it.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> nextKept(current.size() + 1, none);
    for (std::size_t index = current.size(); index-- > 0;) {
        nextKept[index] = kept[index] ? formerPlaces[index] : nextKept[index + 1];
    }
    std::size_t lastKept = none;
    for (std::size_t index = 0; index < current.size(); ++index) {
        if (touched[index]) {
            const bool afterLast = lastKept == none || formerPlaces[index] > lastKept;
            const bool beforeNext = nextKept[index + 1] == none || formerPlaces[index] < nextKept[index + 1];
            kept[index] = afterLast && beforeNext;
        }
        if (kept[index]) lastKept = formerPlaces[index];
    }
    return kept;
}

ListOrderKeys ListOrderKeys::between(const std::vector<UserCloudIdentity>& previous,
                                     const std::vector<UserCloudIdentity>& current, const HeldKey& held,
                                     const SameValue& sameValue, const MovedItems& moved) {
    ListOrderKeys keys;
    keys.previous.reserve(previous.size());
    for (std::size_t index = 0; index < previous.size(); ++index) {
        keys.previous.push_back(held(previous[index]).value_or(static_cast<std::int64_t>(index)));
    }

    const auto previousIndexes = indexesOf(previous);
    const std::vector<bool> kept = keptInOrder(previous, current, sameValue, moved);
    std::vector<Role> roles(current.size(), Role::placed);
    keys.current.assign(current.size(), 0);
    // Of the items that kept their order, the recorded ones whose held keys rise along the list
    // keep them. Held keys that do not rise (a journal whose order is not this list's) are given
    // anew, as few as the longest rising run leaves.
    std::vector<std::size_t> recorded;
    for (std::size_t index = 0; index < current.size(); ++index) {
        if (!kept[index]) continue;
        const std::size_t formerIndex = previousIndexes.at(current[index]);
        if (const auto key = held(current[index])) {
            keys.current[index] = *key;
            recorded.push_back(index);
        } else if (sameValue(formerIndex, index)) {
            roles[index] = Role::kept;
            keys.current[index] = keys.previous[formerIndex];
        }
    }
    const std::vector<bool> rising = longestIncreasing(recorded, [&](std::size_t a, std::size_t b) {
        if (keys.current[a] != keys.current[b]) return keys.current[a] < keys.current[b];
        // Equal keys read in the journal's order.
        return current[a].sortKey() < current[b].sortKey();
    });
    for (std::size_t at = 0; at < recorded.size(); ++at) {
        if (rising[at]) roles[recorded[at]] = Role::anchor;
    }

    if (!fitPlaced(roles, keys.current, current)) {
        // Keys at the end of the range: the whole list is numbered afresh from 0, with the room
        // new items get between them, so that later drags fit between their neighbours again.
        for (std::size_t index = 0; index < current.size(); ++index) {
            keys.current[index] = static_cast<std::int64_t>(index) * ListOrderKeys::spacing;
        }
    }
    return keys;
}

}  // namespace lorvane
