// Identity JSON, its sorted-key text for the replica order, and its hash.
#include "LorvaneCore/storage/UserCloudIdentity.h"

#include <array>

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

namespace {

constexpr std::array<std::string_view, 5> caseNames{"preference", "playlist", "pin", "history", "discoveryChoice"};

// A JSON string literal as the encoder writes it.
std::string jsonString(std::string_view text) { return json::dump(json::Json(std::string(text))); }

}  // namespace

std::string_view caseName(UserCloudKind kind) { return caseNames[static_cast<std::size_t>(kind)]; }

std::string UserCloudIdentity::sortKey() const {
    // Written out directly: this runs for every record each time a replica is built.
    std::string key = "{";
    key += jsonString(caseName(kind_));
    key += ":{\"_0\":";
    if (const auto* id = std::get_if<ResourceID>(&payload_)) {
        key += "{\"kind\":";
        key += jsonString(rawValue(id->kind));
        key += ",\"origin\":";
        key += jsonString(rawValue(id->origin));
        key += ",\"rawValue\":";
        key += jsonString(id->rawValue);
        key += "}";
    } else if (const auto* uuid = std::get_if<UUID>(&payload_)) {
        key += '"' + uuid->uuidString() + '"';
    } else {
        key += jsonString(std::get<std::string>(payload_));
    }
    key += "}}";
    return key;
}

}  // namespace lorvane

std::size_t std::hash<lorvane::UserCloudIdentity>::operator()(const lorvane::UserCloudIdentity& identity) const noexcept {
    lorvane::Hasher hasher;
    hasher.combine(static_cast<int>(identity.kind()));
    std::visit([&](const auto& payload) { hasher.combine(payload); }, identity.payload());
    return hasher.finalize();
}

namespace lorvane::json {

UserCloudIdentity Coding<UserCloudIdentity>::decode(const Json& value) {
    const CaseObject found = singleCase(value, caseNames);
    try {
        if (found.key == "preference") return UserCloudIdentity::preference(required<ResourceID>(found.payload, "_0"));
        if (found.key == "playlist") return UserCloudIdentity::playlist(required<UUID>(found.payload, "_0"));
        if (found.key == "pin") return UserCloudIdentity::pin(required<ResourceID>(found.payload, "_0"));
        if (found.key == "history") return UserCloudIdentity::history(required<UUID>(found.payload, "_0"));
        return UserCloudIdentity::discoveryChoice(required<std::string>(found.payload, "_0"));
    } catch (DecodingError& error) {
        error.prependPath(std::string(found.key));
        throw;
    }
}

void Coding<UserCloudIdentity>::encode(Json& out, const UserCloudIdentity& value) {
    Json payload = Json::object();
    std::visit([&](const auto& item) { put(payload, "_0", item); }, value.payload());
    out = caseObject(caseName(value.kind()), std::move(payload));
}

}  // namespace lorvane::json
