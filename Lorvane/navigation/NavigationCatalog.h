// The catalog reads the page model and the search make: saved answers for a first paint, the
// reads that fill a page, and the suggestion reads. The catalog service implements it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lorvane/navigation/CatalogPageValues.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"

namespace lorvane {

class NavigationCatalog {
public:
    virtual ~NavigationCatalog() = default;

    virtual std::optional<SavedAnswer<CatalogDetail>> savedDetail(const MusicResource& resource) = 0;
    virtual async::Task<CatalogDetail> detail(MusicResource resource) = 0;

    // The answer kept under a read key ("home"), never read from the network.
    virtual std::optional<SavedAnswer<CatalogResults>> savedAnswer(const std::string& readKey, Date date) = 0;
    virtual async::Task<CatalogResults> home() = 0;

    virtual async::Task<CatalogResults> artistSection(MusicResource artist, ArtistCatalogSectionKind kind,
                                                      std::int64_t offset) = 0;

    // Reads the platform song of the track into the songs cache, failing at once while Apple
    // Music reads are held back.
    virtual async::Task<void> warmSong(Track track) = 0;

    virtual async::Task<CatalogResults> search(std::string term, std::int64_t offset) = 0;
    virtual std::optional<SavedAnswer<CatalogResults>> savedSearch(const std::string& term) = 0;

    virtual async::Task<std::vector<CatalogSearchSuggestion>> suggestions(std::string term) = 0;
    // Ends the in-flight suggestion reads with a cancellation.
    virtual void cancelSuggestionReads() = 0;
};

}  // namespace lorvane
