// The names a snapshot run takes for "--scene=", the one list of them: "lorvane --scenes" prints
// it and scripts/snapshots renders what it prints. A name outside this list is refused before the
// run starts, rather than drawn as whatever scene its prefix or the album page would give.
#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

namespace lorvane {

struct SnapshotScenes {
    static constexpr std::string_view names[] = {
        "home",
        "history-notice",
        "discoveries",
        "discoveries-connection",
        "discoveries-universe",
        "discoveries-loading",
        "discoveries-single",
        "discoveries-no-connections",
        "discoveries-many",
        "discoveries-related-playlist",
        "discoveries-updating",
        "playlist",
        "playlist-selected",
        "playlist-name",
        "playlist-name-invalid",
        "playlist-name-rename",
        "playlist-picker",
        "library",
        "library-albums-layout",
        "artist",
        "artist-station",
        "artist-discography",
        "album",
        "album-discs",
        "album-discs-filtered",
        "album-credits",
        "explore-genres",
        "explore-curators",
        "sidebar-hidden",
        "sidebar-playlists",
        "sidebar-liked",
        "sidebar-disliked",
        "sidebar-resting",
        "sidebar-history",
        "sidebar-queue",
        "sidebar-station",
        "empty-browse",
        "empty-noaccess",
        "empty-dismissed",
        "empty-bar",
        "empty-running",
        "empty-running-long",
        "empty-interrupted",
        "empty-closed",
        "empty-failed",
        "empty-nothing",
        "empty-completed",
        "load-loading",
        "load-slow",
        "load-more-failed",
        "load-refreshing",
        "load-kept",
        "load-home-failed",
        "load-home-kept",
        "load-explore-slow",
        "load-artist-more-failed",
        "load-failed-applemusic",
        "load-failed-permission",
        "load-failed-subscription",
        "load-failed-unavailable",
        "load-failed-unknown",
        "preferences-general",
        "preferences-music",
        "preferences-data",
        "preferences-storage",
    };

    static bool isScene(std::string_view name) { return std::ranges::find(names, name) != std::end(names); }

    // The names, ", " between them, for a message.
    static std::string list() {
        std::string text;
        for (const std::string_view name : names) {
            if (!text.empty()) text += ", ";
            text += name;
        }
        return text;
    }
};

}  // namespace lorvane
