// Item-by-item carrying over of a change onto a newer snapshot: identities through hash maps, one
// pass over each list the change touched.
#include "LorvaneCore/storage/RebaseUserSnapshot.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "LorvaneCore/storage/ListeningSessionOrder.h"
#include "LorvaneCore/storage/UserCloudJournal.h"
#include "LorvaneCore/storage/UserCloudValue.h"

namespace lorvane {

namespace {

using Identities = std::unordered_set<UserCloudIdentity>;

// Whether the place of an item in its list is part of what the journal records of it.
enum class Order { recorded, free };

// The identities whose item the change added, altered or deleted, or moved when the order is recorded.
template <class List>
Identities touched(const List& base, const List& change, Order order) {
    std::unordered_map<UserCloudIdentity, std::size_t> before;
    before.reserve(base.size());
    std::size_t index = 0;
    for (const auto& item : base) before.emplace(cloudIdentity(item), index++);
    Identities result;
    index = 0;
    for (const auto& item : change) {
        UserCloudIdentity identity = cloudIdentity(item);
        const auto found = before.find(identity);
        if (found == before.end()) {
            result.insert(std::move(identity));
        } else {
            if (!(base[found->second] == item) || (order == Order::recorded && found->second != index)) {
                result.insert(identity);
            }
            before.erase(found);
        }
        ++index;
    }
    for (auto& [identity, position] : before) result.insert(identity);
    return result;
}

// Playlists and pins: the items `onto` keeps stay at their places in it, the change's items take
// their places in the change; at one place the kept item comes first.
template <class Item, class List>
std::vector<Item> placed(const List& onto, const List& change, const Identities& changed) {
    struct Placed {
        std::size_t position;
        bool fromChange;
        const Item* item;
    };
    std::vector<Placed> all;
    all.reserve(onto.size() + changed.size());
    std::size_t index = 0;
    for (const Item& item : onto) {
        if (!changed.contains(cloudIdentity(item))) all.push_back({index, false, &item});
        ++index;
    }
    index = 0;
    for (const Item& item : change) {
        if (changed.contains(cloudIdentity(item))) all.push_back({index, true, &item});
        ++index;
    }
    std::stable_sort(all.begin(), all.end(), [](const Placed& a, const Placed& b) {
        return a.position != b.position ? a.position < b.position : (!a.fromChange && b.fromChange);
    });
    std::vector<Item> result;
    result.reserve(all.size());
    for (const Placed& entry : all) result.push_back(*entry.item);
    return result;
}

// The other kinds: a changed item takes the place of `onto`'s copy, a deleted one leaves it, and
// the items new to `onto` follow in the change's order.
template <class Item, class List>
std::vector<Item> replacedInPlace(const List& onto, const List& change, const Identities& changed) {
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
List rebasedList(const List& onto, const List& base, const List& change, Order order) {
    if (base == change) return onto;
    const Identities changed = touched(base, change, order);
    if (changed.empty()) return onto;
    if (order == Order::recorded) return List(placed<Item>(onto, change, changed));
    return List(replacedInPlace<Item>(onto, change, changed));
}

}  // namespace

UserSnapshot rebaseUserSnapshot(const UserSnapshot& onto, const UserSnapshot& base, const UserSnapshot& change) {
    UserSnapshot result = onto;
    if (base.schemaVersion != change.schemaVersion) result.schemaVersion = change.schemaVersion;
    result.preferences = rebasedList<TrackPreference>(onto.preferences, base.preferences, change.preferences, Order::free);
    result.playlists = rebasedList<LocalPlaylist>(onto.playlists, base.playlists, change.playlists, Order::recorded);
    result.pins = rebasedList<PinnedResource>(onto.pins, base.pins, change.pins, Order::recorded);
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
