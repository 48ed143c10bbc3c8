// Capture: the difference between two snapshots becomes records under one new revision.
//
// Each snapshot is indexed as the replica derived from it would hold it (identity, position and
// item), with the same checks and errors as that derivation, but without copying any item: only
// the records that changed are made.
#include <algorithm>
#include <string_view>
#include <tuple>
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

template <class List>
void indexItems(SnapshotIndex& index, const List& items, bool positioned) {
    using Item = typename List::value_type;
    for (std::size_t position = 0; position < items.size(); ++position) {
        const Item& item = items[position];
        if constexpr (std::is_same_v<Item, DiscoveryChoice>) {
            if (!item.isValid()) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
        }
        const Entry entry{positioned ? static_cast<std::int64_t>(position) : 0, &item};
        if (!index.emplace(cloudIdentity(item), entry).second) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
    }
}

// Fails as indexing would when two items of a list share an identity, without building one.
template <class List, class Key>
void checkDistinct(const List& items, Key key) {
    using Item = typename List::value_type;
    std::vector<decltype(key(items.front()))> keys;
    keys.reserve(items.size());
    for (const Item& item : items) keys.push_back(key(item));
    std::sort(keys.begin(), keys.end());
    if (std::adjacent_find(keys.begin(), keys.end()) != keys.end()) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
}

// The two long lists, preferences and history, when they are the same in both snapshots: they
// cannot hold a change, and a like must not hash every item of them on each save.
struct Unchanged {
    bool preferences;
    bool history;
};

// The snapshot's synchronised items by identity, checked in the order of the derived replica.
// Unchanged lists are left out; with `checkUnchanged` they are still checked for repeated
// identities (their only possible failure) at the same point.
SnapshotIndex indexSnapshot(const UserSnapshot& snapshot, Unchanged unchanged, bool checkUnchanged) {
    if (snapshot.schemaVersion != UserSnapshot::currentSchemaVersion) throw UserCloudError(UserCloudError::Case::unsupportedSchema, snapshot.schemaVersion);
    const bool samePreferences = unchanged.preferences;
    const bool sameHistory = unchanged.history;
    SnapshotIndex index;
    index.reserve((samePreferences ? 0 : snapshot.preferences.size()) + snapshot.playlists.size() + snapshot.pins.size() +
                  (sameHistory ? 0 : snapshot.history.size()) + snapshot.discoveryChoices.size());
    if (samePreferences) {
        if (checkUnchanged) checkDistinct(snapshot.preferences, [](const TrackPreference& preference) {
            const ResourceID& id = preference.track.id;
            return std::tuple(id.kind, id.origin, std::string_view(id.rawValue));
        });
    } else {
        indexItems(index, snapshot.preferences, false);
    }
    indexItems(index, snapshot.playlists.items(), true);
    indexItems(index, snapshot.pins.items(), true);
    if (sameHistory) {
        if (checkUnchanged) checkDistinct(snapshot.history.items(), [](const ListeningSession& session) { return session.id; });
    } else {
        indexItems(index, snapshot.history.items(), false);
    }
    indexItems(index, snapshot.discoveryChoices.items(), false);
    return index;
}

}  // namespace

void UserCloudJournal::capture(const UserSnapshot& previous, const UserSnapshot& current) {
    // An unchanged list checked with `previous` is the very same list in `current`.
    const Unchanged unchanged{previous.preferences == current.preferences, previous.history == current.history};
    const SnapshotIndex before = indexSnapshot(previous, unchanged, true);
    const SnapshotIndex after = indexSnapshot(current, unchanged, false);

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
    std::vector<UserCloudRecord> changes;
    changes.reserve(added.size() + deleted.size());
    for (const auto& [identity, entry] : added) {
        changes.push_back(UserCloudRecord::checked(*identity, revision, entry->position, entry->value()));
    }
    for (const auto& [identity, entry] : deleted) {
        changes.push_back(UserCloudRecord::checked(*identity, revision, entry->position, std::nullopt));
    }
    replica = replica.withChanges(std::move(changes));
}

}  // namespace lorvane
