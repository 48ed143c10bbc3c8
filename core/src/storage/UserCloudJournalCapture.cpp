// Capture: the difference between two snapshots becomes records, each change of a value under one
// new revision, each new place alone just above the record it was made on.
//
// Playlists and pins stand in the records by order keys: an item that only shifted because another
// was added or removed keeps its key and gets no record, so a capture never writes again what
// another machine may be changing meanwhile.
//
// Each snapshot is indexed as the replica derived from it would hold it (identity, position and
// item), with the same checks and errors as that derivation, but without copying any item: only
// the records that changed are made. Of the two long lists, preferences and history, only the
// stretch where the snapshots differ is indexed, and checked for repeated identities against the
// keys kept of the rest: a like looks at one chunk, not at every item.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "LorvaneCore/foundation/ChangedStretch.h"
#include "LorvaneCore/storage/ListOrderKeys.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {

namespace {

using ItemRef = std::variant<const TrackPreference*, const LocalPlaylist*, const PinnedResource*,
                             const ListeningSession*, const DiscoveryChoice*>;

struct Entry {
    std::int64_t position;
    ItemRef item;

    bool sameAs(const Entry& other) const { return position == other.position && sameValueAs(other); }

    bool sameValueAs(const Entry& other) const {
        return item.index() == other.item.index() &&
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

// `keys`: the position of each item, for the ordered kinds; the others stand at 0.
template <class List>
void indexItems(SnapshotIndex& index, const List& items, const std::vector<std::int64_t>* keys, Stretch stretch) {
    using Item = typename List::value_type;
    for (std::size_t position = stretch.start; position < stretch.end; ++position) {
        const Item& item = items[position];
        if constexpr (std::is_same_v<Item, DiscoveryChoice>) {
            if (!item.isValid()) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
        }
        const Entry entry{keys ? (*keys)[position] : 0, &item};
        if (!index.emplace(cloudIdentity(item), entry).second) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
    }
}

template <class List>
void indexItems(SnapshotIndex& index, const List& items, const std::vector<std::int64_t>* keys) {
    indexItems(index, items, keys, Stretch{0, items.size()});
}

using HeldRecords = std::unordered_map<UserCloudIdentity, const UserCloudRecord*>;

// The records the journal holds of one ordered kind. Replica order groups the records by kind, in
// the order of the kinds' case names.
HeldRecords heldRecords(const std::vector<UserCloudRecord>& records, UserCloudKind kind) {
    const std::string_view name = caseName(kind);
    const auto first = std::partition_point(records.begin(), records.end(), [&](const UserCloudRecord& record) {
        return caseName(record.identity.kind()) < name;
    });
    const auto last = std::partition_point(first, records.end(), [&](const UserCloudRecord& record) {
        return caseName(record.identity.kind()) == name;
    });
    HeldRecords held;
    held.reserve(static_cast<std::size_t>(last - first));
    for (auto record = first; record != last; ++record) held.emplace(record->identity, &*record);
    return held;
}

// The positions of an ordered list's items in both snapshots. A list the save left as it was
// changes no position, whatever they are.
template <class List>
ListOrderKeys orderKeysOf(const List& previous, const List& current, const HeldRecords& held, const MovedItems& moved) {
    if (previous.sharesItemsWith(current)) {
        ListOrderKeys keys;
        for (std::size_t index = 0; index < current.size(); ++index) keys.current.push_back(static_cast<std::int64_t>(index));
        keys.previous = keys.current;
        return keys;
    }
    return ListOrderKeys::between(
        cloudIdentities(previous), cloudIdentities(current),
        [&](const UserCloudIdentity& identity) -> std::optional<std::int64_t> {
            const auto found = held.find(identity);
            return found == held.end() ? std::nullopt : std::optional(found->second->position);
        },
        [&](std::size_t previousIndex, std::size_t currentIndex) { return previous[previousIndex] == current[currentIndex]; },
        moved);
}

// The positions of the ordered kinds' items, for the previous and the current snapshot.
struct OrderedKeys {
    ListOrderKeys playlists;
    ListOrderKeys pins;
};

constexpr auto preferenceKey = &UserCloudCaptureKeys::preferenceKey;
constexpr auto sessionKey = &UserCloudCaptureKeys::sessionKey;

// Where one of the long lists differs between the snapshots: nothing when it does not, else the
// stretch of each between their longest common start and longest common end. Every item outside
// the stretches is the same item at the same place in both, so it cannot hold a change.
template <class List>
std::optional<ChangedStretch> differenceOf(const List& previous, const List& current) {
    if (previous.sharesItemsWith(current)) return std::nullopt;
    return ChangedStretch::between(previous, current, std::equal_to<>());
}

// How the two long lists differ: absent for a list that is the same in both snapshots.
struct Differences {
    std::optional<ChangedStretch> preferences;
    std::optional<ChangedStretch> history;
};

Stretch previousStretch(const ChangedStretch& stretch) { return {stretch.start, stretch.previousEnd}; }
Stretch currentStretch(const ChangedStretch& stretch) { return {stretch.start, stretch.currentEnd}; }

// Repeated identities, the only way a long list can fail, are found through the keys kept of the
// previous snapshot's list: read whole only when they are not of that very list, and then only
// the changed stretch of the current list is looked at.
template <class Keys, class List, class KeyOf>
void holdDistinct(Keys& kept, const List& previous, KeyOf keyOf) {
    if (kept.holds(previous)) return;
    if (!kept.read(previous, keyOf)) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
}

template <class Keys, class List, class KeyOf>
void checkChange(const Keys& kept, const List& current, const std::optional<ChangedStretch>& difference, KeyOf keyOf) {
    if (difference && !kept.staysDistinct(current, *difference, keyOf)) {
        throw UserCloudError(UserCloudError::Case::duplicateIdentity);
    }
}

template <class Keys, class List, class KeyOf>
void followChange(Keys& kept, const List& current, const std::optional<ChangedStretch>& difference, KeyOf keyOf) {
    if (difference) {
        kept.follow(current, *difference, keyOf);
    } else {
        kept.hold(current);
    }
}

// The snapshot's synchronised items by identity, checked in the order of the derived replica.
// Of the long lists only their stretch in `differences` is indexed (`isPrevious` picks the side);
// the previous side's lists are known free of repeats through `kept`, the current side's checked
// where they changed.
SnapshotIndex indexSnapshot(const UserSnapshot& snapshot, const Differences& differences, const OrderedKeys& ordered,
                            bool isPrevious, UserCloudCaptureKeys& kept) {
    if (snapshot.schemaVersion != UserSnapshot::currentSchemaVersion) throw UserCloudError(UserCloudError::Case::unsupportedSchema, snapshot.schemaVersion);
    const auto stretchOf = [&](const std::optional<ChangedStretch>& difference) {
        return isPrevious ? previousStretch(*difference) : currentStretch(*difference);
    };
    SnapshotIndex index;
    index.reserve((differences.preferences ? stretchOf(differences.preferences).size() : 0) + snapshot.playlists.size() +
                  snapshot.pins.size() + (differences.history ? stretchOf(differences.history).size() : 0) +
                  snapshot.discoveryChoices.size());
    if (isPrevious) {
        holdDistinct(kept.preferences, snapshot.preferences, preferenceKey);
    } else {
        checkChange(kept.preferences, snapshot.preferences, differences.preferences, preferenceKey);
    }
    if (differences.preferences) indexItems(index, snapshot.preferences, nullptr, stretchOf(differences.preferences));
    const auto side = [&](const ListOrderKeys& keys) { return isPrevious ? &keys.previous : &keys.current; };
    indexItems(index, snapshot.playlists.items(), side(ordered.playlists));
    indexItems(index, snapshot.pins.items(), side(ordered.pins));
    if (isPrevious) {
        holdDistinct(kept.history, snapshot.history, sessionKey);
    } else {
        checkChange(kept.history, snapshot.history, differences.history, sessionKey);
    }
    if (differences.history) indexItems(index, snapshot.history.items(), nullptr, stretchOf(differences.history));
    indexItems(index, snapshot.discoveryChoices.items(), nullptr);
    return index;
}

// The record the journal holds of each changed item: the ordered kinds' from their index, the
// others by one search each among the records in replica order or, for many changes (a first
// capture of a library), through one index of them all.
class BaseRecords {
public:
    BaseRecords(const std::vector<UserCloudRecord>& records, const HeldRecords& ordered, std::size_t changes)
        : records_(records), ordered_(ordered) {
        if (changes * 16 <= records.size()) return;
        indexed_.emplace();
        indexed_->reserve(records.size());
        for (const auto& record : records) indexed_->emplace(record.identity, &record);
    }

    const UserCloudRecord* of(const UserCloudIdentity& identity) const {
        if (identity.kind() == UserCloudKind::playlist || identity.kind() == UserCloudKind::pin) return find(ordered_, identity);
        if (indexed_) return find(*indexed_, identity);
        const std::string key = identity.sortKey();
        const auto found = std::partition_point(records_.begin(), records_.end(),
                                                [&](const UserCloudRecord& record) { return record.identity.sortKey() < key; });
        return found != records_.end() && found->identity == identity ? &*found : nullptr;
    }

private:
    static const UserCloudRecord* find(const HeldRecords& records, const UserCloudIdentity& identity) {
        const auto found = records.find(identity);
        return found == records.end() ? nullptr : found->second;
    }

    const std::vector<UserCloudRecord>& records_;
    const HeldRecords& ordered_;
    std::optional<HeldRecords> indexed_;
};

}  // namespace

std::optional<UserCloudTime> UserCloudJournal::timeOver(std::optional<Date> at, const UserCloudRecord* base) {
    if (!at) return std::nullopt;
    if (!base) return UserCloudTime::read(*at);
    return UserCloudTime::after(*at, base->changeTime(), base->placeTime());
}

ShownRecords UserCloudJournal::recordsReplaced(const UserCloudReplica& before, const UserCloudReplica& after) {
    std::unordered_map<UserCloudIdentity, const UserCloudRecord*> earlier;
    earlier.reserve(before.records().size());
    for (const auto& record : before.records()) earlier.emplace(record.identity, &record);
    ShownRecords replaced;
    for (const auto& record : after.records()) {
        const auto found = earlier.find(record.identity);
        if (found == earlier.end()) {
            replaced.emplace(record.identity, std::nullopt);
            continue;
        }
        if (!(*found->second == record)) replaced.emplace(record.identity, *found->second);
    }
    return replaced;
}

std::vector<UserCloudReplica::Placement> UserCloudJournal::capture(const UserSnapshot& previous, const UserSnapshot& current,
                                                                   const MovedItems& moved, std::optional<Date> at) {
    UserCloudCaptureKeys none;
    return capture(previous, current, none, moved, at);
}

std::vector<UserCloudReplica::Placement> UserCloudJournal::capture(const UserSnapshot& previous, const UserSnapshot& current,
                                                                   UserCloudCaptureKeys& kept, const MovedItems& moved,
                                                                   std::optional<Date> at, const ShownRecords* shown) {
    const Differences differences{differenceOf(previous.preferences, current.preferences),
                                  differenceOf(previous.history, current.history)};
    HeldRecords held = heldRecords(replica.records(), UserCloudKind::playlist);
    held.merge(heldRecords(replica.records(), UserCloudKind::pin));
    const OrderedKeys ordered{orderKeysOf(previous.playlists, current.playlists, held, moved),
                              orderKeysOf(previous.pins, current.pins, held, moved)};
    const SnapshotIndex before = indexSnapshot(previous, differences, ordered, true, kept);
    const SnapshotIndex after = indexSnapshot(current, differences, ordered, false, kept);

    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> added;
    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> deleted;
    // Items that only took another place, with the revision just above their held record's.
    std::vector<std::pair<const UserCloudIdentity*, const Entry*>> replaced;
    for (const auto& [identity, entry] : after) {
        const auto found = before.find(identity);
        if (found == before.end()) {
            added.emplace_back(&identity, &entry);
        } else if (!found->second.sameAs(entry)) {
            const bool placeOnly = found->second.sameValueAs(entry) && held.contains(identity);
            (placeOnly ? replaced : added).emplace_back(&identity, &entry);
        }
    }
    for (const auto& [identity, entry] : before) {
        if (!after.contains(identity)) deleted.emplace_back(&identity, &entry);
    }
    std::vector<UserCloudReplica::Placement> placements;
    if (!added.empty() || !deleted.empty() || !replaced.empty()) {
        // The revision rule, one for a new place against a change of an item's value or existence,
        // whatever the number of drags and machines and the order of the syncs:
        // - a change of an item's value or existence (an add, a new value, a deletion) takes a
        //   counter that is a multiple of counterRoom: in the block above every counter the journal
        //   holds, at this device's room in it, so no two machines' changes share a counter
        //   (unless their identifiers begin with the same two bytes);
        // - a new place alone carries the value of the record held of the item, above that record
        //   and never up to the next multiple of counterRoom: a drag at the next multiple of
        //   placeLevel; a new key given only to make room one step above it in its own slot (the
        //   record's counter and writer, one more new key for room), so below anything that
        //   outranks that record, a drag of it or of an older record among them, however many
        //   new keys for room follow one another.
        // So a drag, and a drag of that drag on any machine, outranks exactly the records that the
        // record it was made on outranks: a rename, an edit or a delete made by a machine that had
        // not seen the drags, but had seen the record they were made on, wins over all of them, in
        // whichever order the machines sync; and a drag made after such a change carries the changed
        // value. A record is taken for place-only only when the item's value is the same in
        // both snapshots (the store's last one mirrors the journal), so no order of the list,
        // hinted by a HandMove or not, gives a change of a value this rank.
        std::optional<UserCloudRevision> changeRevision;
        const auto revisionOfChange = [&] {
            if (!changeRevision) changeRevision = nextChangeRevision();
            return *changeRevision;
        };
        std::vector<UserCloudRecord> changes;
        changes.reserve(added.size() + deleted.size() + replaced.size());
        // The times: what the capture changed at `at`, but never at or before the times of the
        // record it was made on (timeOver), the rest as that record has it.
        const BaseRecords bases(replica.records(), held, added.size() + deleted.size());
        // What the user changed: the record held, unless a merge replaced it while the change was out.
        const auto timedOver = [&](const UserCloudIdentity& identity, const UserCloudRecord* base) {
            if (shown) {
                const auto found = shown->find(identity);
                if (found != shown->end()) return timeOver(at, found->second ? &*found->second : nullptr);
            }
            return timeOver(at, base);
        };
        for (const auto& [identity, entry] : added) {
            UserCloudRecord change = UserCloudRecord::checked(*identity, revisionOfChange(), entry->position, entry->value());
            const UserCloudRecord* base = bases.of(*identity);
            change.setChangeTime(timedOver(*identity, base));
            if (identity->kind() == UserCloudKind::playlist || identity->kind() == UserCloudKind::pin) {
                change.setPlaceTime(base && !moved.contains(*identity) ? base->placeTime() : change.changeTime());
            }
            changes.push_back(std::move(change));
        }
        for (const auto& [identity, entry] : replaced) {
            // Only an item the user moved is a drag; the others took a new key to make room for
            // one, and must not undo another machine's drag of them made on the same record.
            const std::optional<UserCloudRevision> place =
                placeRevisionAbove(held.at(*identity)->revision, moved.contains(*identity), deviceID);
            // A full room (counterRoom / placeLevel - 1 drags of one item with no change of it
            // between): the next is recorded as a change is, and no longer gives way to another
            // machine's.
            const UserCloudRevision above = place ? *place : revisionOfChange();
            UserCloudRecord change = UserCloudRecord::checked(*identity, above, entry->position, entry->value());
            const UserCloudRecord& base = *held.at(*identity);
            change.setChangeTime(base.changeTime());
            change.setPlaceTime(moved.contains(*identity) ? timedOver(*identity, &base) : base.placeTime());
            changes.push_back(std::move(change));
        }
        for (const auto& [identity, entry] : deleted) {
            UserCloudRecord change = UserCloudRecord::checked(*identity, revisionOfChange(), entry->position, std::nullopt);
            change.setChangeTime(timedOver(*identity, bases.of(*identity)));
            changes.push_back(std::move(change));
        }
        for (UserCloudRecord& change : changes) {
            change.unsynced = true;
            change.formerDeviceID = formerDeviceID;
        }
        placements = replica.applyChanges(std::move(changes));
    }
    followChange(kept.preferences, current.preferences, differences.preferences, preferenceKey);
    followChange(kept.history, current.history, differences.history, sessionKey);
    return placements;
}

}  // namespace lorvane
