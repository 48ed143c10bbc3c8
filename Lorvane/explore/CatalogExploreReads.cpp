// The Explore page's reads over the catalog service.
#include "Lorvane/explore/CatalogExploreReads.h"

#include "Lorvane/explore/CuratorAlbumReads.h"
#include "Lorvane/explore/ExploreSectionReads.h"

namespace lorvane {

// Passes the Explore page's reads on to the code that does them: saved answers come straight from
// the service, section pages from ExploreSectionReads and curator album pages from
// CuratorAlbumReads. No answer is kept here.
std::optional<SavedAnswer<CatalogExplorePage>> CatalogExploreReads::savedExplore(
    CatalogExploreSection section, const std::optional<CatalogExploreItem>& selected, const std::string& query) {
    return service_.savedExplore(section, selected, query);
}

async::Task<CatalogExplorePage> CatalogExploreReads::explore(CatalogExploreSection section,
                                                             std::optional<CatalogExploreItem> selected,
                                                             std::string query, std::int64_t offset,
                                                             std::optional<std::string> nextReference) {
    // Returns the callee's own task instead of awaiting it, so there is no coroutine frame here.
    return ExploreSectionReads::explore(service_, section, std::move(selected), std::move(query), offset,
                                        std::move(nextReference));
}

async::Task<CuratorAlbumDiscoveryPage> CatalogExploreReads::curatorAlbumPage(CatalogExploreItem curator,
                                                                             std::optional<CuratorAlbumCursor> cursor) {
    // Curator and cursor are moved into by-value parameters of the coroutine, so they live as long
    // as its task does.
    return CuratorAlbumReads::curatorAlbumPage(service_, std::move(curator), std::move(cursor));
}

}  // namespace lorvane
