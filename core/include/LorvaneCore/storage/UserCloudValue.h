// A synchronised item itself, as a cloud record carries it: a preference, a local playlist, a pin,
// a listening session or a discovery choice. The item is immutable and shared between copies, so
// replicas and journals copy cheaply however large their items are.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <variant>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"
#include "LorvaneCore/taste/DiscoveryChoice.h"

namespace lorvane {

class UserCloudValue {
public:
    UserCloudValue(TrackPreference preference) : item_(share(std::move(preference))) {}
    UserCloudValue(LocalPlaylist playlist) : item_(share(std::move(playlist))) {}
    UserCloudValue(PinnedResource pin) : item_(share(std::move(pin))) {}
    UserCloudValue(ListeningSession session) : item_(share(std::move(session))) {}
    UserCloudValue(DiscoveryChoice choice) : item_(share(std::move(choice))) {}

    UserCloudKind kind() const { return static_cast<UserCloudKind>(item_.index()); }

    // The item when it is of type T, else null.
    template <class T>
    const T* getIf() const {
        const auto* shared = std::get_if<std::shared_ptr<const T>>(&item_);
        return shared ? shared->get() : nullptr;
    }

    // Calls `visitor` with the item (one of the five types).
    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit([&](const auto& shared) -> decltype(auto) { return visitor(*shared); }, item_);
    }

    // The identity the item implies: its song's, playlist's, resource's or session's id, or the
    // choice's identity text.
    UserCloudIdentity identity() const;

    // The same case and equal items, over every stored field.
    bool operator==(const UserCloudValue& other) const;

private:
    template <class T>
    static std::shared_ptr<const T> share(T item) {
        return std::make_shared<const T>(std::move(item));
    }

    // Alternatives in the order of UserCloudKind; never null.
    std::variant<std::shared_ptr<const TrackPreference>, std::shared_ptr<const LocalPlaylist>,
                 std::shared_ptr<const PinnedResource>, std::shared_ptr<const ListeningSession>,
                 std::shared_ptr<const DiscoveryChoice>>
        item_;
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
