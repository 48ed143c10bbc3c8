// ExploreSectionReads: the cached Explore read of one page of a section or of an item chosen in
// it, and the section reads behind it (charts, genres, curators, station genres and their
// stations, a curator's playlists, the electronic labels).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CatalogExplorePage.h"
#include "LorvaneCore/explore/CatalogExploreSection.h"

namespace lorvane {

struct ExploreSectionReads {
    ExploreSectionReads() = delete;

    static constexpr int chartLimit = 20;
    static constexpr int genreBatch = 25;

    // Through the catalog's cached interactive read under the Explore read key; kept 300 s, or
    // 30 s when covers were left out.
    static async::Task<CatalogExplorePage> explore(MusicCatalogService& service, CatalogExploreSection section,
                                                   std::optional<CatalogExploreItem> selected, std::string query,
                                                   std::int64_t offset, std::optional<std::string> nextReference);

    static async::Task<CatalogExplorePage> exploreCharts(MusicCatalogService& service,
                                                         std::optional<std::string> genreID, std::int64_t offset);
    static async::Task<CatalogExplorePage> exploreGenres(MusicCatalogService& service, std::int64_t offset);
    static async::Task<CatalogExplorePage> exploreCurators(MusicCatalogService& service, std::string query,
                                                           std::int64_t offset);
    static async::Task<CatalogExplorePage> exploreCuratorPlaylists(MusicCatalogService& service,
                                                                   CatalogExploreItem curator,
                                                                   std::optional<std::string> nextReference);
    static async::Task<CatalogExplorePage> exploreStationGenreStations(MusicCatalogService& service,
                                                                       std::string genreID,
                                                                       std::optional<std::string> nextReference);
    static async::Task<CatalogExplorePage> exploreElectronicLabels(MusicCatalogService& service, std::string query,
                                                                   std::int64_t offset);

    // The web API root the service reads through; resourceUnavailable without one.
    static const URL& apiRoot(const MusicCatalogService& service);

private:
    static async::Task<CatalogResults> load(MusicCatalogService& service, CatalogExploreSection section,
                                            std::optional<CatalogExploreItem> selected, std::string query,
                                            std::int64_t offset, std::optional<std::string> nextReference);
    static async::Task<CatalogExplorePage> read(MusicCatalogService& service, CatalogExploreSection section,
                                                std::optional<CatalogExploreItem> selected, std::string query,
                                                std::int64_t offset, std::optional<std::string> nextReference);
};

}  // namespace lorvane
