// The sections of the sidebar's activity lists, in tab order; raw texts are the case names.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

enum class SidebarSection { playlists, queue, history, liked, disliked, resting };

template <>
struct RawValues<SidebarSection> {
    static constexpr std::string_view typeName = "SidebarSection";
    static constexpr std::array cases{
        std::pair{SidebarSection::playlists, std::string_view("playlists")},
        std::pair{SidebarSection::queue, std::string_view("queue")},
        std::pair{SidebarSection::history, std::string_view("history")},
        std::pair{SidebarSection::liked, std::string_view("liked")},
        std::pair{SidebarSection::disliked, std::string_view("disliked")},
        std::pair{SidebarSection::resting, std::string_view("resting")},
    };
};

}  // namespace lorvane
