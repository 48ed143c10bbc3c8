// One pass over the records plus one sort per list; identity tests through one hash set.
#include "LorvaneCore/storage/RebuildUserSnapshot.h"

#include <algorithm>
#include <unordered_set>

#include "LorvaneCore/storage/ListeningSessionOrder.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {

namespace {

template <class Item>
void removeRecorded(std::vector<Item>& items, const std::unordered_set<UserCloudIdentity>& recorded) {
    std::erase_if(items, [&](const Item& item) { return recorded.contains(cloudIdentity(item)); });
}

// Appends each item the replica holds to the list of its kind.
struct AppendToList {
    UserSnapshot& snapshot;
    void operator()(const TrackPreference& item) const { snapshot.preferences.push_back(item); }
    void operator()(const LocalPlaylist& item) const { snapshot.playlists.push_back(item); }
    void operator()(const PinnedResource& item) const { snapshot.pins.push_back(item); }
    void operator()(const ListeningSession& item) const { snapshot.history.push_back(item); }
    void operator()(const DiscoveryChoice& item) const { snapshot.discoveryChoices.push_back(item); }
};

}  // namespace

UserSnapshot rebuildUserSnapshot(const UserSnapshot& local, const UserCloudReplica& replica) {
    UserSnapshot result = local;

    std::unordered_set<UserCloudIdentity> recorded;
    recorded.reserve(replica.records().size());
    for (const auto& record : replica.records()) recorded.insert(record.identity);
    std::vector<TrackPreference> preferences = result.preferences.toVector();
    removeRecorded(preferences, recorded);
    result.preferences = std::move(preferences);
    removeRecorded(result.playlists.edit(), recorded);
    removeRecorded(result.pins.edit(), recorded);
    removeRecorded(result.history.edit(), recorded);
    removeRecorded(result.discoveryChoices.edit(), recorded);

    // After the local items that stay come the replica's, in replica order; the position order
    // then moves the local ones, which have no record, to the end.
    for (const auto& record : replica.records()) {
        if (record.value) record.value->visit(AppendToList{result});
    }
    result.preferences = orderedByRecordPosition(result.preferences.toVector(), replica.records());
    result.playlists = orderedByRecordPosition(std::move(result.playlists.edit()), replica.records());
    result.pins = orderedByRecordPosition(std::move(result.pins.edit()), replica.records());

    std::vector<DiscoveryChoice>& choices = result.discoveryChoices.edit();
    std::stable_sort(choices.begin(), choices.end(),
                     [](const DiscoveryChoice& a, const DiscoveryChoice& b) { return a.value.keyPrecedes(b.value); });
    std::vector<ListeningSession>& history = result.history.edit();
    std::stable_sort(history.begin(), history.end(), newestFirst);
    if (history.size() > UserCloudJournal::historyLimit) {
        history.erase(history.begin() + UserCloudJournal::historyLimit, history.end());
    }
    return result;
}

}  // namespace lorvane
