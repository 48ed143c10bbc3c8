// CuratorPlaylistArtwork: covers for the first ten playlists of a curator's page that came without
// one, read one after another through a day-long cached read of each playlist with its songs.
#pragma once

#include <vector>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

struct CuratorPlaylistArtwork {
    CuratorPlaylistArtwork() = delete;

    static constexpr std::size_t visited = 10;
    static constexpr double lifetime = 86400;

    struct Fill {
        std::vector<MusicResource> resources;
        // Some playlist's read was held or refused for now.
        bool leftOutForWait = false;
    };

    // Fails only when cancelled.
    static async::Task<Fill> fillCuratorPlaylistArtwork(MusicCatalogService& service,
                                                        std::vector<MusicResource> resources);
    static async::Task<std::optional<MusicResource>> curatorPlaylistArtwork(MusicCatalogService& service,
                                                                            MusicResource playlist);
    static async::Task<CatalogResults> loadCuratorPlaylistArtwork(MusicCatalogService& service, MusicResource playlist);
};

}  // namespace lorvane
