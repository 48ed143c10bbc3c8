// CatalogNavigationCatalog: the page model's and the search's reads through the catalog service:
// saved answers for a first paint, the reads that fill a page, and the suggestions.
#pragma once

#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/navigation/NavigationCatalog.h"

namespace lorvane {

class CatalogNavigationCatalog final : public NavigationCatalog {
public:
    // catalog outlives the adapter and every task it starts.
    explicit CatalogNavigationCatalog(MusicCatalogService& catalog) : catalog_(catalog) {}

    // The detail kept under the resource's detail read, at the catalog's current time.
    std::optional<SavedAnswer<CatalogDetail>> savedDetail(const MusicResource& resource) override;
    async::Task<CatalogDetail> detail(MusicResource resource) override;

    std::optional<SavedAnswer<CatalogResults>> savedAnswer(const std::string& readKey, Date date) override;
    async::Task<CatalogResults> home() override;

    async::Task<CatalogResults> artistSection(MusicResource artist, ArtistCatalogSectionKind kind,
                                              std::int64_t offset) override;

    async::Task<void> warmSong(Track track) override;

    async::Task<CatalogResults> search(std::string term, std::int64_t offset) override;
    std::optional<SavedAnswer<CatalogResults>> savedSearch(const std::string& term) override;

    async::Task<std::vector<CatalogSearchSuggestion>> suggestions(std::string term) override;
    void cancelSuggestionReads() override;

private:
    MusicCatalogService& catalog_;
};

}  // namespace lorvane
