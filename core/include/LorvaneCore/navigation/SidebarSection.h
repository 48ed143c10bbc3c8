// The activity tab chosen in the sidebar.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Each tab is paired with a text in the RawValues table, and the hash is taken from that text, so
// a new case needs its pair there too.
enum class SidebarSection { playlists, queue, history, liked, disliked, resting };

template <>
struct RawValues<SidebarSection> {
    static constexpr std::string_view typeName = "SidebarSection";
    // The explicit string_view keeps every pair the same type, which the deduced array type
    // requires; a bare literal would make a different pair.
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

template <>
struct std::hash<lorvane::SidebarSection> {
    std::size_t operator()(lorvane::SidebarSection section) const noexcept {
        // Equal sections give equal text and so equal hashes.
        return std::hash<std::string_view>{}(lorvane::rawValue(section));
    }
};
