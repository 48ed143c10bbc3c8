// The categories of the library's browse lists, in the order the category row shows them.
#pragma once

#include <array>

namespace lorvane {

enum class BrowseCategory { all, playlists, artists, albums, songs, stations };

inline constexpr std::array allBrowseCategories{
    BrowseCategory::all,   BrowseCategory::playlists, BrowseCategory::artists,
    BrowseCategory::albums, BrowseCategory::songs,    BrowseCategory::stations,
};

}  // namespace lorvane
