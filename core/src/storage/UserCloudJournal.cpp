// The journal's account binding, its next revision and its JSON object.
#include "LorvaneCore/storage/UserCloudJournal.h"

#include <algorithm>
#include <limits>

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
    const std::uint64_t block = highest / counterBlock + 1;
    if (block > std::numeric_limits<std::uint64_t>::max() / counterBlock) throw UserCloudError(UserCloudError::Case::clockExhausted);
    // Random in an identifier made at random: two machines that change items in one block take
    // counters of their own, unless their identifiers share the first two bytes.
    const std::uint64_t room = std::uint64_t{deviceID.bytes()[0]} << 8 | deviceID.bytes()[1];
    return {block * counterBlock + room * counterRoom, deviceID};
}

void UserCloudJournal::appendRecordJsonText(std::string& text, const UserCloudRecord& record) {
    json::TextWriter writer(text);
    json::write(writer, record);
}

void UserCloudJournal::appendRecordJsonTextAfresh(std::string& text, const UserCloudRecord& record) {
    json::TextWriter writer(text);
    json::Coding<UserCloudRecord>::encodeAfresh(writer, record);
}

std::string UserCloudJournal::jsonText() const { return json::encodeText(*this); }

UserCloudJournal UserCloudJournal::rebuiltFrom(const UserSnapshot& saved, UUID deviceID) {
    UserCloudJournal journal(deviceID);
    UserSnapshot none;
    none.schemaVersion = saved.schemaVersion;
    journal.capture(none, saved);
    std::vector<UserCloudRecord> records = journal.replica.records();
    for (UserCloudRecord& record : records) record.revision = UserCloudRevision{0, deviceID};
    journal.replica = UserCloudReplica(UserCloudReplica::currentSchemaVersion, std::move(records));
    journal.rebuilt = true;
    return journal;
}

void UserCloudJournal::liftAfterRebuild(const UserCloudReplica& remote) {
    std::uint64_t highest = 0;
    for (const auto& record : remote.records()) highest = std::max(highest, record.revision.counter);
    rebuilt = false;
    if (highest == 0) return;
    // Whole blocks, so each lifted change keeps its device's room and each new place its offset
    // above the change it was made on: the revision rule of capture holds across the lift.
    const std::uint64_t blocks = highest / counterBlock + 1;
    if (blocks > std::numeric_limits<std::uint64_t>::max() / counterBlock) throw UserCloudError(UserCloudError::Case::clockExhausted);
    const std::uint64_t lift = blocks * counterBlock;
    std::vector<UserCloudRecord> records = replica.records();
    for (UserCloudRecord& record : records) {
        // Below counterRoom stand the rebuild's own records (0) and new places given to them: those
        // places carry the values the rebuild read back, which another machine may have changed
        // meanwhile, so they are left to give way to what the cloud holds of the item.
        if (record.revision.deviceID != deviceID || record.revision.counter < counterRoom) continue;
        if (record.revision.counter > std::numeric_limits<std::uint64_t>::max() - lift) {
            throw UserCloudError(UserCloudError::Case::clockExhausted);
        }
        record.revision.counter += lift;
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
    return journal;
}

void Coding<UserCloudJournal>::encode(Writer& out, const UserCloudJournal& value) {
    ObjectScope object(out);
    put(out, "replica", value.replica);
    put(out, "deviceID", value.deviceID);
    putIfPresent(out, "accountID", value.accountID);
    // Written only while set: a journal that was never rebuilt reads as before everywhere.
    if (value.rebuilt) put(out, "rebuilt", true);
}

}  // namespace lorvane::json
