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

std::unordered_set<UserCloudIdentity> UserCloudJournal::apply(const UserCloudReplica& remote, const std::function<UUID()>& makeDeviceID) {
    UserCloudJournal working = *this;
    // What this device recorded since its last merge: from here on it is merged, and none of it
    // goes to the sync folder marked. What an earlier merge took in but no upload brought to the
    // sync folder is still seen by no other machine: a rival that reached the folder meanwhile was
    // made without it, whatever its counter, and meets it as a change recorded since.
    // A claim is the machine's that made it: a copy of the data folder carries it, but learns that
    // it is a copy before it settles anything, and then claims only what it recorded itself.
    const bool copy = makeDeviceID && working.meetsOwnDeviceElsewhere(remote);
    std::unordered_set<UserCloudIdentity> unsynced;
    for (UserCloudRecord& record : working.replica.records_) {
        if (!record.unsynced && (copy || !notUploaded.contains(record.identity))) continue;
        unsynced.insert(record.identity);
        record.unsynced = false;
    }
    bool became = false;
    if (copy) {
        const UUID device = makeDeviceID();
        if (device != working.deviceID) {
            working.becomeDevice(device, remote, unsynced);
            became = true;
        }
    }
    // The lift only ranks the counters; between changes neither side saw, the times then decide
    // as at any merge, so that the same merge made again once its upload failed answers the same.
    if (working.rebuilt) working.liftAfterRebuild(remote);
    if (!became) working.settleUnsynced(remote, unsynced);
    working.replica = UserCloudReplica::merge(remote.records(), working.replica.records());
    // A remote replica taken before its writer merged still carries that writer's marks: they are
    // its changes, not this device's, and once merged nobody's.
    for (UserCloudRecord& record : working.replica.records_) record.unsynced = false;
    working.trimHistory();
    working.notUploaded = unsynced;
    *this = std::move(working);
    return unsynced;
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
        // Its own write, also as an older version wrote it back without the fields it drops.
        if (record.sameWriteAs(other)) continue;
        // And an earlier new key for room of its own so written back: at the counter of the record
        // both climb from, with none of the new key's own rank.
        if (record.revision.roomKeys != 0 && other.revision.roomKeys == 0 && other.revision.counter == record.revision.counter) continue;
        // This journal only ever moves its own records up: a newer one under its device, or
        // another under the same revision, came from elsewhere.
        if (UserCloudRevision::precedes(record.revision, other.revision)) return true;
        if (record.revision == other.revision) return true;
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
        // What the user made last, where both carry the times: a change the backup or the copy
        // held unsynced gives way to every later one, whichever machine made it.
        if (auto settled = settledByTime(record, held, highest, true)) {
            record = std::move(*settled);
            if (record.revision.deviceID == device) record.formerDeviceID = left;
            continue;
        }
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

std::optional<UserCloudRecord> UserCloudJournal::settledByTime(const UserCloudRecord& record, const UserCloudRecord& held,
                                                               std::uint64_t highest, bool apart) const {
    const std::optional<UserCloudTime> myChange = record.changeTime();
    const std::optional<UserCloudTime> theirChange = held.changeTime();
    if (!myChange || !theirChange) return std::nullopt;
    const bool ordered = record.identity.kind() == UserCloudKind::playlist || record.identity.kind() == UserCloudKind::pin;
    // The place, where both sides' places carry a time and differ (a deletion's is its own time);
    // else it goes with the value.
    std::optional<bool> placeMine;
    const std::optional<UserCloudTime> myPlace = record.placeTime();
    const std::optional<UserCloudTime> theirPlace = held.value ? held.placeTime() : theirChange;
    if (ordered && record.value && myPlace && theirPlace) {
        if (const auto order = UserCloudTime::compare(*myPlace, *theirPlace); order != 0) placeMine = order > 0;
    }
    bool valueMine = false;
    if (const auto order = UserCloudTime::compare(*myChange, *theirChange); order != 0) {
        valueMine = order > 0;
    } else if (placeMine) {
        // One change of the value, two places given it: the later place decides the whole.
        valueMine = *placeMine;
    } else {
        return std::nullopt;
    }
    const bool placeIsMine = apart ? placeMine.value_or(valueMine) : valueMine;
    if (!valueMine && !placeIsMine) return held;
    const auto above = [&] { return changeRevisionAbove(highest); };
    // Above `held` by its counter, not by the writers' identifiers alone: a copy that still holds
    // `held` as its own write moves it to an identifier of its own at the same counter.
    const auto outranks = [&](const UserCloudRevision& revision) { return revision.counter > held.revision.counter; };
    UserCloudRecord settled = record;
    settled.unsynced = false;
    if (!held.value) {
        // Dragged after the other machine deleted it: it comes back as this one showed it, a
        // change just after the deletion, so that a change of the item made elsewhere after the
        // deletion still holds over what this machine showed.
        if (!valueMine) {
            const UserCloudTime justAfter = UserCloudTime::after(theirChange->reading(), theirChange);
            settled.setChangeTime(myPlace->at <= justAfter.at ? *myPlace : justAfter);
        }
        if (!outranks(settled.revision)) settled.revision = above();
        return settled;
    }
    if (!valueMine) {
        // The later place on the later value: a drag made again on the record the remote holds.
        const std::optional<UserCloudRevision> place = placeRevisionAbove(held.revision, true, deviceID);
        settled = UserCloudRecord::checked(record.identity, place ? *place : above(), record.position, held.value);
        settled.formerDeviceID = record.formerDeviceID;
        settled.setChangeTime(theirChange);
        settled.setPlaceTime(myPlace);
        return settled;
    }
    if (!placeIsMine) {
        // The later value at the place the remote's record gave it later.
        settled.position = held.position;
        settled.setPlaceTime(held.placeTime());
        settled.revision = above();
        return settled;
    }
    if (!outranks(settled.revision)) {
        // A later place of the same value stays a place, made again on the remote's record: it
        // then outranks no change made elsewhere without seeing it.
        const std::optional<UserCloudRevision> place =
            record.value == held.value ? placeRevisionAbove(held.revision, true, deviceID) : std::nullopt;
        settled.revision = place ? *place : above();
    }
    return settled;
}

void UserCloudJournal::settleUnsynced(const UserCloudReplica& remote, const std::unordered_set<UserCloudIdentity>& unsynced) {
    if (unsynced.empty()) return;
    // Only the records of the items recorded since: a like among tens of thousands looks at one.
    std::unordered_map<UserCloudIdentity, const UserCloudRecord*> rivals;
    rivals.reserve(unsynced.size());
    std::uint64_t highest = 0;
    for (const auto& record : remote.records()) {
        if (unsynced.contains(record.identity)) rivals.emplace(record.identity, &record);
        highest = std::max(highest, record.revision.counter);
    }
    for (const auto& record : replica.records()) highest = std::max(highest, record.revision.counter);
    for (UserCloudRecord& record : replica.records_) {
        if (!unsynced.contains(record.identity)) continue;
        const auto rival = rivals.find(record.identity);
        if (rival == rivals.end() || rival->second->sameWriteAs(record)) continue;
        if (auto settled = settledByTime(record, *rival->second, highest, false)) record = std::move(*settled);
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
