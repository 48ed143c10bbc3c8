// A synchronised item itself, as a cloud record carries it: a preference, a local playlist, a pin,
// a listening session or a discovery choice. The item is immutable and shared between copies, so
// replicas and journals copy cheaply however large their items are.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/storage/UserCloudIdentity.h"
#include "LorvaneCore/model/DiscoveryChoice.h"

namespace lorvane {

class UserCloudValue {
public:
    using Item = std::variant<TrackPreference, LocalPlaylist, PinnedResource, ListeningSession, DiscoveryChoice>;

    UserCloudValue(TrackPreference preference) : shared_(share(std::move(preference))) {}
    UserCloudValue(LocalPlaylist playlist) : shared_(share(std::move(playlist))) {}
    UserCloudValue(PinnedResource pin) : shared_(share(std::move(pin))) {}
    UserCloudValue(ListeningSession session) : shared_(share(std::move(session))) {}
    UserCloudValue(DiscoveryChoice choice) : shared_(share(std::move(choice))) {}

    // Alternatives of Item are in the order of UserCloudKind.
    UserCloudKind kind() const { return static_cast<UserCloudKind>(shared_->item.index()); }

    // The item when it is of type T, else null.
    template <class T>
    const T* getIf() const {
        return std::get_if<T>(&shared_->item);
    }

    // Calls `visitor` with the item (one of the five types).
    template <class Visitor>
    decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), shared_->item);
    }

    // The identity the item implies: its song's, playlist's, resource's or session's id, or the
    // choice's identity text.
    UserCloudIdentity identity() const;

    // This value's JSON text, made once and shared by every copy: a journal is written on every
    // save, and most of its values were written before.
    const std::string& jsonText() const;

    // The same case and equal items, over every stored field.
    bool operator==(const UserCloudValue& other) const;

private:
    struct Shared {
        template <class T>
        explicit Shared(T value) : item(std::move(value)) {}

        const Item item;
        mutable std::once_flag encodedOnce;
        mutable std::string encoded;
    };

    template <class T>
    static std::shared_ptr<const Shared> share(T item) {
        return std::make_shared<const Shared>(std::move(item));
    }

    // Never null.
    std::shared_ptr<const Shared> shared_;
};

// The identity each kind of item implies, without wrapping it in a value.
UserCloudIdentity cloudIdentity(const TrackPreference& preference);
UserCloudIdentity cloudIdentity(const LocalPlaylist& playlist);
UserCloudIdentity cloudIdentity(const PinnedResource& pin);
UserCloudIdentity cloudIdentity(const ListeningSession& session);
UserCloudIdentity cloudIdentity(const DiscoveryChoice& choice);

// The identities of a list's items, in the list's order.
template <class List>
std::vector<UserCloudIdentity> cloudIdentities(const List& items) {
    std::vector<UserCloudIdentity> all;
    all.reserve(items.size());
    for (const auto& item : items) all.push_back(cloudIdentity(item));
    return all;
}

}  // namespace lorvane

template <>
struct std::hash<lorvane::UserCloudValue> {
    std::size_t operator()(const lorvane::UserCloudValue& value) const noexcept;
};

// {"playlist": {"_0": {...the playlist's own JSON...}}}: exactly one case key.
template <>
struct lorvane::json::Coding<lorvane::UserCloudValue> {
    static UserCloudValue decode(const Json& value);
    static void encode(Writer& out, const UserCloudValue& value);
};
