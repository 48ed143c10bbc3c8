// Discovery's one door to Apple Music: who the user is, which library artists are favourites
// (a page at a time), and what the catalog holds for one artist. It neither paces, retries nor
// caches: the pipeline does.
#pragma once

#include <optional>
#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/taste/DiscoveryContext.h"
#include "Lorvane/taste/DiscoveryArtistBundle.h"
#include "Lorvane/taste/DiscoveryFavoritePage.h"

namespace lorvane {

class DiscoveryCatalogGateway {
public:
    virtual ~DiscoveryCatalogGateway() = default;

    virtual async::Task<DiscoveryContext> context() = 0;
    // The first page when next is absent.
    virtual async::Task<DiscoveryFavoritePage> favoritePage(std::optional<URL> next) = 0;
    virtual async::Task<DiscoveryArtistBundle> artistBundle(std::string artistID) = 0;
};

}  // namespace lorvane
