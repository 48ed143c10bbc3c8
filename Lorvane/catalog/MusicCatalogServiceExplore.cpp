// What the Explore reads ask of the catalog service: the web API's one address rule and JSON GET,
// the station genres with the featured live radio, the genre table and the items' cover lookups,
// and the saved first page of an Explore read.
#include "Lorvane/catalog/MusicCatalogService.h"

#include "Lorvane/catalog/ExploreArtworkEnrichment.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/explore/ExploreReadKey.h"
#include "LorvaneCore/explore/ExploreWebAddress.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {
// Appended to the stations path for the request; the path without it is what the address is
// checked against.
constexpr std::string_view featuredStations = "?filter[featured]=apple-music-live-radio";
}

// Every web address of these reads is built here, from the API root, the text asked for and the
// path it is expected to have. Without a web API the read fails as unavailable.
URL MusicCatalogService::webAPIURL(std::string_view text, std::string_view expectedPath) const {
    if (webAPI == nullptr) throw CatalogError(CatalogError::Case::resourceUnavailable);
    return ExploreWebAddress::webAPIURL(webAPI->apiRoot().url(), text, expectedPath);
}

async::Task<std::string> MusicCatalogService::webAPIBody(URL url) {
    if (webAPI == nullptr) throw CatalogError(CatalogError::Case::resourceUnavailable);
    platform::MusicDataRequest request(std::move(url));
    request.method = "GET";
    request.timeout = platform::MusicDataRequest::defaultTimeout;
    // The client gives up while the answer arrives once it passes the bound, so an oversized
    // answer is never read whole.
    request.maximumBytes = webAPIMaximumBytes;
    std::string body;
    // An answer over the size limit is reported as an unavailable resource; other URL errors pass
    // through unchanged, so callers can still tell them apart.
    try {
        platform::MusicDataResponse response = co_await webAPI->response(std::move(request));
        body = std::move(response.data);
    } catch (const URLError& error) {
        if (error.errorCase() == URLError::Case::dataLengthExceedsMaximum) {
            throw CatalogError(CatalogError::Case::resourceUnavailable);
        }
        throw;
    }
    async::checkCancellation();
    // Repeats the bound on what actually arrived, so it holds even for a client that ignores
    // maximumBytes. A body of exactly the maximum passes.
    if (body.size() > webAPIMaximumBytes) throw CatalogError(CatalogError::Case::resourceUnavailable);
    co_return body;
}

async::Task<CatalogExploreRESTPage> MusicCatalogService::fetchJSON(std::string text, std::string expectedPath) {
    // Resolved before anything is sent, so an address that is refused costs no request.
    URL url = webAPIURL(text, expectedPath);
    const std::string body = co_await webAPIBody(std::move(url));
    co_return json::decodeText<CatalogExploreRESTPage>(body);
}

// Loads one page of station genres, looks up covers for them and, on the first page, adds the
// featured stations. The steps run in sequence, so a failure of either JSON read fails the whole
// page.
async::Task<CatalogExplorePage> MusicCatalogService::exploreStations(std::optional<std::string> nextReference) {
    const std::string storefront = co_await storefrontCountryCode();
    const std::string genresPath = "/v1/catalog/" + storefront + "/station-genres";
    // The first page uses the default query, such as "/v1/catalog/us/station-genres?limit=25" for
    // storefront "us". A reference from an earlier page replaces it but is held to the same
    // expected path.
    const CatalogExploreRESTPage genres =
        co_await fetchJSON(nextReference.value_or(genresPath + "?limit=25"), genresPath);
    std::optional<CatalogExploreRESTPage> featured;
    // Later pages carry genres alone; asking again would repeat the same featured stations on
    // each.
    if (!nextReference) {
        const std::string stationsPath = "/v1/catalog/" + storefront + "/stations";
        featured = co_await fetchJSON(stationsPath + std::string(featuredStations), stationsPath);
    }
    std::vector<CatalogExploreItem> items;
    for (const auto& entry : genres.data) {
        // Entries of another type are skipped, so a page can hold fewer items than the answer
        // listed.
        if (entry.type != "station-genres") continue;
        CatalogExploreItem item{entry.id, CatalogExploreItem::Kind::stationGenre, entry.attributes.name, std::nullopt};
        if (entry.attributes.artwork) {
            item.artworkURL = CatalogExploreRESTPage::artworkURL(entry.attributes.artwork->url, artworkTrust_);
        }
        items.push_back(std::move(item));
    }
    ExploreArtworkEnrichment::Lookup lookup = [this](CatalogExploreItem item) {
        return stationGenreItemArtwork(std::move(item));
    };
    ExploreArtworkEnrichment::Illustration illustration =
        co_await ExploreArtworkEnrichment::illustrate(std::move(items), std::move(lookup), artworkTrust_);
    CatalogExplorePage page;
    page.items = std::move(illustration.items);
    if (featured) page.resources = CatalogExploreRESTPage::resources(ResourceKind::station, featured->data, artworkTrust_);
    // Taken from the answer's next reference, not from the number of items, so paging goes on even
    // when a page's entries were all skipped.
    page.hasMore = genres.next.has_value();
    page.nextReference = genres.next;
    // exploreLifetime reads this flag to give a page with missing covers the shorter lifetime.
    page.coversLeftOutForWait = illustration.leftOutForWait;
    co_return page;
}

MusicCatalogService::GenreTable MusicCatalogService::genreTable(
    std::vector<std::pair<std::string, platform::Genre>> pairs) {
    GenreTable table;
    for (auto& [id, genre] : pairs) table.emplace(std::move(id), std::move(genre));
    return table;
}

// The shared pointer is held by the coroutine because the genre found is a reference into the
// table, which must live until the lookup has finished. No table, an empty one or an unknown id
// gives no cover and asks for nothing.
async::Task<std::optional<URL>> MusicCatalogService::genreItemArtwork(CatalogExploreItem item,
                                                                      std::shared_ptr<const GenreTable> table) {
    if (!table || table->empty()) co_return std::nullopt;
    const auto found = table->find(item.id);
    if (found == table->end()) co_return std::nullopt;
    co_return co_await ExploreArtworkEnrichment::genreArtwork(*this, found->second);
}

async::Task<std::optional<URL>> MusicCatalogService::stationGenreItemArtwork(CatalogExploreItem item) {
    co_return co_await ExploreArtworkEnrichment::stationGenreArtwork(*this, item.id);
}

// Offset 0 and no next reference make the key of a first page, so later pages are never returned
// here. An answer past its freshness can come back too, marked by isFresh, and the caller decides
// whether to show it while reading anew.
std::optional<SavedAnswer<CatalogExplorePage>> MusicCatalogService::savedExplore(
    CatalogExploreSection section, const std::optional<CatalogExploreItem>& selected, std::string_view query) {
    const auto saved = savedAnswer(ExploreReadKey::make(section, selected, query, 0, std::nullopt), clock_.now());
    // A saved answer without an explore part counts as nothing saved.
    if (!saved || !saved->value.explore) return std::nullopt;
    return SavedAnswer<CatalogExplorePage>{*saved->value.explore, saved->isFresh};
}

}  // namespace lorvane
