// Capture: the difference between two snapshots becomes records under one new revision.
//
// Each snapshot is indexed as the replica derived from it would hold it (identity, position and
// item), with the same checks and errors as that derivation, but without copying any item: only
// the records that changed are made.
#include <unordered_map>
#include <variant>
#include <vector>

#include "LorvaneCore/storage/UserCloudError.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {

namespace {

using ItemRef = std::variant<const TrackPreference*, const LocalPlaylist*, const PinnedResource*,
                             const ListeningSession*, const DiscoveryChoice*>;

struct Entry {
    std::int64_t position;
    ItemRef item;

    bool sameAs(const Entry& other) const {
        return position == other.position && item.index() == other.item.index() &&
               std::visit(
                   [&](const auto* mine) {
                       const auto* theirs = std::get<std::decay_t<decltype(mine)>>(other.item);
                       return *mine == *theirs;
                   },
                   item);
    }

    UserCloudValue value() const {
        return std::visit([](const auto* item) { return UserCloudValue(*item); }, item);
    }
};

using SnapshotIndex = std::unordered_map<UserCloudIdentity, Entry>;

template <class Item>
void indexItems(SnapshotIndex& index, const std::vector<Item>& items, bool positioned) {
    for (std::size_t position = 0; position < items.size(); ++position) {
        const Item& item = items[position];
        if constexpr (std::is_same_v<Item, DiscoveryChoice>) {
            if (!item.isValid()) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
        }
        const Entry entry{positioned ? static_cast<std::int64_t>(position) : 0, &item};
        if (!index.emplace(cloudIdentity(item), entry).second) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
    }
}

// The snapshot's synchronised items by identity, checked in the order of the derived replica.
SnapshotIndex indexSnapshot(const UserSnapshot& snapshot) {
    if (snapshot.schemaVersion != 1) throw UserCloudError(UserCloudError::Case::unsupportedSchema, snapshot.schemaVersion);
    SnapshotIndex index;
    index.reserve(snapshot.preferences.size() + snapshot.playlists.size() + snapshot.pins.size() +
                  snapshot.history.size() + snapshot.discoveryChoices.size());
    indexItems(index, snapshot.preferences, false);
    indexItems(index, snapshot.playlists, true);
    indexItems(index, snapshot.pins, true);
    indexItems(index, snapshot.history, false);
    indexItems(index, snapshot.discoveryChoices, false);
    return index;
}

}  // namespace

void UserCloudJournal::capture(const UserSnapshot& previous, const UserSnapshot& current) {
    const SnapshotIndex before = indexSnapshot(previous);
    const SnapshotIndex after = indexSnapshot(current);

    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> added;
    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> deleted;
    for (const auto& [identity, entry] : after) {
        const auto found = before.find(identity);
        if (found == before.end() || !found->second.sameAs(entry)) added.emplace_back(&identity, &entry);
    }
    for (const auto& [identity, entry] : before) {
        if (!after.contains(identity)) deleted.emplace_back(&identity, &entry);
    }
    if (added.empty() && deleted.empty()) return;

    const UserCloudRevision revision = nextRevision();
    std::vector<UserCloudRecord> records = replica.records();
    std::unordered_map<UserCloudIdentity, std::size_t> indexes;
    indexes.reserve(records.size() + added.size() + deleted.size());
    for (std::size_t index = 0; index < records.size(); ++index) indexes.emplace(records[index].identity, index);
    const auto store = [&](UserCloudRecord record) {
        const auto [found, isNew] = indexes.emplace(record.identity, records.size());
        if (isNew) {
            records.push_back(std::move(record));
        } else {
            records[found->second] = std::move(record);
        }
    };
    for (const auto& [identity, entry] : added) {
        store(UserCloudRecord::checked(*identity, revision, entry->position, entry->value()));
    }
    for (const auto& [identity, entry] : deleted) {
        store(UserCloudRecord::checked(*identity, revision, entry->position, std::nullopt));
    }
    replica = UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(records));
}

}  // namespace lorvane
