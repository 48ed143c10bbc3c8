// The category tab of a browse list: everything, or one kind of item.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Pairs each browse category with a fixed text and hashes a category through its raw value instead
// of its number. The row order and the text table are separate lists written by hand, so a new
// enumerator has to be added to both.
enum class BrowseCategory { all, playlists, artists, albums, songs, stations };

// In the order the category row shows them.
inline constexpr std::array allBrowseCategories{
    BrowseCategory::all,   BrowseCategory::playlists, BrowseCategory::artists,
    BrowseCategory::albums, BrowseCategory::songs,    BrowseCategory::stations,
};

template <>
struct RawValues<BrowseCategory> {
    static constexpr std::string_view typeName = "BrowseCategory";
    // The array's size is deduced from its entries, so a category left out here still compiles.
    static constexpr std::array cases{
        std::pair{BrowseCategory::all, std::string_view("all")},
        std::pair{BrowseCategory::playlists, std::string_view("playlists")},
        std::pair{BrowseCategory::artists, std::string_view("artists")},
        std::pair{BrowseCategory::albums, std::string_view("albums")},
        std::pair{BrowseCategory::songs, std::string_view("songs")},
        std::pair{BrowseCategory::stations, std::string_view("stations")},
    };
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::BrowseCategory> {
    std::size_t operator()(lorvane::BrowseCategory category) const noexcept {
        // Equal categories have equal raw values and so equal hashes, which unordered containers
        // need.
        return std::hash<std::string_view>{}(lorvane::rawValue(category));
    }
};
