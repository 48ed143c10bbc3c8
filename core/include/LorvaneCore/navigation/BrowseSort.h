// The order the user chooses for a browse list: as it arrived, by title, artist or duration.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

enum class BrowseSort { original, title, artist, duration };

template <>
struct RawValues<BrowseSort> {
    static constexpr std::string_view typeName = "BrowseSort";
    static constexpr std::array cases{
        std::pair{BrowseSort::original, std::string_view("original")},
        std::pair{BrowseSort::title, std::string_view("title")},
        std::pair{BrowseSort::artist, std::string_view("artist")},
        std::pair{BrowseSort::duration, std::string_view("duration")},
    };
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::BrowseSort> {
    std::size_t operator()(lorvane::BrowseSort sort) const noexcept {
        return std::hash<std::string_view>{}(lorvane::rawValue(sort));
    }
};
