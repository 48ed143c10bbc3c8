// Replica checks and order, the snapshot cut into records, and the merge by revision.
#include "LorvaneCore/storage/UserCloudReplica.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "LorvaneCore/foundation/JsonStream.h"
#include "LorvaneCore/storage/UserCloudError.h"

namespace lorvane {

namespace {

void checkRecord(std::int64_t schemaVersion, const UserCloudRecord& record, std::string_view key,
                 std::unordered_set<std::string_view>& seenKeys) {
    if (schemaVersion == UserCloudReplica::schemaWithoutDiscoveryChoices && record.identity.kind() == UserCloudKind::discoveryChoice) {
        throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
    }
    if (record.value) {
        if (const auto* choice = record.value->getIf<DiscoveryChoice>()) {
            if (schemaVersion == UserCloudReplica::schemaWithoutDiscoveryChoices || !choice->isValid()) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
        }
    }
    // Two identities are equal exactly when their key texts are.
    if (!seenKeys.insert(key).second) throw UserCloudError(UserCloudError::Case::duplicateIdentity);
    if (record.value && record.value->identity() != record.identity) throw UserCloudError(UserCloudError::Case::mismatchedIdentity);
}

template <class List>
void appendRecords(std::vector<UserCloudRecord>& records, const List& items,
                   const UserCloudRevision& revision, bool positioned) {
    for (std::size_t index = 0; index < items.size(); ++index) {
        records.push_back({cloudIdentity(items[index]), revision,
                           positioned ? static_cast<std::int64_t>(index) : 0, UserCloudValue{items[index]}});
    }
}

}  // namespace

namespace {

// The record's text as the previous version writes it, without the times it does not read: the
// text both versions compare, so that they keep the same one of two rival records.
std::string textWithoutTimes(UserCloudRecord record) {
    record.setChangeTime(std::nullopt);
    record.setPlaceTime(std::nullopt);
    return json::encodeText(record);
}

}  // namespace

bool UserCloudReplica::sameRevisionOutranks(const UserCloudRecord& a, const UserCloudRecord& b) {
    if (a.position == b.position && a.value == b.value) return false;
    // The records' texts hold all they carry and read the same on every machine.
    return textWithoutTimes(a) > textWithoutTimes(b);
}

bool UserCloudReplica::fullerCopy(const UserCloudRecord& a, const UserCloudRecord& b) {
    if (a.addedFields() != b.addedFields()) return a.addedFields() > b.addedFields();
    if (a == b) return false;
    UserCloudRecord left = a;
    UserCloudRecord right = b;
    left.unsynced = right.unsynced = false;
    return json::encodeText(left) > json::encodeText(right);
}

UserCloudReplica::UserCloudReplica(std::int64_t schemaVersion, std::vector<UserCloudRecord> records)
    : schemaVersion_(schemaVersion) {
    if (schemaVersion != schemaWithoutDiscoveryChoices && schemaVersion != currentSchemaVersion) throw UserCloudError(UserCloudError::Case::unsupportedSchema, schemaVersion);

    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(records.size());
    std::unordered_set<std::string_view> seenKeys;
    seenKeys.reserve(records.size());
    for (std::size_t index = 0; index < records.size(); ++index) {
        keys.emplace_back(records[index].identity.sortKey(), index);
        checkRecord(schemaVersion, records[index], keys.back().first, seenKeys);
    }
    // Keys are unique by now, so the order is total.
    std::sort(keys.begin(), keys.end());
    records_.reserve(records.size());
    for (const auto& [key, index] : keys) records_.push_back(std::move(records[index]));
}

// A like changes one record of tens of thousands: it must move them, never copy them.
static_assert(std::is_nothrow_move_constructible_v<UserCloudRecord> && std::is_nothrow_move_assignable_v<UserCloudRecord>);

std::vector<UserCloudReplica::Placement> UserCloudReplica::applyChanges(std::vector<UserCloudRecord> changes) {
    const auto placeOf = [](const std::vector<UserCloudRecord>& records, const std::string& key) {
        return static_cast<std::size_t>(
            std::partition_point(records.begin(), records.end(),
                                 [&](const UserCloudRecord& held) { return held.identity.sortKey() < key; }) -
            records.begin());
    };
    std::vector<Placement> placements;
    placements.reserve(changes.size());

    // Many changes (a first capture of a whole library): one sort of everything is cheaper than a
    // search per change.
    if (changes.size() * 16 > records_.size()) {
        std::vector<UserCloudRecord> records = records_;
        std::unordered_map<UserCloudIdentity, std::size_t> indexes;
        indexes.reserve(records.size() + changes.size());
        for (std::size_t index = 0; index < records.size(); ++index) indexes.emplace(records[index].identity, index);
        std::vector<std::pair<std::string, bool>> keys;  // and whether the change is new
        keys.reserve(changes.size());
        for (auto& change : changes) {
            const auto [found, isNew] = indexes.emplace(change.identity, records.size());
            keys.emplace_back(change.identity.sortKey(), isNew);
            if (isNew) {
                records.push_back(std::move(change));
            } else {
                records[found->second] = std::move(change);
            }
        }
        UserCloudReplica replica(currentSchemaVersion, std::move(records));
        std::sort(keys.begin(), keys.end());
        for (const auto& [key, added] : keys) placements.push_back({placeOf(replica.records_, key), added});
        *this = std::move(replica);
        return placements;
    }

    // Each change finds its place by a binary search over the keys of the records held.
    struct Placed {
        std::string key;
        std::size_t index;  // of the first record held whose key is not below this one
        bool replaces;
        UserCloudRecord* record;
    };
    std::vector<Placed> placed;
    placed.reserve(changes.size());
    for (auto& change : changes) {
        std::string key = change.identity.sortKey();
        const std::size_t index = placeOf(records_, key);
        const bool replaces = index < records_.size() && records_[index].identity == change.identity;
        placed.push_back({std::move(key), index, replaces, &change});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.key < b.key; });

    std::size_t added = 0;
    for (const auto& change : placed) {
        placements.push_back({change.index + added, !change.replaces});
        if (!change.replaces) ++added;
    }
    if (added > 1) {
        // One pass moves every record once, where inserting one by one would move them again each time.
        std::vector<UserCloudRecord> merged;
        merged.reserve(records_.size() + added);
        // The last step that may fail: from here on records only move, into room already there.
        std::size_t next = 0;
        for (const auto& change : placed) {
            std::move(records_.begin() + static_cast<std::ptrdiff_t>(next),
                      records_.begin() + static_cast<std::ptrdiff_t>(change.index), std::back_inserter(merged));
            next = change.index + (change.replaces ? 1 : 0);
            merged.push_back(std::move(*change.record));
        }
        std::move(records_.begin() + static_cast<std::ptrdiff_t>(next), records_.end(), std::back_inserter(merged));
        records_ = std::move(merged);
    } else {
        // The last step that may fail: from here on records only move, into room already there.
        records_.reserve(records_.size() + added);
        // From the last place back, so that the places still to fill have not moved.
        for (auto change = placed.rbegin(); change != placed.rend(); ++change) {
            const auto at = records_.begin() + static_cast<std::ptrdiff_t>(change->index);
            if (change->replaces) {
                *at = std::move(*change->record);
            } else {
                records_.insert(at, std::move(*change->record));
            }
        }
    }
    schemaVersion_ = currentSchemaVersion;
    return placements;
}

UserCloudReplica UserCloudReplica::fromSnapshot(const UserSnapshot& snapshot, const UserCloudRevision& revision) {
    if (snapshot.schemaVersion != UserSnapshot::currentSchemaVersion) throw UserCloudError(UserCloudError::Case::unsupportedSchema, snapshot.schemaVersion);
    std::vector<UserCloudRecord> records;
    records.reserve(snapshot.preferences.size() + snapshot.playlists.size() + snapshot.pins.size() +
                    snapshot.history.size() + snapshot.discoveryChoices.size());
    appendRecords(records, snapshot.preferences, revision, false);
    appendRecords(records, snapshot.playlists.items(), revision, true);
    appendRecords(records, snapshot.pins.items(), revision, true);
    appendRecords(records, snapshot.history.items(), revision, false);
    appendRecords(records, snapshot.discoveryChoices.items(), revision, false);
    return UserCloudReplica(currentSchemaVersion, std::move(records));
}

UserCloudReplica UserCloudReplica::merge(const std::vector<UserCloudRecord>& remote,
                                         const std::vector<UserCloudRecord>& local) {
    // Identity to the index of the winning record in `records`, which starts as the local ones.
    std::vector<UserCloudRecord> records = local;
    records.reserve(local.size() + remote.size());
    std::unordered_map<UserCloudIdentity, std::size_t> indexes;
    indexes.reserve(local.size() + remote.size());
    for (std::size_t index = 0; index < records.size(); ++index) indexes.emplace(records[index].identity, index);

    for (const auto& incoming : remote) {
        const auto [found, added] = indexes.emplace(incoming.identity, records.size());
        if (added) {
            records.push_back(incoming);
            continue;
        }
        UserCloudRecord& current = records[found->second];
        if (current.sameWriteAs(incoming)) {
            // One write, one copy of it read back from an older version that dropped the fields it
            // does not know: the fuller copy stays, the same on every machine.
            if (fullerCopy(incoming, current)) current = incoming;
        } else if (current.revision == incoming.revision) {
            // Usually one write seen twice. Two writes under one revision come from two copies of
            // one journal (a data folder copied, or put back from a backup): every machine keeps
            // the same one of them, whichever side it is on, so that sync goes on and all agree.
            if (sameRevisionOutranks(incoming, current)) current = incoming;
        } else if (UserCloudRevision::precedes(current.revision, incoming.revision)) {
            current = incoming;
        }
    }
    return UserCloudReplica(currentSchemaVersion, std::move(records));
}

}  // namespace lorvane

namespace lorvane::json {

UserCloudReplica Coding<UserCloudReplica>::decode(const Json& value) { return decodeMembers(Members(value)); }

UserCloudReplica Coding<UserCloudReplica>::decodeText(std::string_view text) {
    StreamedDocument document;
    document.streamArray<UserCloudRecord>({"records"});
    document.parse(text);
    return decodeMembers(Members(document));
}

UserCloudReplica Coding<UserCloudReplica>::decodeMembers(const Members& members) {
    auto schemaVersion = required<std::int64_t>(members.tree(), "schemaVersion");
    auto records = members.requiredArray<UserCloudRecord>("records");
    return UserCloudReplica(schemaVersion, std::move(records));
}

void Coding<UserCloudReplica>::encode(Writer& out, const UserCloudReplica& value) {
    ObjectScope object(out);
    put(out, "schemaVersion", value.schemaVersion());
    put(out, "records", value.records());
}

}  // namespace lorvane::json
