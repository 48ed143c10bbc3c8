// Apply: merge a remote replica and trim the history, changing the journal only when both succeed;
// and the journal's own device identifier taken anew when another copy of it wrote to the cloud.
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LorvaneCore/storage/ListeningSessionOrder.h"
#include "LorvaneCore/storage/UserCloudJournal.h"

namespace lorvane {

namespace {

// The records `remote` holds under `device`, by identity.
std::unordered_map<UserCloudIdentity, const UserCloudRecord*> recordsUnder(const UserCloudReplica& remote,
                                                                           const UUID& device) {
    std::unordered_map<UserCloudIdentity, const UserCloudRecord*> found;
    for (const auto& record : remote.records()) {
        if (record.revision.deviceID == device) found.emplace(record.identity, &record);
    }
    return found;
}

}  // namespace

void UserCloudJournal::apply(const UserCloudReplica& remote, const std::function<UUID()>& makeDeviceID) {
    UserCloudJournal working = *this;
    // What this device recorded since its last merge: from here on it is merged, and none of it
    // goes to the sync folder marked.
    std::unordered_set<UserCloudIdentity> unsynced;
    for (UserCloudRecord& record : working.replica.records_) {
        if (!record.unsynced) continue;
        unsynced.insert(record.identity);
        record.unsynced = false;
    }
    if (makeDeviceID && working.meetsOwnDeviceElsewhere(remote)) {
        const UUID device = makeDeviceID();
        if (device != working.deviceID) working.becomeDevice(device, remote, unsynced);
    }
    if (working.rebuilt) working.liftAfterRebuild(remote);
    working.replica = UserCloudReplica::merge(remote.records(), working.replica.records());
    // A remote replica taken before its writer merged still carries that writer's marks: they are
    // its changes, not this device's, and once merged nobody's.
    for (UserCloudRecord& record : working.replica.records_) record.unsynced = false;
    working.trimHistory();
    *this = std::move(working);
}

bool UserCloudJournal::meetsOwnDeviceElsewhere(const UserCloudReplica& remote) const {
    // A copy of this journal already left its identifier: this one is a copy of it too.
    for (const auto& record : remote.records()) {
        if (record.formerDeviceID == deviceID) return true;
    }
    const auto theirs = recordsUnder(remote, deviceID);
    if (theirs.empty()) return false;
    std::size_t met = 0;
    for (const auto& record : replica.records()) {
        const auto found = theirs.find(record.identity);
        if (found == theirs.end()) continue;
        ++met;
        const UserCloudRecord& other = *found->second;
        // This journal only ever moves its own records up: a newer one under its device, or
        // another under the same revision, came from elsewhere.
        if (UserCloudRevision::precedes(record.revision, other.revision)) return true;
        if (record.revision == other.revision && !record.sameWriteAs(other)) return true;
    }
    // And so did one of an item it never recorded.
    return met < theirs.size();
}

void UserCloudJournal::becomeDevice(UUID device, const UserCloudReplica& remote,
                                    const std::unordered_set<UserCloudIdentity>& unsynced) {
    const auto theirs = recordsUnder(remote, deviceID);
    std::unordered_map<UserCloudIdentity, const UserCloudRecord*> rivals;
    rivals.reserve(remote.records().size());
    std::uint64_t highest = 0;
    for (const auto& record : remote.records()) {
        rivals.emplace(record.identity, &record);
        highest = std::max(highest, record.revision.counter);
    }
    for (const auto& record : replica.records()) highest = std::max(highest, record.revision.counter);
    const UUID left = deviceID;
    deviceID = device;
    formerDeviceID = left;
    std::optional<UserCloudRevision> lift;
    for (UserCloudRecord& record : replica.records_) {
        if (record.revision.deviceID != left) continue;
        const auto found = theirs.find(record.identity);
        // What both copies hold alike stays as it is: it is one write, seen on both.
        if (found != theirs.end() && found->second->sameWriteAs(record)) continue;
        record.revision.deviceID = device;
        record.formerDeviceID = left;
        // What this copy changed since it last merged is the newest change of its item as far as
        // this folder knows, above whatever the other copy, or a machine that took its records,
        // made of the item: on one computer put back from a backup that is the order in time.
        // Records made before, read back from the copy, keep their counters and lose to what the
        // other copy made on them since.
        if (!unsynced.contains(record.identity)) continue;
        const auto rival = rivals.find(record.identity);
        if (rival == rivals.end() || rival->second->sameWriteAs(record)) continue;
        const UserCloudRecord& held = *rival->second;
        // A new key for room is no change of the user's: it keeps its rank, below any drag made
        // elsewhere of its record.
        if (isPlace(record.revision) && !isDrag(record.revision)) continue;
        // A drag is made again on the item as the other side holds it: its new place over
        // whatever value that record carries. Of an item deleted there, it brings the item back as
        // this copy shows it, as a change is.
        if (isDrag(record.revision) && held.value) {
            if (const auto place = placeRevisionAbove(held.revision, true, device)) {
                record = UserCloudRecord::checked(record.identity, *place, record.position, held.value);
                record.formerDeviceID = left;
                continue;
            }
        }
        if (!lift) lift = changeRevisionAbove(highest);
        record.revision = *lift;
    }
}

void UserCloudJournal::trimHistory() {
    std::vector<const UserCloudRecord*> sessions;
    for (const auto& record : replica.records()) {
        if (record.value && record.value->kind() == UserCloudKind::history) sessions.push_back(&record);
    }
    if (sessions.size() <= historyLimit) return;

    std::stable_sort(sessions.begin(), sessions.end(), [](const UserCloudRecord* a, const UserCloudRecord* b) {
        return newestFirst(*a->value->getIf<ListeningSession>(), *b->value->getIf<ListeningSession>());
    });
    std::unordered_set<UserCloudIdentity> dropped;
    for (std::size_t index = historyLimit; index < sessions.size(); ++index) dropped.insert(sessions[index]->identity);

    const UserCloudRevision revision = nextRevision();
    std::vector<UserCloudRecord> records;
    records.reserve(replica.records().size());
    for (const auto& record : replica.records()) {
        if (dropped.contains(record.identity)) {
            records.push_back(UserCloudRecord::checked(record.identity, revision, record.position, std::nullopt));
        } else {
            records.push_back(record);
        }
    }
    replica = UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(records));
}

}  // namespace lorvane
