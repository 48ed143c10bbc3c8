// The identity an item implies, and the single-case JSON of values.
#include "LorvaneCore/storage/UserCloudValue.h"

#include "LorvaneCore/foundation/Hasher.h"

namespace lorvane {

// Gives each of five item types its identity, and gives the value holding one of them its
// equality, hash and JSON. The cloudIdentity overloads serve the visitor in identity(), which
// picks one by the type of the held item. Item and encoded text sit in shared state, so equality
// can stop at an equal pointer and the text is encoded once for that state.
UserCloudIdentity cloudIdentity(const TrackPreference& preference) {
    return UserCloudIdentity::preference(preference.track.id);
}

UserCloudIdentity cloudIdentity(const LocalPlaylist& playlist) { return UserCloudIdentity::playlist(playlist.id); }

UserCloudIdentity cloudIdentity(const PinnedResource& pin) { return UserCloudIdentity::pin(pin.resource.id); }

UserCloudIdentity cloudIdentity(const ListeningSession& session) { return UserCloudIdentity::history(session.id); }

UserCloudIdentity cloudIdentity(const DiscoveryChoice& choice) {
    return UserCloudIdentity::discoveryChoice(choice.identity());
}

UserCloudIdentity UserCloudValue::identity() const {
    return visit([](const auto& item) { return cloudIdentity(item); });
}

bool UserCloudValue::operator==(const UserCloudValue& other) const {
    return shared_ == other.shared_ || shared_->item == other.shared_->item;
}

// Threads that call this together wait for one encoding and then read the same string; the
// reference lasts only as long as the shared state.
const std::string& UserCloudValue::jsonText() const {
    std::call_once(shared_->encodedOnce, [this] { shared_->encoded = json::encodeText(*this); });
    return shared_->encoded;
}

}  // namespace lorvane

std::size_t std::hash<lorvane::UserCloudValue>::operator()(const lorvane::UserCloudValue& value) const noexcept {
    lorvane::Hasher hasher;
    hasher.combine(static_cast<int>(value.kind()));
    value.visit([&](const auto& item) { hasher.combine(item); });
    return hasher.finalize();
}

namespace lorvane::json {

UserCloudValue Coding<UserCloudValue>::decode(const Json& value) {
    const CaseObject found = singleCase(value, cloudCaseNames);
    try {
        if (found.key == "preference") return {required<TrackPreference>(found.payload, "_0")};
        if (found.key == "playlist") return {required<LocalPlaylist>(found.payload, "_0")};
        if (found.key == "pin") return {required<PinnedResource>(found.payload, "_0")};
        if (found.key == "history") return {required<ListeningSession>(found.payload, "_0")};
        // Any key but the four above lands here, so a further case needs its own test before this
        // line.
        return {required<DiscoveryChoice>(found.payload, "_0")};
    } catch (DecodingError& error) {
        // The bare rethrow passes on this same error, now with the case key in its path.
        error.prependPath(std::string(found.key));
        throw;
    }
}

void Coding<UserCloudValue>::encode(Writer& out, const UserCloudValue& value) {
    value.visit([&](const auto& item) { writeCase(out, caseName(value.kind()), item); });
}

}  // namespace lorvane::json
