// Hashing and the JSON object form of the user snapshot.
#include "LorvaneCore/model/UserSnapshot.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonStream.h"

// Hashes a user snapshot and converts it to and from a JSON object. Both decoders end in
// decodeMembers, which reads through a Members view: decode wraps a parsed tree, while decodeText
// parses text with four arrays registered for streaming. A new snapshot member has to be added to
// decodeMembers and encode under the same name, and to the hash if it should tell snapshots apart.
std::size_t std::hash<lorvane::UserSnapshot>::operator()(const lorvane::UserSnapshot& snapshot) const noexcept {
    lorvane::Hasher hasher;
    // The size goes in because the preferences are then combined one by one; without it nothing
    // would mark where they end and the playlists begin.
    hasher.combine(snapshot.schemaVersion).combine(snapshot.preferences.size());
    for (const lorvane::TrackPreference& preference : snapshot.preferences) hasher.combine(preference);
    return hasher
        .combine(snapshot.playlists.items())
        .combine(snapshot.pins.items())
        .combine(snapshot.history.items())
        .combine(snapshot.library.items())
        .combine(snapshot.libraryResources.items())
        .combine(snapshot.librarySyncedAt)
        .combine(snapshot.discoveryChoices.items())
        .finalize();
}

namespace lorvane::json {

UserSnapshot Coding<UserSnapshot>::decode(const Json& value) { return decodeMembers(Members(value)); }

UserSnapshot Coding<UserSnapshot>::decodeText(std::string_view text) {
    StreamedDocument document;
    // Registration has to come before parse. These four arrays are the ones decodeMembers reads
    // through members instead of the tree, with the same names and element types.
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
    // The members from here on may be absent, while those above are required.
    snapshot.libraryResources = members.optionalArray<MusicResource>("libraryResources");
    snapshot.librarySyncedAt = optional<Date>(value, "librarySyncedAt");
    snapshot.discoveryChoices = optional<std::vector<DiscoveryChoice>>(value, "discoveryChoices", {});
    return snapshot;
}

void Coding<UserSnapshot>::encode(Writer& out, const UserSnapshot& value) {
    ObjectScope object(out);
    put(out, "schemaVersion", value.schemaVersion);
    put(out, "preferences", value.preferences.toVector());
    put(out, "playlists", value.playlists.items());
    put(out, "pins", value.pins.items());
    put(out, "history", value.history.items());
    put(out, "library", value.library.items());
    put(out, "libraryResources", value.libraryResources.items());
    // Left out when there is no sync date, which decodeMembers accepts.
    putIfPresent(out, "librarySyncedAt", value.librarySyncedAt);
    put(out, "discoveryChoices", value.discoveryChoices.items());
}

}  // namespace lorvane::json
