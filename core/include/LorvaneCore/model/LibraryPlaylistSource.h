// Where a library playlist came from. Only playlists read from the web API's list of the user's
// library playlists carry one, which keeps them apart from the platform's own library reads.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

enum class LibraryPlaylistSource { appleMusicAPI };

template <>
struct RawValues<LibraryPlaylistSource> {
    static constexpr std::string_view typeName = "LibraryPlaylistSource";
    static constexpr std::array cases{
        std::pair{LibraryPlaylistSource::appleMusicAPI, std::string_view("appleMusicAPI")},
    };
};

}  // namespace lorvane
