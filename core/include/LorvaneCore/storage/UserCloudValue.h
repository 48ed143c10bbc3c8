// A synchronised item itself, as a cloud record carries it: a preference, a local playlist, a pin,
// a listening session or a discovery choice.
#pragma once

#include <cstddef>
#include <functional>
#include <variant>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"
#include "LorvaneCore/taste/DiscoveryChoice.h"

namespace lorvane {

struct UserCloudValue {
    // Alternatives in the order of UserCloudKind.
    using Item = std::variant<TrackPreference, LocalPlaylist, PinnedResource, ListeningSession, DiscoveryChoice>;

    Item item;

    UserCloudKind kind() const { return static_cast<UserCloudKind>(item.index()); }
    // The identity the item implies: its song's, playlist's, resource's or session's id, or the
    // choice's identity text.
    UserCloudIdentity identity() const;

    // The same case and equal items, over every stored field.
    bool operator==(const UserCloudValue&) const = default;
};

// The identity each kind of item implies, without wrapping it in a value.
UserCloudIdentity cloudIdentity(const TrackPreference& preference);
UserCloudIdentity cloudIdentity(const LocalPlaylist& playlist);
UserCloudIdentity cloudIdentity(const PinnedResource& pin);
UserCloudIdentity cloudIdentity(const ListeningSession& session);
UserCloudIdentity cloudIdentity(const DiscoveryChoice& choice);

}  // namespace lorvane

template <>
struct std::hash<lorvane::UserCloudValue> {
    std::size_t operator()(const lorvane::UserCloudValue& value) const noexcept;
};

// {"playlist": {"_0": {...the playlist's own JSON...}}}: exactly one case key.
template <>
struct lorvane::json::Coding<lorvane::UserCloudValue> {
    static UserCloudValue decode(const Json& value);
    static void encode(Json& out, const UserCloudValue& value);
};
