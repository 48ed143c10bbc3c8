// Apply: merge a remote replica and trim the history, changing the journal only when both succeed;
// and the journal's own device identifier taken anew when another copy of it wrote to the cloud.
#include <algorithm>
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
    if (makeDeviceID && working.meetsOwnDeviceElsewhere(remote)) {
        const UUID device = makeDeviceID();
        if (device != working.deviceID) working.becomeDevice(device, remote);
    }
    if (working.rebuilt) working.liftAfterRebuild(remote);
    working.replica = UserCloudReplica::merge(remote.records(), working.replica.records());
    working.trimHistory();
    *this = std::move(working);
}

bool UserCloudJournal::meetsOwnDeviceElsewhere(const UserCloudReplica& remote) const {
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
        if (record.revision == other.revision && !(record == other)) return true;
    }
    // And so did one of an item it never recorded.
    return met < theirs.size();
}

void UserCloudJournal::becomeDevice(UUID device, const UserCloudReplica& remote) {
    const auto theirs = recordsUnder(remote, deviceID);
    for (UserCloudRecord& record : replica.records_) {
        if (record.revision.deviceID != deviceID) continue;
        const auto found = theirs.find(record.identity);
        // What both copies hold alike stays as it is: it is one write, seen on both.
        if (found != theirs.end() && *found->second == record) continue;
        record.revision.deviceID = device;
    }
    deviceID = device;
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
