// Identity JSON, its sorted-key text for the replica order, and its hash.
#include "LorvaneCore/storage/UserCloudIdentity.h"

#include <array>

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

namespace {

// A JSON string literal: quotes and backslashes escaped, control characters as the encoder
// writes them, every other byte as it is.
std::string jsonString(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '"';
    for (const char c : text) {
        // Compared as unsigned because char may be signed: the UTF-8 byte 0xC3 would then be
        // negative, fall below 0x20 and be escaped instead of copied.
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': literal += "\\\""; break;
        case '\\': literal += "\\\\"; break;
        case '\b': literal += "\\b"; break;
        case '\f': literal += "\\f"; break;
        case '\n': literal += "\\n"; break;
        case '\r': literal += "\\r"; break;
        case '\t': literal += "\\t"; break;
        default:
            if (byte < 0x20) {
                literal += "\\u00";
                literal += hex[byte >> 4];
                literal += hex[byte & 0xF];
            } else {
                literal += c;
            }
        }
    }
    literal += '"';
    return literal;
}

}  // namespace

// The kind's numeric value is the index, so the enumerators and cloudCaseNames must keep the same
// order.
std::string_view caseName(UserCloudKind kind) { return cloudCaseNames[static_cast<std::size_t>(kind)]; }

// The case name comes first, as in {"pin":{"_0":...}}, which keeps records of one kind together in
// replica order. Capture's binary searches compare these keys, so a change to this text changes
// the order they depend on.
std::string UserCloudIdentity::sortKey() const {
    // Written out directly: this runs for every record each time a replica is built.
    std::string key;
    key.reserve(96);
    key += '{';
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
        // Hex digits and hyphens need no escaping.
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
    // Mixed in first because kinds share payload types: a preference and a pin of one resource
    // feed the hasher different input.
    hasher.combine(static_cast<int>(identity.kind()));
    std::visit([&](const auto& payload) { hasher.combine(payload); }, identity.payload());
    return hasher.finalize();
}

namespace lorvane::json {

UserCloudIdentity Coding<UserCloudIdentity>::decode(const Json& value) {
    // Outside the try, since there is no case name to add to an error until this succeeds.
    const CaseObject found = singleCase(value, cloudCaseNames);
    try {
        if (found.key == "preference") return UserCloudIdentity::preference(required<ResourceID>(found.payload, "_0"));
        if (found.key == "playlist") return UserCloudIdentity::playlist(required<UUID>(found.payload, "_0"));
        if (found.key == "pin") return UserCloudIdentity::pin(required<ResourceID>(found.payload, "_0"));
        if (found.key == "history") return UserCloudIdentity::history(required<UUID>(found.payload, "_0"));
        // Takes every name not matched above, so a kind added to cloudCaseNames needs its own test
        // before this line.
        return UserCloudIdentity::discoveryChoice(required<std::string>(found.payload, "_0"));
    } catch (DecodingError& error) {
        // Caught by reference and rethrown as the same object, so the caller sees the path with
        // the case name in front.
        error.prependPath(std::string(found.key));
        throw;
    }
}

void Coding<UserCloudIdentity>::encode(Writer& out, const UserCloudIdentity& value) {
    // The payload's own type selects how it is written; the kind supplies only the key that decode
    // later branches on.
    std::visit([&](const auto& item) { writeCase(out, caseName(value.kind()), item); }, value.payload());
}

}  // namespace lorvane::json
