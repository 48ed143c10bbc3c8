// What a song row reads and does, narrowed to one interface the song list is given in its Parts:
// the stored preference, the play gate, the page selection and the actions on a song. The
// composition root passes an adapter over Taste, UserData, Playback, PageSelection, Collections
// and Search; `changed` joins the change signals of everything a row shows.
#pragma once

#include <QObject>

#include <optional>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreference.h"
#include "LorvaneCore/navigation/MusicDrag.h"
#include "LorvaneCore/navigation/TrackSelectionGesture.h"
#include "LorvaneCore/navigation/TrackSelectionID.h"
#include "Lorvane/tracks/TrackCredits.h"

namespace lorvane {

class TrackRowModels : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Taste.shownPreference: Taste's shared lookup, never rebuilt for a new library at paint.
    virtual std::optional<TrackPreference> preference(const Track& track) = 0;
    virtual Date now() const = 0;
    // Whether any song may show as resting at `now`; a list asks its rows only when one may.
    virtual bool anyResting(Date) { return true; }
    virtual bool canPlay() const = 0;
    virtual bool isPreparing() const = 0;
    virtual std::vector<LocalPlaylist> localPlaylists() const = 0;

    // The open page's selection: its row order, whether a row is selected, a click on a row, and
    // the payload of a drag from a row (which selects an unselected row alone first).
    virtual std::vector<TrackSelectionID> rowOrder() = 0;
    // PageSelection.contains: only a selection made on the open page counts there.
    virtual bool isSelected(const Track& track, const std::optional<UUID>& occurrence) const = 0;
    virtual void click(const TrackSelectionID& row, TrackSelectionGesture gesture,
                       const std::vector<TrackSelectionID>& order) = 0;
    virtual MusicDrag dragPayload(const Track& track, const std::optional<UUID>& occurrence,
                                  const std::vector<TrackSelectionID>& order) = 0;
    // How a row's drag writes its songs: the artwork host the program trusts for their covers,
    // and the "DragDrop" log.
    virtual ArtworkTrust artworkTrust() const { return {}; }
    virtual Log dragLog() const { return Log("DragDrop", nullptr); }

    // The row's play action: the page from this song, or an explanation when playing is not
    // possible.
    virtual void play(const Track& track, const std::optional<UUID>& occurrence) = 0;
    // Whether the row's song is the one now playing or paused, and the window's play or pause:
    // Space on that row pauses or resumes it rather than starting it again.
    virtual bool isNowPlaying(const Track& /*track*/, const std::optional<UUID>& /*occurrence*/) const { return false; }
    virtual void togglePlayPause() {}
    virtual void toggleLike(const Track& track) = 0;
    virtual void toggleDislike(const Track& track) = 0;
    virtual void rest(const Track& track) = 0;
    virtual void endRest(const Track& track) = 0;
    virtual void addToQueue(const Track& track) = 0;
    virtual void appendToPlaylist(const Track& track, const UUID& playlistID) = 0;
    // Search.resolveCredit for the song's artists.
    virtual void openCredit(const Track& track) = 0;

    // The credit line's sources: the library's credits of the song and the attribution stored
    // for it (TrackAttributionStore). Without a store: the song's own credits.
    virtual TrackCredits credits(const Track& track) const { return TrackCredits::of(track.creditedArtists, {}); }
    // Sample data is never looked up.
    virtual bool looksUpCredits() const { return false; }
    // TrackAttributionStore.request (gathered into batches) and load (at once) with the catalog.
    virtual void requestAttribution(const Track&) {}
    virtual void loadAttribution(const Track&) {}

signals:
    // Something a row shows may have changed: preferences, play gate, selection, playlists,
    // credits.
    void changed();
};

}  // namespace lorvane
