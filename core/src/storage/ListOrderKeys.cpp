// Order keys for an ordered list: the items that kept their order keep their keys, the others are
// fitted between them, widening the gap over neighbours only where the integers run out.
#include "LorvaneCore/storage/ListOrderKeys.h"

#include <limits>
#include <unordered_map>

#include "LorvaneCore/foundation/LongestIncreasing.h"

namespace lorvane {

namespace {

using Wide = __int128;

// Between keys given at an end of the list, so that later items fit between without moving any.
constexpr Wide spacing = 1024;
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

// Fits the placed items between the anchors, widening a gap over its neighbouring anchors where it
// holds too few integers. False when a key would leave the 64-bit range.
bool fitPlaced(std::vector<Role>& roles, std::vector<std::int64_t>& keys) {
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
        Wide next;
        Wide step = spacing;
        if (left < 0 && right >= count) {
            next = 0;
        } else if (left < 0) {
            next = keyOf(right) - spacing * static_cast<Wide>(placed);
        } else if (right >= count) {
            next = keyOf(static_cast<std::size_t>(left)) + spacing;
        } else {
            // Spread over the gap, so that a later item fits without moving these.
            step = (keyOf(right) - keyOf(static_cast<std::size_t>(left))) / static_cast<Wide>(placed + 1);
            next = keyOf(static_cast<std::size_t>(left)) + step;
        }
        for (std::size_t index = firstPlace(left); index < endPlace(right); ++index) {
            if (roles[index] != Role::placed) continue;
            if (next < lowest || next > highest) return false;
            keys[index] = static_cast<std::int64_t>(next);
            next += step;
        }
        gap = right + 1;
    }
    return true;
}

}  // namespace

std::vector<bool> keptInOrder(const std::vector<UserCloudIdentity>& previous,
                              const std::vector<UserCloudIdentity>& current, const SameValueAt& sameValue) {
    const auto previousIndexes = indexesOf(previous);
    std::vector<std::size_t> formerPlaces(current.size(), 0);
    std::vector<bool> shared(current.size(), false);
    std::vector<bool> unchanged(current.size(), false);
    std::vector<std::size_t> steady;  // places in `current` of the shared items with their value
    for (std::size_t index = 0; index < current.size(); ++index) {
        const auto found = previousIndexes.find(current[index]);
        if (found == previousIndexes.end()) continue;
        shared[index] = true;
        formerPlaces[index] = found->second;
        unchanged[index] = sameValue(found->second, index);
        if (unchanged[index]) steady.push_back(index);
    }
    std::vector<std::size_t> steadyPlaces;
    steadyPlaces.reserve(steady.size());
    for (std::size_t index : steady) steadyPlaces.push_back(formerPlaces[index]);
    const std::vector<bool> inRun = longestIncreasing(steadyPlaces, std::less<>());
    std::vector<bool> kept(current.size(), false);
    for (std::size_t at = 0; at < steady.size(); ++at) kept[steady[at]] = inRun[at];

    // A changed item stays in order where its former place lies between those of the kept items
    // around it.
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> nextKept(current.size() + 1, none);
    for (std::size_t index = current.size(); index-- > 0;) {
        nextKept[index] = kept[index] ? formerPlaces[index] : nextKept[index + 1];
    }
    std::size_t lastKept = none;
    for (std::size_t index = 0; index < current.size(); ++index) {
        if (shared[index] && !unchanged[index]) {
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
                                     const SameValue& sameValue) {
    ListOrderKeys keys;
    keys.previous.reserve(previous.size());
    for (std::size_t index = 0; index < previous.size(); ++index) {
        keys.previous.push_back(held(previous[index]).value_or(static_cast<std::int64_t>(index)));
    }

    const auto previousIndexes = indexesOf(previous);
    const std::vector<bool> kept = keptInOrder(previous, current, sameValue);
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

    if (!fitPlaced(roles, keys.current)) {
        // Keys at the end of the range: the whole list is numbered afresh from 0.
        for (std::size_t index = 0; index < current.size(); ++index) keys.current[index] = static_cast<std::int64_t>(index);
    }
    return keys;
}

}  // namespace lorvane
