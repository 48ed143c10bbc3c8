// What applying a dropped payload needs of the models: the queue and the local playlists to
// resolve entries, and the queue and playlist edits. The composition root passes an adapter over
// Playback, UserData and Collections; tests pass a double.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class MusicDropModels {
public:
    virtual ~MusicDropModels() = default;

    // How dropped data is read: the artwork host the program trusts for the songs' covers (the
    // demo's own in the demo), and the "DragDrop" log.
    virtual ArtworkTrust artworkTrust() const { return {}; }
    virtual Log dragLog() const { return Log("DragDrop", nullptr); }

    virtual const QueueState& queue() const = 0;
    // Schedules the move on Playback's command chain (Playback.schedule with Playback.moveEntry).
    virtual void moveQueueEntry(const UUID& entryID, const std::optional<UUID>& before) = 0;
    // Playback.addTracks: refuses excluded songs, or hands them to a playing station, by itself.
    virtual void addToQueue(std::vector<Track> tracks, const std::optional<UUID>& before) = 0;

    virtual const std::vector<LocalPlaylist>& playlists() const = 0;
    virtual bool insertTracks(const std::vector<Track>& tracks, const UUID& playlistID,
                              const std::optional<UUID>& before) = 0;
    virtual void moveEntry(const UUID& entryID, const UUID& playlistID, const std::optional<UUID>& before) = 0;
    virtual bool moveEntriesBefore(const std::vector<UUID>& entryIDs, const UUID& playlistID,
                                   const std::optional<UUID>& before) = 0;
};

}  // namespace lorvane
