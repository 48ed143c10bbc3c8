// Which synchronised item a cloud record is about: a song's preference, a local playlist, a pin,
// a listening session or a discovery choice, each named by its own identifier.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

// The five kinds of synchronised item, shared by identities and values; the order is the cases'.
enum class UserCloudKind { preference, playlist, pin, history, discoveryChoice };

class UserCloudIdentity {
public:
    static UserCloudIdentity preference(ResourceID trackID) { return {UserCloudKind::preference, std::move(trackID)}; }
    static UserCloudIdentity playlist(UUID id) { return {UserCloudKind::playlist, id}; }
    static UserCloudIdentity pin(ResourceID resourceID) { return {UserCloudKind::pin, std::move(resourceID)}; }
    static UserCloudIdentity history(UUID id) { return {UserCloudKind::history, id}; }
    static UserCloudIdentity discoveryChoice(std::string key) { return {UserCloudKind::discoveryChoice, std::move(key)}; }

    UserCloudKind kind() const { return kind_; }
    // The payload: a ResourceID for preference and pin, a UUID for playlist and history, the key
    // text for discoveryChoice.
    const std::variant<ResourceID, UUID, std::string>& payload() const { return payload_; }

    // The text that puts records in replica order: this identity as compact JSON with the keys of
    // every object sorted, compared byte by byte (so by Unicode scalar values).
    std::string sortKey() const;

    bool operator==(const UserCloudIdentity&) const = default;

private:
    template <class Payload>
    UserCloudIdentity(UserCloudKind kind, Payload payload) : kind_(kind), payload_(std::move(payload)) {}

    UserCloudKind kind_;
    std::variant<ResourceID, UUID, std::string> payload_;
};

// The case names of the kinds, in the kinds' order: the one key of an identity's or a value's JSON.
inline constexpr std::array<std::string_view, 5> cloudCaseNames{"preference", "playlist", "pin", "history",
                                                                 "discoveryChoice"};

// The case name of a kind ("preference", "playlist", "pin", "history", "discoveryChoice").
std::string_view caseName(UserCloudKind kind);

}  // namespace lorvane

template <>
struct std::hash<lorvane::UserCloudIdentity> {
    std::size_t operator()(const lorvane::UserCloudIdentity& identity) const noexcept;
};

// {"pin": {"_0": {"rawValue": ..., "kind": ..., "origin": ...}}}: exactly one case key.
template <>
struct lorvane::json::Coding<lorvane::UserCloudIdentity> {
    static UserCloudIdentity decode(const Json& value);
    static void encode(Writer& out, const UserCloudIdentity& value);
};
