// What a resource identifier names: a song, album, artist, playlist or station.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Ties each kind to a fixed text through RawValues; ResourceID equality includes the kind, so one
// raw identifier under two kinds is two identifiers.
enum class ResourceKind { song, album, artist, playlist, station };

template <>
struct RawValues<ResourceKind> {
    static constexpr std::string_view typeName = "ResourceKind";
    // ResourceID's tie-break compares these texts, not enumerator order: "album" sorts before
    // "song", though song is declared first.
    static constexpr std::array cases{
        std::pair{ResourceKind::song, std::string_view("song")},
        std::pair{ResourceKind::album, std::string_view("album")},
        std::pair{ResourceKind::artist, std::string_view("artist")},
        std::pair{ResourceKind::playlist, std::string_view("playlist")},
        std::pair{ResourceKind::station, std::string_view("station")},
    };
};

}  // namespace lorvane
