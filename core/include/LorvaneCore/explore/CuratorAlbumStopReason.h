// CuratorAlbumStopReason: why a walk through a curator's playlists ended before its material ran
// out.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Names the bound that cut a walk short; cursor and page hold it as an optional, so a walk that
// ran out of material has no enumerator here.
enum class CuratorAlbumStopReason { playlistsLimit, tracksLimit, albumsLimit, requestsLimit, repeatedCursor };

template <>
struct RawValues<CuratorAlbumStopReason> {
    static constexpr std::string_view typeName = "CuratorAlbumStopReason";
    // The texts stand apart from the enumerators: renaming one leaves its text as it was, and a
    // new reason needs its own pair.
    static constexpr std::array cases{
        std::pair{CuratorAlbumStopReason::playlistsLimit, std::string_view("playlistsLimit")},
        std::pair{CuratorAlbumStopReason::tracksLimit, std::string_view("tracksLimit")},
        std::pair{CuratorAlbumStopReason::albumsLimit, std::string_view("albumsLimit")},
        std::pair{CuratorAlbumStopReason::requestsLimit, std::string_view("requestsLimit")},
        std::pair{CuratorAlbumStopReason::repeatedCursor, std::string_view("repeatedCursor")},
    };
};

}  // namespace lorvane
