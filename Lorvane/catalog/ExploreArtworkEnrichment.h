// ExploreArtworkEnrichment: covers for Explore items that came without one (genres, station
// genres): the illustration that looks up the first 25 such items, three at a time, and the two
// cached lookups it is given, a genre's most played album or playlist and a station genre's
// first station with a cover. They live beside the catalog service because its station read
// illustrates its items too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/foundation/URL.h"
#include "Platform/music/MusicItems.h"

namespace lorvane {

class MusicCatalogService;

struct ExploreArtworkEnrichment {
    ExploreArtworkEnrichment() = delete;

    struct Illustration {
        std::vector<CatalogExploreItem> items;
        // A lookup failed because traffic was held or refused for now.
        bool leftOutForWait = false;
    };

    using Lookup = std::function<async::Task<std::optional<URL>>(CatalogExploreItem)>;

    static constexpr std::size_t candidateLimit = 25;
    static constexpr std::size_t inFlight = 3;
    static constexpr double lookupLifetime = 86400;

    // Fails only when cancelled; a lookup's failure leaves its item without a cover.
    static async::Task<Illustration> illustrate(std::vector<CatalogExploreItem> items, Lookup lookup,
                                                ArtworkTrust trust);

    static async::Task<std::optional<URL>> genreArtwork(MusicCatalogService& service, platform::Genre genre);
    static async::Task<CatalogResults> loadGenreArtwork(MusicCatalogService& service, platform::Genre genre);
    static async::Task<std::optional<URL>> stationGenreArtwork(MusicCatalogService& service, std::string id);
    static async::Task<CatalogResults> loadStationGenreArtwork(MusicCatalogService& service, std::string id);
};

}  // namespace lorvane
