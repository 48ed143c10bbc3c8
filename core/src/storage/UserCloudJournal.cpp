// The journal's account binding, its next revision and its JSON object.
#include "LorvaneCore/storage/UserCloudJournal.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "LorvaneCore/foundation/JsonStream.h"
#include "LorvaneCore/storage/UserCloudError.h"

namespace lorvane {

void UserCloudJournal::bind(const std::string& account) {
    if (accountID && *accountID != account) throw UserCloudError(UserCloudError::Case::accountChanged);
    accountID = account;
}

UserCloudRevision UserCloudJournal::nextRevision() const {
    std::uint64_t highest = 0;
    for (const auto& record : replica.records()) highest = std::max(highest, record.revision.counter);
    if (highest == std::numeric_limits<std::uint64_t>::max()) throw UserCloudError(UserCloudError::Case::clockExhausted);
    return {highest + 1, deviceID};
}

UserCloudRevision UserCloudJournal::nextChangeRevision() const {
    std::uint64_t highest = 0;
    for (const auto& record : replica.records()) highest = std::max(highest, record.revision.counter);
    return changeRevisionAbove(highest);
}

UserCloudRevision UserCloudJournal::changeRevisionAbove(std::uint64_t highest) const {
    const std::uint64_t block = highest / counterBlock + 1;
    if (block > std::numeric_limits<std::uint64_t>::max() / counterBlock) throw UserCloudError(UserCloudError::Case::clockExhausted);
    // Random in an identifier made at random: two machines that change items in one block take
    // counters of their own, unless their identifiers share the first two bytes.
    const std::uint64_t room = std::uint64_t{deviceID.bytes()[0]} << 8 | deviceID.bytes()[1];
    return {block * counterBlock + room * counterRoom, deviceID};
}

std::optional<UserCloudRevision> UserCloudJournal::placeRevisionAbove(const UserCloudRevision& held, bool byHand, UUID device) {
    if (!byHand) {
        // In the held record's slot, so that no count of them reaches a drag of it: only what
        // outranks the held record outranks them, a drag made elsewhere on it or on an older one.
        if (held.roomKeys == std::numeric_limits<std::uint64_t>::max()) throw UserCloudError(UserCloudError::Case::clockExhausted);
        UserCloudRevision revision{held.counter, device};
        revision.roomKeys = held.roomKeys + 1;
        revision.roomDevice = held.standing();
        return revision;
    }
    const std::uint64_t next = (held.counter / placeLevel + 1) * placeLevel;
    if (next % counterRoom == 0) return std::nullopt;
    return UserCloudRevision{next, device};
}

void UserCloudJournal::appendRecordJsonText(std::string& text, const UserCloudRecord& record) {
    json::TextWriter writer(text);
    json::write(writer, record);
}

void UserCloudJournal::appendRecordJsonTextAfresh(std::string& text, const UserCloudRecord& record) {
    json::TextWriter writer(text);
    json::Coding<UserCloudRecord>::encodeAfresh(writer, record);
}

std::vector<UserCloudIdentity> UserCloudJournal::notUploadedInOrder() const {
    std::vector<std::pair<std::string, const UserCloudIdentity*>> keyed;
    keyed.reserve(notUploaded.size());
    for (const auto& identity : notUploaded) keyed.emplace_back(identity.sortKey(), &identity);
    std::sort(keyed.begin(), keyed.end());
    std::vector<UserCloudIdentity> identities;
    identities.reserve(keyed.size());
    for (const auto& [key, identity] : keyed) identities.push_back(*identity);
    return identities;
}

std::string UserCloudJournal::jsonText() const { return json::encodeText(*this); }

UserCloudJournal UserCloudJournal::rebuiltFrom(const UserSnapshot& saved, UUID deviceID) {
    UserCloudJournal journal(deviceID);
    UserSnapshot none;
    none.schemaVersion = saved.schemaVersion;
    journal.capture(none, saved);
    std::vector<UserCloudRecord> records = journal.replica.records();
    // Not changes of the user's: what the sync folder holds of each item wins over them.
    for (UserCloudRecord& record : records) {
        record.revision = UserCloudRevision{0, deviceID};
        record.unsynced = false;
    }
    journal.replica = UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(records));
    journal.rebuilt = true;
    return journal;
}

void UserCloudJournal::liftAfterRebuild(const UserCloudReplica& remote) {
    std::uint64_t highest = 0;
    std::unordered_map<UserCloudIdentity, const UserCloudRecord*> theirs;
    theirs.reserve(remote.records().size());
    for (const auto& record : remote.records()) {
        highest = std::max(highest, record.revision.counter);
        theirs.emplace(record.identity, &record);
    }
    rebuilt = false;
    if (highest == 0) return;
    // Whole blocks, so each lifted change keeps its device's room and each new place its offset
    // above the change it was made on: the revision rule of capture holds across the lift.
    const std::uint64_t blocks = highest / counterBlock + 1;
    if (blocks > std::numeric_limits<std::uint64_t>::max() / counterBlock) throw UserCloudError(UserCloudError::Case::clockExhausted);
    const std::uint64_t lift = blocks * counterBlock;
    const auto lifted = [&](std::uint64_t counter) {
        if (counter > std::numeric_limits<std::uint64_t>::max() - lift) throw UserCloudError(UserCloudError::Case::clockExhausted);
        return counter + lift;
    };
    std::vector<UserCloudRecord> records = replica.records();
    // Places made on the rebuild's own records (counter 0), which stand below counterRoom, made
    // again on the remote's records once every change is lifted.
    std::vector<UserCloudRecord*> placed;
    std::uint64_t highestLifted = highest;
    for (UserCloudRecord& record : records) {
        // The rebuild's own records give way to what the remote holds of their items.
        if (record.revision.deviceID != deviceID || record.revision == UserCloudRevision{0, deviceID}) continue;
        if (record.revision.counter < counterRoom && theirs.contains(record.identity)) {
            placed.push_back(&record);
            continue;
        }
        record.revision.counter = lifted(record.revision.counter);
        highestLifted = std::max(highestLifted, record.revision.counter);
    }
    for (UserCloudRecord* record : placed) {
        const UserCloudRecord& held = *theirs.at(record->identity);
        // The place carries the value the rebuild read back: the remote's value replaces it, and
        // an item deleted there stays deleted.
        if (!held.value) {
            *record = held;
            continue;
        }
        const std::optional<UserCloudRevision> place = placeRevisionAbove(held.revision, isDrag(record->revision), deviceID);
        const UserCloudRevision revision = place ? *place : changeRevisionAbove(highestLifted);
        *record = UserCloudRecord::checked(record->identity, revision, record->position, held.value);
    }
    replica = UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(records));
}

}  // namespace lorvane

namespace lorvane::json {

UserCloudJournal Coding<UserCloudJournal>::decode(const Json& value) { return decodeMembers(Members(value)); }

UserCloudJournal Coding<UserCloudJournal>::decodeText(std::string_view text) {
    StreamedDocument document;
    document.streamArray<UserCloudRecord>({"replica", "records"});
    document.parse(text);
    return decodeMembers(Members(document));
}

UserCloudJournal Coding<UserCloudJournal>::decodeMembers(const Members& members) {
    const Members replicaMembers = members.member("replica");
    auto replica = decodeMemberWith("replica", [&] { return Coding<UserCloudReplica>::decodeMembers(replicaMembers); });
    UserCloudJournal journal(required<UUID>(members.tree(), "deviceID"));
    journal.replica = std::move(replica);
    journal.accountID = optional<std::string>(members.tree(), "accountID");
    journal.rebuilt = optional<bool>(members.tree(), "rebuilt").value_or(false);
    journal.formerDeviceID = optional<UUID>(members.tree(), "formerDeviceID");
    if (const auto notUploaded = optional<std::vector<UserCloudIdentity>>(members.tree(), "notUploaded")) {
        journal.notUploaded.insert(notUploaded->begin(), notUploaded->end());
    }
    return journal;
}

void Coding<UserCloudJournal>::encode(Writer& out, const UserCloudJournal& value) {
    ObjectScope object(out);
    put(out, "replica", value.replica);
    put(out, "deviceID", value.deviceID);
    putIfPresent(out, "accountID", value.accountID);
    // Written only while set: a journal that was never rebuilt reads as before everywhere.
    if (value.rebuilt) put(out, "rebuilt", true);
    putIfPresent(out, "formerDeviceID", value.formerDeviceID);
    // Written only while it holds any, in replica order so that one journal has one text.
    if (!value.notUploaded.empty()) put(out, "notUploaded", value.notUploadedInOrder());
}

}  // namespace lorvane::json
