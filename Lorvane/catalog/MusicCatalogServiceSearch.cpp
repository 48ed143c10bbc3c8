// The catalog search, the song picker's search and the search suggestions of the catalog service.
#include "Lorvane/catalog/MusicCatalogService.h"

#include "LorvaneCore/catalog/CatalogReadKey.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/navigation/CatalogSearch.h"

namespace lorvane {

namespace {
constexpr int pageLimit = 25;
// Counted in graphemes after trimming, not in bytes.
constexpr std::size_t songPickerQueryMaximum = 200;
}  // namespace

// Gives one page of mixed results for the trimmed term. The trimmed term is used for the
// comparison, the key and the load, so "abc" and " abc " share a cached page.
async::Task<CatalogResults> MusicCatalogService::search(std::string term, std::int64_t offset) {
    const std::string trimmed = text::trimmingWhitespaceAndNewlines(term);
    if (trimmed.empty()) {
        co_return CatalogResults::empty();
    }
    // Pending search reads are cancelled when the term changes, not when the same term asks for a
    // further page: "abc" at offset 0 and then at 25 cancels nothing. A blank term has returned by
    // now and leaves the active term as it was.
    if (!activeSearchTerm_ || *activeSearchTerm_ != trimmed) {
        pending_.cancelSearchReads();
        activeSearchTerm_ = trimmed;
    }
    // A negative offset reads the first page, so -5 and 0 share one key. searchSongs returns an
    // empty result for it instead.
    const std::int64_t start = std::max<std::int64_t>(offset, 0);
    Load load = interactive([this, trimmed, start] { return searchLoad(trimmed, start); });
    co_return co_await publicRead(CatalogReadKey::search(trimmed, start), lasting(300), std::move(load));
}

async::Task<CatalogResults> MusicCatalogService::searchLoad(std::string term, std::int64_t offset) {
    using Type = platform::MusicCatalogSearchType;
    std::vector<Type> types{Type::songs, Type::albums, Type::artists, Type::playlists, Type::stations};
    // One offset serves all five types, so each page moves them forward together.
    const auto response = co_await music_.searchCatalog(term, std::move(types), pageLimit, int(offset));
    CatalogResults results;
    for (const auto& song : response.songs) results.tracks.push_back(track(song, ResourceOrigin::catalog));
    std::vector<MusicResource> albums, artists, playlists, stations;
    for (const auto& album : response.albums) albums.push_back(albumResource(album, ResourceOrigin::catalog));
    for (const auto& artist : response.artists) artists.push_back(artistResource(artist, ResourceOrigin::catalog));
    for (const auto& playlist : response.playlists) {
        playlists.push_back(playlistResource(playlist, ResourceOrigin::catalog));
    }
    for (const auto& station : response.stations) stations.push_back(stationResource(station));
    // Songs went into tracks above; the other four types are gathered separately because
    // combinedResources merges them into one list.
    results.resources = CatalogSearch::combinedResources(albums, artists, playlists, stations);
    // One type with a further batch is enough. If songs are used up but albums go on, this is true
    // and the next page may bring albums without songs.
    results.hasMore = response.songs.hasNextBatch() || response.albums.hasNextBatch() ||
                      response.artists.hasNextBatch() || response.playlists.hasNextBatch() ||
                      response.stations.hasNextBatch();
    co_return results;
}

// Works apart from search(): it leaves activeSearchTerm_ alone and cancels no pending reads, so
// using the picker does not disturb a running catalog search.
async::Task<CatalogResults> MusicCatalogService::searchSongs(std::string query, std::int64_t offset) {
    const std::string trimmed = text::trimmingWhitespaceAndNewlines(query);
    const std::size_t length = text::graphemeCount(trimmed);
    // Lengths 1 to 200 are searched; a blank query, one of 201 graphemes or a negative offset
    // returns empty without a request.
    if (length < 1 || length > songPickerQueryMaximum || offset < 0) {
        co_return CatalogResults::empty();
    }
    Load load = interactive([this, trimmed, offset] { return songPickerLoad(trimmed, offset); });
    co_return co_await publicRead(CatalogReadKey::songPickerSearch(trimmed, offset), lasting(300), std::move(load));
}

async::Task<CatalogResults> MusicCatalogService::songPickerLoad(std::string query, std::int64_t offset) {
    std::vector<platform::MusicCatalogSearchType> types{platform::MusicCatalogSearchType::songs};
    const auto response = co_await music_.searchCatalog(query, std::move(types), pageLimit, int(offset));
    CatalogResults results;
    for (const auto& song : response.songs) results.tracks.push_back(track(song, ResourceOrigin::catalog));
    results.hasMore = response.songs.hasNextBatch();
    co_return results;
}

// Text that yields no suggestion term gives an empty list without a request. The key and the load
// both use the derived term, so different inputs with the same term share one answer.
async::Task<std::vector<CatalogSearchSuggestion>> MusicCatalogService::suggestions(std::string text) {
    const auto term = CatalogSearch::suggestionTerm(text);
    if (!term) {
        co_return std::vector<CatalogSearchSuggestion>{};
    }
    const std::string kept = *term;
    Load load = interactive([this, kept] { return suggestionsLoad(kept); });
    CatalogResults answer = co_await publicRead(CatalogReadKey::suggestions(kept), lasting(120), std::move(load));
    // The field is optional in the shared result type. suggestionsLoad sets it, and an answer
    // without it becomes an empty list.
    co_return answer.suggestions.value_or(std::vector<CatalogSearchSuggestion>{});
}

// Copies the platform's suggestions into the core type first, because sanitized works on that
// type, and returns them inside CatalogResults so they can go through the same publicRead as the
// searches.
async::Task<CatalogResults> MusicCatalogService::suggestionsLoad(std::string term) {
    const auto response = co_await music_.searchSuggestions(term, int(CatalogSearch::suggestionLimit));
    std::vector<CatalogSearchSuggestion> raw;
    raw.reserve(response.size());
    for (const auto& suggestion : response) raw.push_back({suggestion.displayTerm, suggestion.searchTerm});
    CatalogResults results;
    results.suggestions = CatalogSearchSuggestion::sanitized(raw);
    co_return results;
}

}  // namespace lorvane
