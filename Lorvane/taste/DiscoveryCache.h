// The discovery cache document of one context: the artist bundles and favourites the pipeline
// fetched, the scan in progress and the exposures the user was shown; and the pruning that keeps
// it small.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/taste/DiscoveryContext.h"
#include "LorvaneCore/taste/DiscoveryExposure.h"
#include "Lorvane/taste/DiscoveryArtistBundle.h"

namespace lorvane {

struct DiscoveryCache {
    static constexpr std::size_t bundleLimit = 72;
    static constexpr std::size_t rootDateLimit = 4000;
    static constexpr std::size_t favoriteLimit = 2000;
    static constexpr std::size_t exposureLimit = 240;

    // An empty cache for the context.
    explicit DiscoveryCache(DiscoveryContext context = {}) : context(std::move(context)) {}

    DiscoveryContext context;
    // By the artist's catalog id: roots and related artists.
    std::map<std::string, DiscoveryArtistBundle> bundles;
    // When each root's bundle was last fetched.
    std::map<std::string, Date> rootFetchedAt;
    // The favourite artists of the last completed scan.
    std::vector<MusicResource> favorites;
    // Gathered so far by a scan in progress.
    std::vector<MusicResource> pendingFavorites;
    std::optional<URL> favoritesNext;
    std::int64_t favoritePages = 0;
    std::optional<Date> favoritesFetchedAt;
    // Newest first once pruned.
    std::vector<DiscoveryExposure> exposures;

    // The newest 72 bundles (and only those stored under their artist's id), the newest 4000
    // root dates, the first 2000 favourites and pending favourites, the newest 240 exposures.
    void prune();
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::DiscoveryCache> {
    static DiscoveryCache decode(const Json& value);
    static void encode(Json& out, const DiscoveryCache& value);
};
