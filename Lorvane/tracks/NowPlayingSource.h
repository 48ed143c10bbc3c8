// What the now-playing bar reads and drives: the displayed song, position and length, the
// player's play and prepare states, and the transport. The composition root passes an adapter
// over Playback (PlaybackNowPlaying); `changed` joins the signals of what the bar shows.
#pragma once

#include <QObject>

#include <optional>

#include "LorvaneCore/model/Track.h"

namespace lorvane {

class NowPlayingSource : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual std::optional<Track> displayedTrack() const = 0;
    virtual double displayedPosition() const = 0;
    // The song's position now, read from the player: the displayed one is its value at the last
    // observation, up to a refresh behind.
    virtual double livePosition() const = 0;
    virtual double displayedDuration() const = 0;
    virtual bool isPlaying() const = 0;
    virtual bool isPreparing() const = 0;

    virtual void previous() = 0;
    virtual void togglePlayPause() = 0;
    virtual void next() = 0;
    virtual void seek(double seconds) = 0;
    // Search.resolveCredit with the song and the albums category: opens the song's album.
    virtual void openAlbum(const Track& track) = 0;

signals:
    void changed();
    // Only the position moved: the bar updates its times and slider alone.
    void positionChanged();
};

}  // namespace lorvane
