// Hashing and the JSON object form of the user snapshot.
#include "LorvaneCore/model/UserSnapshot.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonStream.h"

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

UserSnapshot Coding<UserSnapshot>::decode(const Json& value) { return decodeMembers(Members(value)); }

UserSnapshot Coding<UserSnapshot>::decodeText(std::string_view text) {
    StreamedDocument document;
    document.streamArray<TrackPreference>({"preferences"});
    document.streamArray<ListeningSession>({"history"});
    document.streamArray<Track>({"library"});
    document.streamArray<MusicResource>({"libraryResources"});
    document.parse(text);
    return decodeMembers(Members(document));
}

UserSnapshot Coding<UserSnapshot>::decodeMembers(const Members& members) {
    const Json& value = members.tree();
    UserSnapshot snapshot;
    snapshot.schemaVersion = required<std::int64_t>(value, "schemaVersion");
    snapshot.preferences = members.requiredArray<TrackPreference>("preferences");
    snapshot.playlists = required<std::vector<LocalPlaylist>>(value, "playlists");
    snapshot.pins = required<std::vector<PinnedResource>>(value, "pins");
    snapshot.history = members.requiredArray<ListeningSession>("history");
    snapshot.library = members.requiredArray<Track>("library");
    snapshot.libraryResources = members.optionalArray<MusicResource>("libraryResources");
    snapshot.librarySyncedAt = optional<Date>(value, "librarySyncedAt");
    snapshot.discoveryChoices = optional<std::vector<DiscoveryChoice>>(value, "discoveryChoices", {});
    return snapshot;
}

void Coding<UserSnapshot>::encode(Writer& out, const UserSnapshot& value) {
    ObjectScope object(out);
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
