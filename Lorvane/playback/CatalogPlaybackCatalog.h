// CatalogPlaybackCatalog: playback's songs, stations and song stations read through the catalog
// service, and the player's songs turned back into tracks.
#pragma once

#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/playback/PlaybackCatalog.h"

namespace lorvane {

class CatalogPlaybackCatalog final : public PlaybackCatalog {
public:
    // catalog outlives the adapter and every task it starts.
    explicit CatalogPlaybackCatalog(MusicCatalogService& catalog) : catalog_(catalog) {}

    async::Task<platform::PlayerSong> song(Track track) override;
    async::Task<platform::PlayerStation> station(MusicResource resource) override;
    Track track(const platform::PlayerSong& song, ResourceOrigin origin) const override;
    async::Task<std::optional<MusicResource>> stationForResource(Track track) override;

    // The player's song of a track as the catalog maps it.
    static platform::PlayerSong playerSong(const Track& track);

private:
    MusicCatalogService& catalog_;
};

}  // namespace lorvane
