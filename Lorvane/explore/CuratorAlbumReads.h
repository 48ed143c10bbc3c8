// CuratorAlbumReads: the catalog's door to the curator album walk: one page for a curator and a
// cursor, kept 900 s under the cursor's digest (30 s when reads of the step failed, so a failed
// step is asked again soon), and the three web API reads that feed the walk.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/explore/CuratorAlbumDiscovery.h"
#include "LorvaneCore/explore/CuratorAlbumRESTPage.h"

namespace lorvane {

struct CuratorAlbumReads {
    CuratorAlbumReads() = delete;

    static constexpr double lifetime = 900;
    static constexpr double partialFailureLifetime = 30;

    static async::Task<CuratorAlbumDiscoveryPage> curatorAlbumPage(MusicCatalogService& service,
                                                                   CatalogExploreItem curator,
                                                                   std::optional<CuratorAlbumCursor> cursor);
    // "curator-albums-v1:" and the SHA-256 of the cursor's JSON with sorted keys, in hexadecimal.
    static std::string curatorAlbumKey(const CuratorAlbumCursor& cursor);
    static double curatorAlbumLifetime(const CatalogResults& answer);

    static async::Task<CatalogResults> loadCuratorAlbumPage(MusicCatalogService& service, CuratorAlbumCursor cursor,
                                                            std::string storefront, CatalogExploreItem curator);
    static async::Task<CuratorAlbumLoaders::IDPage> curatorPlaylistIDs(MusicCatalogService& service,
                                                                       CatalogExploreItem curator,
                                                                       std::string storefront,
                                                                       std::optional<std::string> nextReference);
    static async::Task<CuratorAlbumLoaders::IDPage> curatorPlaylistSongIDs(MusicCatalogService& service,
                                                                           std::string storefront, ResourceID playlist,
                                                                           std::optional<std::string> nextReference);
    static async::Task<std::vector<CuratorSongAlbums>> curatorSongAlbums(MusicCatalogService& service,
                                                                         std::string storefront,
                                                                         std::vector<ResourceID> songs);
    static async::Task<CuratorAlbumRESTPage> fetchCuratorAlbumJSON(MusicCatalogService& service, std::string reference,
                                                                   std::string expectedPath);
};

}  // namespace lorvane
