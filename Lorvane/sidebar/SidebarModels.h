// What the sidebar reads and asks of the application: the user snapshot, the open tab and page,
// the queue, the station and the continuation, and the playlist, queue and navigation actions.
// The composition root passes an adapter over the models; tests pass a double. Each signal names
// the part that changed, so the sidebar redraws only for what it shows.
#pragma once

#include <QObject>

#include <optional>
#include <vector>

#include "Lorvane/playback/ContinuationUpcoming.h"
#include "Lorvane/tracks/MusicDropModels.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/navigation/SidebarSection.h"

namespace lorvane {

class SidebarModels : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual const UserSnapshot& snapshot() const = 0;
    virtual SidebarSection section() const = 0;
    virtual std::optional<UUID> openPlaylistID() const = 0;
    virtual std::optional<ResourceID> openResourceID() const = 0;
    virtual const QueueState& queue() const = 0;
    // The station shown in place of the queue: only while the player plays a station and its
    // resource is known.
    virtual std::optional<MusicResource> playingStation() const = 0;
    // The station's songs still to come, without those the continuation would skip.
    virtual std::vector<Track> stationUpcoming() const = 0;
    // The continuation started the station after the queue ended.
    virtual bool playsFromSong() const = 0;
    virtual bool continuesWithStation() const = 0;
    virtual std::optional<ContinuationUpcoming> upcoming() const = 0;
    virtual Date now() const = 0;
    virtual MusicDropModels& drops() = 0;

    virtual void setSection(SidebarSection section) = 0;
    virtual void openPlaylist(const UUID& id) = 0;
    virtual void openResource(const MusicResource& resource) = 0;
    virtual bool movePlaylist(const UUID& id, const std::optional<UUID>& before) = 0;
    virtual void deletePlaylist(const UUID& id) = 0;
    virtual void playEntry(const UUID& entryID) = 0;
    virtual void removeEntry(const UUID& entryID) = 0;
    // Schedules the move on the queue's command chain.
    virtual void moveEntry(const UUID& entryID, const std::optional<UUID>& before) = 0;
    // A history or song-tab row: the open page's songs from this one, or this one alone; an
    // explanation instead while nothing may play.
    virtual void playTrack(const Track& track) = 0;
    // Steps the station forward `steps` times, one after the other.
    virtual void skipStation(int steps) = 0;
    virtual void setContinuesWithStation(bool continues) = 0;
    virtual void showError(const QString& message) = 0;

signals:
    void snapshotChanged();
    void sectionChanged();
    void openPageChanged();
    void queueChanged();
    void stationChanged();
    void continuationChanged();
};

}  // namespace lorvane
