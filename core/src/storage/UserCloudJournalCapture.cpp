// Capture: the difference between two snapshots becomes records under one new revision.
//
// Each snapshot is indexed as the replica derived from it would hold it (identity, position and
// item), with the same checks and errors as that derivation, but without copying any item: only
// the records that changed are made. Of the two long lists, preferences and history, only the
// stretch where the snapshots differ is indexed: a like looks at one chunk, not at every item.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "LorvaneCore/foundation/ChangedStretch.h"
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

// Items [start, end) of a list.
struct Stretch {
    std::size_t start = 0;
    std::size_t end = 0;

    std::size_t size() const { return end - start; }
};

template <class List>
void indexItems(SnapshotIndex& index, const List& items, bool positioned, Stretch stretch) {
    using Item = typename List::value_type;
    for (std::size_t position = stretch.start; position < stretch.end; ++position) {
        const Item& item = items[position];
        if constexpr (std::is_same_v<Item, DiscoveryChoice>) {
            if (!item.isValid()) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
        }
        const Entry entry{positioned ? static_cast<std::int64_t>(position) : 0, &item};
        if (!index.emplace(cloudIdentity(item), entry).second) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
    }
}

template <class List>
void indexItems(SnapshotIndex& index, const List& items, bool positioned) {
    indexItems(index, items, positioned, Stretch{0, items.size()});
}

// Fails as indexing the whole list would when two of its items share an identity, without
// building an index: only hashes are sorted, and keys compared where hashes meet.
template <class List, class Key>
void checkDistinct(const List& items, Key key) {
    using KeyType = std::remove_cvref_t<decltype(key(items[0]))>;
    std::vector<std::pair<std::size_t, std::size_t>> hashes;  // hash and index
    hashes.reserve(items.size());
    for (std::size_t index = 0; index < items.size(); ++index) hashes.emplace_back(std::hash<KeyType>{}(key(items[index])), index);
    std::sort(hashes.begin(), hashes.end());
    for (std::size_t at = 1; at < hashes.size(); ++at) {
        for (std::size_t other = at; other > 0 && hashes[other - 1].first == hashes[at].first; --other) {
            if (key(items[hashes[other - 1].second]) == key(items[hashes[at].second])) {
                throw UserCloudError(UserCloudError::Case::duplicateIdentity);
            }
        }
    }
}

// What tells two preferences or two sessions apart: the track's identifier, the session's.
const ResourceID& preferenceKey(const TrackPreference& preference) { return preference.track.id; }
const UUID& sessionKey(const ListeningSession& session) { return session.id; }

// Where one of the long lists differs between the snapshots: nothing when it does not, else the
// stretch of each between their longest common start and longest common end. Every item outside
// the stretches is the same item at the same place in both, so it cannot hold a change.
struct Difference {
    Stretch previous;
    Stretch current;
};

template <class List>
std::optional<Difference> differenceOf(const List& previous, const List& current) {
    if (previous.sharesItemsWith(current)) return std::nullopt;
    const std::optional<ChangedStretch> stretch = ChangedStretch::between(previous, current, std::equal_to<>());
    if (!stretch) return std::nullopt;
    return Difference{{stretch->start, stretch->previousEnd}, {stretch->start, stretch->currentEnd}};
}

// How the two long lists differ: absent for a list that is the same in both snapshots.
struct Differences {
    std::optional<Difference> preferences;
    std::optional<Difference> history;
};

// The snapshot's synchronised items by identity, checked in the order of the derived replica.
// Of the long lists only their stretch in `differences` is indexed (`isPrevious` picks the side),
// but each is still checked whole for repeated identities, their only possible failure; an
// unchanged one only with `checkUnchanged`, being the very list the other side holds.
SnapshotIndex indexSnapshot(const UserSnapshot& snapshot, const Differences& differences, bool isPrevious,
                            bool checkUnchanged) {
    if (snapshot.schemaVersion != UserSnapshot::currentSchemaVersion) throw UserCloudError(UserCloudError::Case::unsupportedSchema, snapshot.schemaVersion);
    const auto stretchOf = [&](const std::optional<Difference>& difference) {
        return isPrevious ? difference->previous : difference->current;
    };
    SnapshotIndex index;
    index.reserve((differences.preferences ? stretchOf(differences.preferences).size() : 0) + snapshot.playlists.size() +
                  snapshot.pins.size() + (differences.history ? stretchOf(differences.history).size() : 0) +
                  snapshot.discoveryChoices.size());
    if (differences.preferences || checkUnchanged) checkDistinct(snapshot.preferences, preferenceKey);
    if (differences.preferences) indexItems(index, snapshot.preferences, false, stretchOf(differences.preferences));
    indexItems(index, snapshot.playlists.items(), true);
    indexItems(index, snapshot.pins.items(), true);
    if (differences.history || checkUnchanged) checkDistinct(snapshot.history.items(), sessionKey);
    if (differences.history) indexItems(index, snapshot.history.items(), false, stretchOf(differences.history));
    indexItems(index, snapshot.discoveryChoices.items(), false);
    return index;
}

}  // namespace

std::vector<UserCloudReplica::Placement> UserCloudJournal::capture(const UserSnapshot& previous, const UserSnapshot& current) {
    const Differences differences{differenceOf(previous.preferences, current.preferences),
                                  differenceOf(previous.history, current.history)};
    const SnapshotIndex before = indexSnapshot(previous, differences, true, true);
    const SnapshotIndex after = indexSnapshot(current, differences, false, false);

    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> added;
    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> deleted;
    for (const auto& [identity, entry] : after) {
        const auto found = before.find(identity);
        if (found == before.end() || !found->second.sameAs(entry)) added.emplace_back(&identity, &entry);
    }
    for (const auto& [identity, entry] : before) {
        if (!after.contains(identity)) deleted.emplace_back(&identity, &entry);
    }
    if (added.empty() && deleted.empty()) return {};

    const UserCloudRevision revision = nextRevision();
    std::vector<UserCloudRecord> changes;
    changes.reserve(added.size() + deleted.size());
    for (const auto& [identity, entry] : added) {
        changes.push_back(UserCloudRecord::checked(*identity, revision, entry->position, entry->value()));
    }
    for (const auto& [identity, entry] : deleted) {
        changes.push_back(UserCloudRecord::checked(*identity, revision, entry->position, std::nullopt));
    }
    return replica.applyChanges(std::move(changes));
}

}  // namespace lorvane
