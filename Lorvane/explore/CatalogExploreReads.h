// CatalogExploreReads: the Explore page's reads as the catalog service gives them.
#pragma once

#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/explore/ExploreCatalog.h"

namespace lorvane {

// Puts the catalog service behind the ExploreCatalog interface, so that Explore and
// CuratorAlbumState can read without knowing the service. It adds no state of its own.
class CatalogExploreReads final : public ExploreCatalog {
public:
    // service outlives the reads.
    explicit CatalogExploreReads(MusicCatalogService& service) : service_(service) {}

    // Answers at once, without a task, which lets Explore show saved rows before it spawns the
    // real read.
    std::optional<SavedAnswer<CatalogExplorePage>> savedExplore(CatalogExploreSection section,
                                                                const std::optional<CatalogExploreItem>& selected,
                                                                const std::string& query) override;
    async::Task<CatalogExplorePage> explore(CatalogExploreSection section, std::optional<CatalogExploreItem> selected,
                                            std::string query, std::int64_t offset,
                                            std::optional<std::string> nextReference) override;
    async::Task<CuratorAlbumDiscoveryPage> curatorAlbumPage(CatalogExploreItem curator,
                                                            std::optional<CuratorAlbumCursor> cursor) override;
    // Asked of the service on each call, so keys built from it, such as
    // CuratorAlbumState::contextKey, change as soon as the service's generation does.
    UUID generation() const override { return service_.generation(); }
    std::string localeIdentifier() const override { return service_.localeIdentifier(); }

private:
    // A curatorAlbumPage task goes on using the service after the call returns, so the service
    // must outlive pending tasks too.
    MusicCatalogService& service_;
};

}  // namespace lorvane
