// What playback asks of the catalog service: the player's song for a track, a station, the
// track of a player's song, and a song's station. The catalog service answers these; tests
// give their own.
#pragma once

#include <optional>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceOrigin.h"
#include "LorvaneCore/model/Track.h"
#include "Platform/player/PlayerSong.h"
#include "Platform/player/PlayerStation.h"

namespace lorvane {

class PlaybackCatalog {
public:
    virtual ~PlaybackCatalog() = default;

    // The song for the track's own id (catalog or library, as its origin says), read in the
    // interactive mode. Fails with CatalogError resourceUnavailable or authorizationRequired.
    virtual async::Task<platform::PlayerSong> song(Track track) = 0;
    // The station of a catalog station resource; fails like song.
    virtual async::Task<platform::PlayerStation> station(MusicResource resource) = 0;
    // The track of a player's song, with the given origin.
    virtual Track track(const platform::PlayerSong& song, ResourceOrigin origin) const = 0;
    // The Apple Music station of the track's catalog song, when it has one.
    virtual async::Task<std::optional<MusicResource>> stationForResource(Track track) = 0;
};

}  // namespace lorvane
