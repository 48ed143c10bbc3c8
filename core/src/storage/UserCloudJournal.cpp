// The journal's account binding, its next revision and its JSON object.
#include "LorvaneCore/storage/UserCloudJournal.h"

#include <algorithm>
#include <limits>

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

void UserCloudJournal::appendRecordJsonText(std::string& text, const UserCloudRecord& record) {
    text += R"({"identity":)";
    text += json::encodeText(record.identity);
    text += R"(,"revision":{"counter":)";
    text += std::to_string(record.revision.counter);
    text += R"(,"deviceID":")";
    text += record.revision.deviceID.uuidString();
    text += R"("},"position":)";
    text += std::to_string(record.position);
    if (record.value) {
        text += R"(,"value":)";
        text += record.value->jsonText();
    }
    text += '}';
}

std::string UserCloudJournal::jsonText() const {
    std::string text = R"({"replica":{"schemaVersion":)";
    text += std::to_string(replica.schemaVersion());
    text += R"(,"records":[)";
    bool first = true;
    for (const auto& record : replica.records()) {
        if (!first) text += ',';
        first = false;
        appendRecordJsonText(text, record);
    }
    text += R"(]},"deviceID":")";
    text += deviceID.uuidString();
    text += '"';
    if (accountID) {
        text += R"(,"accountID":)";
        text += json::dump(json::Json(*accountID));
    }
    text += '}';
    return text;
}

}  // namespace lorvane

namespace lorvane::json {

UserCloudJournal Coding<UserCloudJournal>::decode(const Json& value) {
    auto replica = required<UserCloudReplica>(value, "replica");
    UserCloudJournal journal(required<UUID>(value, "deviceID"));
    journal.replica = std::move(replica);
    journal.accountID = optional<std::string>(value, "accountID");
    return journal;
}

void Coding<UserCloudJournal>::encode(Json& out, const UserCloudJournal& value) {
    out = Json::object();
    put(out, "replica", value.replica);
    put(out, "deviceID", value.deviceID);
    putIfPresent(out, "accountID", value.accountID);
}

}  // namespace lorvane::json
