// The sidebar's keyboard stops.
#include "Lorvane/sidebar/SidebarStops.h"

#include <algorithm>

namespace lorvane {

using StopKind = SidebarItem::Kind;

// Translates between list items and the stop that holds the keys. An item's index leads through
// the snapshot to a playlist's identity, so items and snapshot must belong together; an index past
// the snapshot's end gives no playlist. The stops are computed afresh from the items on each call,
// and only the held identity is kept.
std::optional<SidebarPlaylistFocus> SidebarStops::playlistOf(const SidebarItem& item, const UserSnapshot& snapshot) {
    if (item.kind == StopKind::localPlaylist && item.index < snapshot.playlists.size()) {
        return SidebarPlaylistFocus::local(snapshot.playlists[item.index].id);
    }
    if (item.kind == StopKind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        return SidebarPlaylistFocus::imported(snapshot.libraryResources[item.index].id);
    }
    return std::nullopt;
}

std::vector<int> SidebarStops::of(const std::vector<SidebarItem>& items, const UserSnapshot& snapshot) const {
    std::vector<int> stops;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SidebarItem& item = items[i];
        if (walksActivity) {
            // A song without a selection has no identity to hold, so the keys pass over it.
            if ((item.kind == StopKind::track && item.selection) || item.kind == StopKind::loadMore) stops.push_back(int(i));
        } else if (const auto shown = playlistOf(item, snapshot); shown && std::ranges::find(order, *shown) != order.end()) {
            // The order list only filters here; the result follows the items' own order.
            stops.push_back(int(i));
        }
    }
    return stops;
}

std::optional<int> SidebarStops::held(const std::vector<SidebarItem>& items, const UserSnapshot& snapshot) const {
    // Without this check an empty playlist would equal the empty result of the first row that
    // shows no playlist, and an empty activity would be dereferenced below.
    if (walksActivity ? !activity && !loadMore : !playlist) return std::nullopt;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SidebarItem& item = items[i];
        const bool holds = !walksActivity ? playlistOf(item, snapshot) == playlist
                           : loadMore     ? item.kind == StopKind::loadMore
                                          : item.kind == StopKind::track && item.selection && *item.selection == *activity;
        if (holds) return int(i);
    }
    return std::nullopt;
}

void SidebarStops::hold(const SidebarItem& item, const UserSnapshot& snapshot) {
    if (const auto shown = playlistOf(item, snapshot)) {
        playlist = shown;
        return;
    }
    // Song and "Load more" exclude each other, so taking one clears the other. The playlist is
    // left as it was.
    loadMore = item.kind == StopKind::loadMore;
    activity = loadMore ? std::nullopt : item.selection;
}

void SidebarStops::release() {
    activity.reset();
    loadMore = false;
}

}  // namespace lorvane
