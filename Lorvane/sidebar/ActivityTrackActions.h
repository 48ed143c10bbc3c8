// The standard actions of a song in the sidebar's lists: add to the queue, add to a local
// playlist, and the like, rest and dislike switches, read from the song's stored preference when
// the menu opens.
#pragma once

#include <QMenu>
#include <QString>

#include <optional>
#include <vector>

#include "Lorvane/tracks/TrackRowModels.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/TrackPreference.h"

namespace lorvane {

struct ActivityTrackActionsState {
    struct Playlist {
        UUID id;
        QString name;  // as stored
        bool operator==(const Playlist&) const = default;
    };
    bool liked = false;
    bool resting = false;
    bool disliked = false;
    std::vector<Playlist> playlists;

    static ActivityTrackActionsState of(const std::optional<TrackPreference>& preference, Date now,
                                        const std::vector<LocalPlaylist>& playlists);
    bool operator==(const ActivityTrackActionsState&) const = default;
};

struct ActivityTrackActions {
    // Appends the entries to `menu`; they act on `track` through `models` when chosen.
    static void fill(QMenu& menu, const Track& track, TrackRowModels& models);
};

}  // namespace lorvane
