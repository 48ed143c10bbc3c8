// The whole of one user's own data as one value: preferences, local playlists, pins, listening
// history, the imported library and the discovery choices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/SharedChunkList.h"
#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/model/ListeningSession.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/model/DiscoveryChoice.h"

namespace lorvane {

// A default-built snapshot is the empty one: version 1, every list empty, never imported. Copies
// share their lists until one is changed, so a copy to change one preference copies no library.
struct UserSnapshot {
    static constexpr std::int64_t currentSchemaVersion = 1;

    // Kept as read, whatever integer a stored snapshot carries.
    std::int64_t schemaVersion = currentSchemaVersion;
    // Several entries may name one recording; the preference index gives one answer per recording.
    // In chunks: a like changes one preference, and copies one chunk of them.
    SharedChunkList<TrackPreference> preferences;
    // In the user's order.
    SharedList<LocalPlaylist> playlists;
    // In pin order.
    SharedList<PinnedResource> pins;
    // Most recently recorded first, at most ListeningHistory::limit.
    SharedList<ListeningSession> history;
    // The library parts (library, libraryResources, librarySyncedAt) stay on this machine; the
    // rest is synchronised.
    SharedList<Track> library;
    SharedList<MusicResource> libraryResources;
    // Absent before the first import.
    std::optional<Date> librarySyncedAt;
    SharedList<DiscoveryChoice> discoveryChoices;

    // Over all nine fields; lists element by element (shared lists by identity), so order matters.
    bool operator==(const UserSnapshot&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::UserSnapshot> {
    std::size_t operator()(const lorvane::UserSnapshot& snapshot) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::UserSnapshot> {
    // "libraryResources" and "discoveryChoices" may be missing or null (older snapshots): they
    // read as empty lists and are always written.
    static UserSnapshot decode(const Json& value);
    // Reads the members whether they come from a whole tree or from a streamed text.
    static UserSnapshot decodeMembers(const Members& members);
    // Decodes the library, history, preferences and library resources element by element.
    static UserSnapshot decodeText(std::string_view text);
    static void encode(Writer& out, const UserSnapshot& value);
};
