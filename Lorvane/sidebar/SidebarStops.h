// Where the keyboard stands in the sidebar's list. The list is one Tab stop; inside it the keys
// walk its stops: on the playlists tab the playlist rows in their order, on the activity tabs the
// songs and then "Load more". The stop is kept by identity (a playlist, a song's selection, or
// "Load more"), never by position, so a list that changes under the keys keeps it on its row.
#pragma once

#include <optional>
#include <vector>

#include "Lorvane/sidebar/SidebarItem.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/navigation/SidebarPlaylistFocus.h"

namespace lorvane {

struct SidebarStops {
    // The playlists the keys may stop at, in their order (the visible local ones, then the
    // visible imported ones).
    std::vector<SidebarPlaylistFocus> order;
    // The activity tabs walk songs; the playlists tab walks playlists.
    bool walksActivity = false;
    std::optional<SidebarPlaylistFocus> playlist;
    std::optional<SidebarActivitySelection> activity;
    bool loadMore = false;

    // The playlist a playlist row shows; none for other rows.
    static std::optional<SidebarPlaylistFocus> playlistOf(const SidebarItem& item, const UserSnapshot& snapshot);
    // The items the keys stop at, in the order they walk them.
    std::vector<int> of(const std::vector<SidebarItem>& items, const UserSnapshot& snapshot) const;
    // The item of the stop that holds the keys, if it is listed.
    std::optional<int> held(const std::vector<SidebarItem>& items, const UserSnapshot& snapshot) const;
    // The keys go to the item: its playlist, its song or "Load more".
    void hold(const SidebarItem& item, const UserSnapshot& snapshot);
    // No stop holds the keys.
    void release();
};

}  // namespace lorvane
