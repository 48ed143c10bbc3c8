// Item-by-item carrying over of a change onto a newer snapshot: identities through hash maps, one
// pass over each list the change touched.
#include "LorvaneCore/storage/RebaseUserSnapshot.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "LorvaneCore/storage/ListOrderKeys.h"
#include "LorvaneCore/storage/ListeningSessionOrder.h"
#include "LorvaneCore/storage/UserCloudJournal.h"
#include "LorvaneCore/storage/UserCloudValue.h"

namespace lorvane {

namespace {

using Identities = std::unordered_set<UserCloudIdentity>;

// Whether the place of an item in its list is part of what the journal records of it.
enum class Order { recorded, free };

// What a change did to a list, item by item.
struct Touched {
    // Added, altered, deleted, or moved.
    Identities changed;
    // Of those, the ones that need a place: added, or moved among the items both lists hold. An
    // item that only shifted because another came or went is not among them, nor in `changed`.
    Identities moved;
    // Of the moved ones, those whose value the change left alone.
    Identities movedOnly;
    // The identities of the change's items, in its order.
    std::vector<UserCloudIdentity> changeIdentities;
};

template <class List>
Touched touched(const List& base, const List& change, Order order, const MovedItems& moved) {
    const std::vector<UserCloudIdentity> baseIdentities = cloudIdentities(base);
    std::vector<UserCloudIdentity> changeIdentities = cloudIdentities(change);
    std::unordered_map<UserCloudIdentity, std::size_t> before;
    before.reserve(base.size());
    for (std::size_t index = 0; index < base.size(); ++index) before.emplace(baseIdentities[index], index);
    std::vector<bool> kept;
    if (order == Order::recorded) {
        kept = keptInOrder(baseIdentities, changeIdentities,
                           [&](std::size_t baseIndex, std::size_t changeIndex) { return base[baseIndex] == change[changeIndex]; },
                           moved);
    }
    Touched result;
    for (std::size_t index = 0; index < change.size(); ++index) {
        const UserCloudIdentity& identity = changeIdentities[index];
        const auto found = before.find(identity);
        if (found == before.end()) {
            result.changed.insert(identity);
            result.moved.insert(identity);
            continue;
        }
        if (order == Order::recorded && !kept[index]) {
            result.changed.insert(identity);
            result.moved.insert(identity);
            if (base[found->second] == change[index]) result.movedOnly.insert(identity);
        } else if (!(base[found->second] == change[index])) {
            result.changed.insert(identity);
        }
        before.erase(found);
    }
    for (auto& [identity, position] : before) result.changed.insert(identity);
    result.changeIdentities = std::move(changeIdentities);
    return result;
}

// Playlists and pins: `onto`'s items keep their order, an altered one its place, a deleted one
// leaves. An item the change added or moved goes where the change put it among the items that
// stay: before the item that follows it there, at the front when none stays before it, at the end
// when none stays after it; so a pin made at the end lands after the other machine's new pins,
// not between them, and no item of theirs has to make room. An item the change only moved keeps
// `onto`'s value, which may be newer than the change's, and stays gone where `onto` lost it.
template <class Item, class List>
std::vector<Item> placed(const List& onto, const List& change, const Touched& touched) {
    std::unordered_map<UserCloudIdentity, const Item*> held;
    for (const Item& item : onto) {
        UserCloudIdentity identity = cloudIdentity(item);
        if (touched.movedOnly.contains(identity)) held.emplace(std::move(identity), &item);
    }
    std::unordered_map<UserCloudIdentity, const Item*> changes;
    for (const Item& item : change) {
        UserCloudIdentity identity = cloudIdentity(item);
        if (!touched.changed.contains(identity)) continue;
        if (touched.movedOnly.contains(identity)) {
            const auto found = held.find(identity);
            if (found != held.end()) changes.emplace(std::move(identity), found->second);
        } else {
            changes.emplace(std::move(identity), &item);
        }
    }
    std::vector<const Item*> result;
    result.reserve(onto.size() + changes.size());
    Identities staying;
    for (const Item& item : onto) {
        UserCloudIdentity identity = cloudIdentity(item);
        if (!touched.changed.contains(identity)) {
            result.push_back(&item);
            staying.insert(std::move(identity));
        } else if (const auto found = changes.find(identity); found != changes.end() && !touched.moved.contains(identity)) {
            result.push_back(found->second);
            staying.insert(std::move(identity));
        }
    }
    const std::vector<UserCloudIdentity>& changeIdentities = touched.changeIdentities;
    std::size_t front = 0;
    bool staysBefore = false;
    for (std::size_t index = 0; index < change.size(); ++index) {
        const UserCloudIdentity& identity = changeIdentities[index];
        if (staying.contains(identity)) {
            staysBefore = true;
            continue;
        }
        const auto found = changes.find(identity);
        if (found == changes.end()) continue;
        const Item* item = found->second;
        if (!staysBefore) {
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(front++), item);
            continue;
        }
        const auto next = std::find_if(changeIdentities.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                       changeIdentities.end(),
                                       [&](const UserCloudIdentity& later) { return staying.contains(later); });
        if (next == changeIdentities.end()) {
            result.push_back(item);
            continue;
        }
        const auto at = std::find_if(result.begin(), result.end(), [&](const Item* held) { return cloudIdentity(*held) == *next; });
        result.insert(at, item);
    }
    std::vector<Item> items;
    items.reserve(result.size());
    for (const Item* item : result) items.push_back(*item);
    return items;
}

// The other kinds: a changed item takes the place of `onto`'s copy, a deleted one leaves it, and
// the items new to `onto` follow in the change's order.
template <class Item, class List>
std::vector<Item> replacedInPlace(const List& onto, const List& change, const Touched& touched) {
    const Identities& changed = touched.changed;
    std::unordered_map<UserCloudIdentity, const Item*> changes;
    for (const Item& item : change) {
        UserCloudIdentity identity = cloudIdentity(item);
        if (changed.contains(identity)) changes.emplace(std::move(identity), &item);
    }
    std::vector<Item> result;
    result.reserve(onto.size() + changes.size());
    for (const Item& item : onto) {
        const UserCloudIdentity identity = cloudIdentity(item);
        if (!changed.contains(identity)) {
            result.push_back(item);
        } else if (const auto found = changes.find(identity); found != changes.end()) {
            result.push_back(*found->second);
            changes.erase(found);
        }
    }
    for (const Item& item : change) {
        if (changes.contains(cloudIdentity(item))) result.push_back(item);
    }
    return result;
}

template <class Item, class List>
List rebasedList(const List& onto, const List& base, const List& change, Order order, const MovedItems& moved = {}) {
    if (base == change) return onto;
    const Touched changed = touched(base, change, order, moved);
    if (changed.changed.empty()) return onto;
    if (order == Order::recorded) return List(placed<Item>(onto, change, changed));
    return List(replacedInPlace<Item>(onto, change, changed));
}

}  // namespace

UserSnapshot rebaseUserSnapshot(const UserSnapshot& onto, const UserSnapshot& base, const UserSnapshot& change,
                               const MovedItems& moved) {
    UserSnapshot result = onto;
    if (base.schemaVersion != change.schemaVersion) result.schemaVersion = change.schemaVersion;
    result.preferences = rebasedList<TrackPreference>(onto.preferences, base.preferences, change.preferences, Order::free);
    result.playlists = rebasedList<LocalPlaylist>(onto.playlists, base.playlists, change.playlists, Order::recorded, moved);
    result.pins = rebasedList<PinnedResource>(onto.pins, base.pins, change.pins, Order::recorded, moved);
    result.discoveryChoices =
        rebasedList<DiscoveryChoice>(onto.discoveryChoices, base.discoveryChoices, change.discoveryChoices, Order::free);
    if (!(base.history == change.history)) {
        result.history = rebasedList<ListeningSession>(onto.history, base.history, change.history, Order::free);
        // Kept newest first and within the limit, as the merge keeps it.
        std::vector<ListeningSession>& history = result.history.edit();
        std::stable_sort(history.begin(), history.end(), newestFirst);
        if (history.size() > UserCloudJournal::historyLimit) {
            history.erase(history.begin() + UserCloudJournal::historyLimit, history.end());
        }
    }
    if (!(base.library == change.library)) result.library = change.library;
    if (!(base.libraryResources == change.libraryResources)) result.libraryResources = change.libraryResources;
    if (base.librarySyncedAt != change.librarySyncedAt) result.librarySyncedAt = change.librarySyncedAt;
    return result;
}

}  // namespace lorvane
