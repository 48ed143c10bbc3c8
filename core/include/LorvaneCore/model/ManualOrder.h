// Reordering of identifiable items by the user: one item or a block moved before a target (or
// to the end), and new items inserted at a drop point. A request that cannot be carried out
// answers nothing and the caller keeps its list; identity is only ever tested by `id`.
#pragma once

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/model/IdentityOf.h"

namespace lorvane::ManualOrder {

namespace detail {

template <class Items, class Id>
auto firstIndexOf(Items& items, const Id& id) {
    return std::find_if(items.begin(), items.end(), [&](const auto& item) { return identityOf(item) == id; });
}

}  // namespace detail

// Moves the item `id` directly before `targetID`, or to the end without a target. The answer may
// equal the input (moving an item before the one that already follows it).
template <Identifiable T>
std::optional<std::vector<T>> move(const IdentityType<T>& id, const std::optional<IdentityType<T>>& targetID,
                                   const std::vector<T>& items) {
    if (targetID && *targetID == id) return std::nullopt;
    const auto found = detail::firstIndexOf(items, id);
    if (found == items.end()) return std::nullopt;
    if (targetID && detail::firstIndexOf(items, *targetID) == items.end()) return std::nullopt;

    std::vector<T> result = items;
    T moved = std::move(result[static_cast<std::size_t>(found - items.begin())]);
    result.erase(result.begin() + (found - items.begin()));
    const auto destination = targetID ? detail::firstIndexOf(result, *targetID) : result.end();
    result.insert(destination, std::move(moved));
    return result;
}

// Inserts `newItems`, in their order, before `targetID` or at the end. No duplicate test: the
// caller supplies items with fresh identifiers.
template <Identifiable T>
std::optional<std::vector<T>> insert(const std::vector<T>& newItems, const std::optional<IdentityType<T>>& targetID,
                                     const std::vector<T>& items) {
    std::vector<T> result = items;
    auto destination = result.end();
    if (targetID) {
        destination = detail::firstIndexOf(result, *targetID);
        if (destination == result.end()) return std::nullopt;
    }
    result.insert(destination, newItems.begin(), newItems.end());
    return result;
}

// Moves the items named by `ids` as one block, in their list order, before `targetID` or to the
// end. Dropping a block onto one of its own members succeeds and changes nothing.
template <Identifiable T>
std::optional<std::vector<T>> moveGroup(const std::vector<IdentityType<T>>& ids,
                                        const std::optional<IdentityType<T>>& targetID, const std::vector<T>& items) {
    if (ids.empty()) return std::nullopt;
    const std::unordered_set<IdentityType<T>> moving(ids.begin(), ids.end());
    if (moving.size() < ids.size()) return std::nullopt;

    std::unordered_set<IdentityType<T>> present;
    for (const T& item : items) present.insert(identityOf(item));
    for (const auto& id : ids) {
        if (!present.contains(id)) return std::nullopt;
    }
    if (targetID && moving.contains(*targetID)) return items;

    std::vector<T> moved;
    std::vector<T> rest;
    for (const T& item : items) (moving.contains(identityOf(item)) ? moved : rest).push_back(item);
    return insert(moved, targetID, rest);
}

}  // namespace lorvane::ManualOrder
