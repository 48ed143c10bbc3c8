// A playlist the user keeps in Lorvane rather than in Apple Music.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/QueueEntry.h"

namespace lorvane {

struct LocalPlaylist {
    UUID id;
    // Checked by the playlist-name rule before it is stored, not here.
    std::string name;
    // Play order; one song may stand in several entries.
    std::vector<QueueEntry> entries;
    Date createdAt;
    // Set by the editing code on every change.
    Date updatedAt;

    // The entries' songs in play order, one per entry.
    std::vector<Track> tracks() const;

    bool operator==(const LocalPlaylist&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::LocalPlaylist> {
    std::size_t operator()(const lorvane::LocalPlaylist& playlist) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::LocalPlaylist> {
    static LocalPlaylist decode(const Json& value);
    static void encode(Writer& out, const LocalPlaylist& value);
};
