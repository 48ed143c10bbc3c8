// The rules of the sidebar's playlists tab without any view: which playlists a filter keeps,
// where a playlist goes when stepped up or down, and where the keyboard focus moves between rows.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/navigation/SidebarPlaylistFocus.h"

namespace lorvane {

struct SidebarPlaylistRules {
    static constexpr std::size_t importedPage = 50;

    // A move of a local playlist: before `before`, or to the end when there is none.
    struct Move {
        UUID playlistID;
        std::optional<UUID> before;
        bool operator==(const Move&) const = default;
    };

    // An empty filter keeps every name; otherwise case and diacritics are ignored and the filter
    // is used as typed (not trimmed).
    static bool passes(std::string_view name, std::string_view filter);
    // Positions, in stored order, of the playlists the filter keeps.
    static std::vector<std::size_t> filteredPlaylists(const std::vector<LocalPlaylist>& playlists,
                                                      std::string_view filter);
    // Positions of the library resources that are playlists and whose title the filter keeps.
    static std::vector<std::size_t> importedPlaylists(const std::vector<MusicResource>& resources,
                                                      std::string_view filter);

    // One step up (offset < 0) or down (offset > 0) in the full stored order; none when the
    // playlist is missing or already at that end.
    static std::optional<Move> stepPlaylist(const std::vector<LocalPlaylist>& playlists, const UUID& id, int offset);

    // The rows the keyboard walks through: the listed local playlists, then the listed imported
    // ones (no more than `importedLimit`).
    static std::vector<SidebarPlaylistFocus> focusOrder(const std::vector<LocalPlaylist>& playlists,
                                                        const std::vector<std::size_t>& filtered,
                                                        const std::vector<MusicResource>& resources,
                                                        const std::vector<std::size_t>& imported,
                                                        std::size_t importedLimit);
    // The row before or after `from`; none when `from` is not listed or is at that end.
    static std::optional<SidebarPlaylistFocus> moveFocus(const std::vector<SidebarPlaylistFocus>& order,
                                                         const SidebarPlaylistFocus& from, bool backward);
};

}  // namespace lorvane
