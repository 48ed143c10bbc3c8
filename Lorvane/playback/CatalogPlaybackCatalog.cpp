// Playback's catalog reads over the catalog service.
#include "Lorvane/playback/CatalogPlaybackCatalog.h"

namespace lorvane {

// Turns what the catalog service reads into the player's own song and station types, and the
// player's songs back into tracks. song() reads the track from the service, maps the answer to a
// Track and passes that through playerSong(), so the player gets the fields as read, not those of
// the track it was asked with. The player's song holds only a raw id, so track() needs the caller
// to supply the origin.
platform::PlayerSong CatalogPlaybackCatalog::playerSong(const Track& track) {
    return platform::PlayerSong{.id = track.id.rawValue,
                                .title = track.title,
                                .artistName = track.artist,
                                .albumTitle = track.album,
                                .duration = track.duration,
                                .artworkURL = track.artworkURL,
                                .isrc = track.isrc,
                                .trackNumber = track.trackNumber,
                                .discNumber = track.discNumber,
                                .artists = track.creditedArtists};
}

async::Task<platform::PlayerSong> CatalogPlaybackCatalog::song(Track track) {
    const platform::Song found = co_await catalog_.song(track, CatalogReadPacing::interactive);
    // A library track may be played as its catalog twin; the song's own source names its id.
    const ResourceOrigin origin =
        found.source == platform::MusicPropertySource::library ? ResourceOrigin::library : ResourceOrigin::catalog;
    // The origin follows the song that was found: a library track answered with a catalog song is
    // mapped as catalog, whatever its own id said.
    co_return playerSong(catalog_.track(found, origin));
}

async::Task<platform::PlayerStation> CatalogPlaybackCatalog::station(MusicResource resource) {
    // Only the resource's id is used; the name given to the player comes from the station just
    // read.
    const platform::Station found = co_await catalog_.station(resource.id);
    co_return platform::PlayerStation{found.id, found.name};
}

Track CatalogPlaybackCatalog::track(const platform::PlayerSong& song, ResourceOrigin origin) const {
    // The player's song has no catalog id or credit check time, so a track sent through
    // playerSong() and back comes out without them.
    return Track(Track::Parts{.id = ResourceID{song.id, ResourceKind::song, origin},
                              .title = song.title,
                              .artist = song.artistName,
                              .album = song.albumTitle,
                              .duration = song.duration,
                              .artworkURL = song.artworkURL,
                              .isrc = song.isrc,
                              .catalogID = std::nullopt,
                              .trackNumber = song.trackNumber,
                              .discNumber = song.discNumber,
                              .creditedArtists = song.artists,
                              .libraryArtistCreditsCheckedAt = std::nullopt});
}

async::Task<std::optional<MusicResource>> CatalogPlaybackCatalog::stationForResource(Track track) {
    co_return co_await catalog_.stationForResource(std::move(track));
}

}  // namespace lorvane
