// SongAttribution: whom a song is credited to and which album it belongs to, under the song's
// identifier.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

struct SongAttribution {
    ResourceID id{};
    // In the order of the song's artists; empty when it has none.
    std::vector<MusicResource> artists{};
    // The song's first album.
    std::optional<MusicResource> album{};

    bool operator==(const SongAttribution&) const = default;
};

}  // namespace lorvane

// "id" and "artists" are required; "album" is written only when present.
template <>
struct lorvane::json::Coding<lorvane::SongAttribution> {
    static SongAttribution decode(const Json& value);
    static void encode(Json& out, const SongAttribution& value);
};
