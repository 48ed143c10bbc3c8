// What the Explore page model and the curator album state read: the saved first page of an
// Explore read, the read itself, one page of a curator's albums, and the catalog's identity (its
// generation and locale) that their keys carry. CatalogExploreReads gives them from the catalog
// service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/catalog/SavedAnswer.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CatalogExplorePage.h"
#include "LorvaneCore/explore/CatalogExploreSection.h"
#include "LorvaneCore/explore/CuratorAlbumCursor.h"
#include "LorvaneCore/explore/CuratorAlbumDiscoveryPage.h"
#include "LorvaneCore/foundation/UUID.h"

namespace lorvane {

class ExploreCatalog {
public:
    virtual ~ExploreCatalog() = default;

    virtual std::optional<SavedAnswer<CatalogExplorePage>> savedExplore(CatalogExploreSection section,
                                                                        const std::optional<CatalogExploreItem>& selected,
                                                                        const std::string& query) = 0;
    virtual async::Task<CatalogExplorePage> explore(CatalogExploreSection section,
                                                    std::optional<CatalogExploreItem> selected, std::string query,
                                                    std::int64_t offset, std::optional<std::string> nextReference) = 0;
    virtual async::Task<CuratorAlbumDiscoveryPage> curatorAlbumPage(CatalogExploreItem curator,
                                                                    std::optional<CuratorAlbumCursor> cursor) = 0;
    // Renewed whenever the catalog drops its caches.
    virtual UUID generation() const = 0;
    virtual std::string localeIdentifier() const = 0;
};

}  // namespace lorvane
