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
    return journal;
}

void Coding<UserCloudJournal>::encode(Writer& out, const UserCloudJournal& value) {
    ObjectScope object(out);
    put(out, "replica", value.replica);
    put(out, "deviceID", value.deviceID);
    putIfPresent(out, "accountID", value.accountID);
}

}  // namespace lorvane::json
