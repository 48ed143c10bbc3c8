// The song actions menu as values: its entries in order, which are shown and enabled, and the
// local playlists of its "Add to playlist" submenu. Built when the menu opens.
#pragma once

#include <QString>

#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {

struct TrackActionsState {
    enum class Action { addToQueue, addToPlaylist, like, dislike, rest, endRest };

    struct Entry {
        Action action;
        QString title;   // as shown: a stored playlist name keeps its own characters
        QString symbol;  // empty for none
        bool enabled = true;
        bool operator==(const Entry&) const = default;
    };
    struct PlaylistItem {
        UUID id;
        QString name;
        bool operator==(const PlaylistItem&) const = default;
    };

    // The entries in menu order; a divider stands after "Add to playlist".
    std::vector<Entry> entries;
    std::vector<PlaylistItem> playlists;

    bool shows(Action action) const;

    // "End rest" only while the preference has a rest end date, past or future.
    static TrackActionsState of(const TrackPreference* preference, const std::vector<LocalPlaylist>& playlists);

    bool operator==(const TrackActionsState&) const = default;
};

}  // namespace lorvane
