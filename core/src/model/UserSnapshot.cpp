// Hashing and the JSON object form of the user snapshot.
#include "LorvaneCore/model/UserSnapshot.h"

#include "LorvaneCore/foundation/Hasher.h"

std::size_t std::hash<lorvane::UserSnapshot>::operator()(const lorvane::UserSnapshot& snapshot) const noexcept {
    return lorvane::Hasher()
        .combine(snapshot.schemaVersion)
        .combine(snapshot.preferences)
        .combine(snapshot.playlists)
        .combine(snapshot.pins)
        .combine(snapshot.history)
        .combine(snapshot.library)
        .combine(snapshot.libraryResources)
        .combine(snapshot.librarySyncedAt)
        .combine(snapshot.discoveryChoices)
        .finalize();
}

namespace lorvane::json {

UserSnapshot Coding<UserSnapshot>::decode(const Json& value) {
    UserSnapshot snapshot;
    snapshot.schemaVersion = required<std::int64_t>(value, "schemaVersion");
    snapshot.preferences = required<std::vector<TrackPreference>>(value, "preferences");
    snapshot.playlists = required<std::vector<LocalPlaylist>>(value, "playlists");
    snapshot.pins = required<std::vector<PinnedResource>>(value, "pins");
    snapshot.history = required<std::vector<ListeningSession>>(value, "history");
    snapshot.library = required<std::vector<Track>>(value, "library");
    snapshot.libraryResources = optional<std::vector<MusicResource>>(value, "libraryResources", {});
    snapshot.librarySyncedAt = optional<Date>(value, "librarySyncedAt");
    snapshot.discoveryChoices = optional<std::vector<DiscoveryChoice>>(value, "discoveryChoices", {});
    return snapshot;
}

void Coding<UserSnapshot>::encode(Json& out, const UserSnapshot& value) {
    out = Json::object();
    out.get_ref<Json::object_t&>().reserve(9);
    put(out, "schemaVersion", value.schemaVersion);
    put(out, "preferences", value.preferences);
    put(out, "playlists", value.playlists);
    put(out, "pins", value.pins);
    put(out, "history", value.history);
    put(out, "library", value.library);
    put(out, "libraryResources", value.libraryResources);
    putIfPresent(out, "librarySyncedAt", value.librarySyncedAt);
    put(out, "discoveryChoices", value.discoveryChoices);
}

}  // namespace lorvane::json
