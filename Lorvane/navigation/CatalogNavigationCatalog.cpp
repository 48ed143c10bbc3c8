// The page model's catalog reads over the catalog service.
#include "Lorvane/navigation/CatalogNavigationCatalog.h"

namespace lorvane {

// Answers from what is already saved, so a page can paint before detail() is awaited. A
// playlistSource decides which saved read is looked up, and nullopt leaves the caller with its
// loading state.
std::optional<SavedAnswer<CatalogDetail>> CatalogNavigationCatalog::savedDetail(const MusicResource& resource) {
    const Date now = catalog_.clock().now();
    if (resource.playlistSource) {
        // An account playlist's detail is its track read, so its saved tracks paint first.
        std::optional<SavedAnswer<CatalogResults>> saved =
            catalog_.savedAnswer(MusicCatalogService::libraryPlaylistTracksKey(resource.id), now);
        if (!saved) return std::nullopt;
        // Counted before the initializer below moves the tracks out, as the moved vector may be
        // empty by then. With 30 saved tracks, trackCount is 30.
        const auto count = static_cast<std::int64_t>(saved->value.tracks.size());
        return SavedAnswer<CatalogDetail>{
            CatalogDetail{.resource = resource, .tracks = std::move(saved->value.tracks), .trackCount = count},
            saved->isFresh};
    }
    std::optional<SavedAnswer<CatalogResults>> saved =
        catalog_.savedAnswer(MusicCatalogService::detailKey(resource.id), now);
    // An answer can be saved without a detail in it, so both are tested before the detail is moved
    // out.
    if (!saved || !saved->value.detail) return std::nullopt;
    return SavedAnswer<CatalogDetail>{std::move(*saved->value.detail), saved->isFresh};
}

async::Task<CatalogDetail> CatalogNavigationCatalog::detail(MusicResource resource) {
    co_return co_await catalog_.detail(std::move(resource));
}

std::optional<SavedAnswer<CatalogResults>> CatalogNavigationCatalog::savedAnswer(const std::string& readKey, Date date) {
    return catalog_.savedAnswer(readKey, date);
}

async::Task<CatalogResults> CatalogNavigationCatalog::home() { co_return co_await catalog_.home(); }

async::Task<CatalogResults> CatalogNavigationCatalog::artistSection(MusicResource artist, ArtistCatalogSectionKind kind,
                                                                    std::int64_t offset) {
    co_return co_await catalog_.artistSection(std::move(artist), kind, offset);
}

// Drops the song it awaits: the caller learns only that the read ended or threw.
async::Task<void> CatalogNavigationCatalog::warmSong(Track track) {
    co_await catalog_.song(std::move(track), CatalogReadPacing::immediate);
}

async::Task<CatalogResults> CatalogNavigationCatalog::search(std::string term, std::int64_t offset) {
    co_return co_await catalog_.search(std::move(term), offset);
}

std::optional<SavedAnswer<CatalogResults>> CatalogNavigationCatalog::savedSearch(const std::string& term) {
    return catalog_.savedSearch(term);
}

async::Task<std::vector<CatalogSearchSuggestion>> CatalogNavigationCatalog::suggestions(std::string term) {
    co_return co_await catalog_.suggestions(std::move(term));
}

// The adapter keeps no handle to the tasks suggestions() returned, so the cancel goes to the
// service's pending reads.
void CatalogNavigationCatalog::cancelSuggestionReads() { catalog_.pending().cancelSuggestionReads(); }

}  // namespace lorvane
