// Where a library artist came from: built from the artists credited on the user's library songs.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

enum class LibraryArtistSource { songCredits };

template <>
struct RawValues<LibraryArtistSource> {
    static constexpr std::string_view typeName = "LibraryArtistSource";
    static constexpr std::array cases{
        std::pair{LibraryArtistSource::songCredits, std::string_view("songCredits")},
    };
};

}  // namespace lorvane
