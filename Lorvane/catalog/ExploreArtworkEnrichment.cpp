// The illustration of Explore items and its two cached cover lookups.
#include "Lorvane/catalog/ExploreArtworkEnrichment.h"

#include <exception>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/TaskGroup.h"
#include "LorvaneCore/explore/ArtworkLeftOut.h"

namespace lorvane {

namespace {

// The outcome of one lookup, carried as a value. Tasks finish in any order, so position tells
// which item the answer belongs to. When error is set, url is empty; when both are empty, the
// lookup found no cover or one that was not trusted.
struct LookupResult {
    std::size_t position = 0;
    std::optional<URL> url;
    std::exception_ptr error;
};

// Turns a failed lookup into a result instead of letting it throw, so that one failure does not
// end the task group for the other items. Cancellation is the exception: it is thrown on and ends
// the whole illustration.
async::Task<LookupResult> lookUp(ExploreArtworkEnrichment::Lookup lookup, CatalogExploreItem item, std::size_t position,
                                 ArtworkTrust trust) {
    async::checkCancellation();
    std::optional<URL> url;
    std::exception_ptr error;
    try {
        url = co_await lookup(std::move(item));
    } catch (const async::CancellationError&) {
        throw async::CancellationError();
    } catch (...) {
        error = std::current_exception();
    }
    // Checked before the error is reported, so a failure that arrives after cancellation counts as
    // cancellation.
    async::checkCancellation();
    if (error) co_return LookupResult{position, std::nullopt, error};
    // An untrusted URL becomes a missing cover without an error, so it does not set
    // leftOutForWait.
    if (url && !trust.isTrusted(*url)) url.reset();
    co_return LookupResult{position, std::move(url), nullptr};
}

// The first resource of a lookup's answer that has a cover.
std::optional<URL> firstCover(const CatalogResults& answer) {
    if (answer.resources.empty()) return std::nullopt;
    // The front alone is enough: both loaders return at most one resource, and that one has a
    // cover.
    return answer.resources.front().artworkURL;
}

// Caches the whole answer rather than the URL, so an answer without a cover is kept for the same
// 86400 seconds (24 hours) as one with a cover. A load that throws stores nothing. The key needs
// no country or language, because read adds the storefront and locale.
async::Task<std::optional<URL>> cachedCover(MusicCatalogService& service, std::string key,
                                            MusicCatalogService::Load load) {
    const CatalogResults answer = co_await service.publicRead(std::move(key),
                                                              MusicCatalogService::lasting(ExploreArtworkEnrichment::lookupLifetime),
                                                              service.interactive(std::move(load)));
    co_return firstCover(answer);
}

}  // namespace

async::Task<ExploreArtworkEnrichment::Illustration> ExploreArtworkEnrichment::illustrate(
    std::vector<CatalogExploreItem> items, Lookup lookup, ArtworkTrust trust) {
    async::checkCancellation();
    std::vector<std::size_t> candidates;
    // The limit bounds positions, not lookups: of 40 items, positions 0 to 24 are examined, and
    // item 30 keeps a missing cover.
    for (std::size_t i = 0; i < items.size() && i < candidateLimit; ++i) {
        if (!items[i].artworkURL) candidates.push_back(i);
    }
    // From here on items is moved from, so the candidate positions index illustration.items, which
    // keeps the same order.
    Illustration illustration{std::move(items), false};
    if (candidates.empty()) co_return illustration;

    // Capturing by reference works because illustrate awaits the group below, which keeps its
    // locals alive while the body runs.
    auto body = [&](async::TaskGroup<LookupResult>& group) -> async::Task<void> {
        std::size_t started = 0;
        const auto startNext = [&] {
            const std::size_t position = candidates[started++];
            group.addTask(lookUp(lookup, illustration.items[position], position, trust));
        };
        while (started < candidates.size() && started < inFlight) startNext();
        // Each finished lookup makes room for the next. With 7 candidates, 3 start at once, the
        // first 4 results each start one more, and the last 3 only drain until next gives nothing.
        for (;;) {
            std::optional<LookupResult> result = co_await group.next();
            if (!result) co_return;
            async::checkCancellation();
            illustration.items[result->position].artworkURL = result->url;
            // Set once and not cleared by later successes: one such failure marks the whole
            // illustration.
            if (result->error && ArtworkLeftOut::isForWait(result->error)) illustration.leftOutForWait = true;
            if (started < candidates.size()) startNext();
        }
    };
    co_await async::withTaskGroup<LookupResult>(body);
    co_return illustration;
}

async::Task<std::optional<URL>> ExploreArtworkEnrichment::genreArtwork(MusicCatalogService& service,
                                                                       platform::Genre genre) {
    const std::string key = "explore-artwork-v1:genre:" + genre.id;
    // The genre is captured by value because the load may run later, and more than once when the
    // read is retried.
    MusicCatalogService::Load load = [&service, genre] { return loadGenreArtwork(service, genre); };
    co_return co_await cachedCover(service, key, std::move(load));
}

async::Task<CatalogResults> ExploreArtworkEnrichment::loadGenreArtwork(MusicCatalogService& service,
                                                                       platform::Genre genre) {
    // Fails before any request while traffic is held. The exception keeps the answer out of the
    // cache, so a later read can try again.
    if (service.traffic().now() < service.traffic().holdUntil()) throw AppleTraffic::Holding();
    const platform::MusicCatalogChartsResponse charts = co_await service.music().charts(genre.id, 1, 0);
    async::checkCancellation();
    std::vector<MusicResource> candidates;
    // Albums go in ahead of playlists, so a playlist's cover is used only when no album has one.
    for (const auto& album : charts.albums) candidates.push_back(service.albumResource(album, ResourceOrigin::catalog));
    for (const auto& playlist : charts.playlists) {
        candidates.push_back(service.playlistResource(playlist, ResourceOrigin::catalog));
    }
    CatalogResults results;
    for (auto& candidate : candidates) {
        if (candidate.artworkURL) {
            results.resources.push_back(std::move(candidate));
            break;
        }
    }
    co_return results;
}

async::Task<std::optional<URL>> ExploreArtworkEnrichment::stationGenreArtwork(MusicCatalogService& service,
                                                                              std::string id) {
    // The id becomes part of the key and of the request path, so it is checked before either is
    // built.
    if (!MusicCatalogService::isValidCatalogID(id)) throw CatalogError(CatalogError::Case::resourceUnavailable);
    const std::string key = "explore-artwork-v1:station-genre:" + id;
    MusicCatalogService::Load load = [&service, id] { return loadStationGenreArtwork(service, id); };
    co_return co_await cachedCover(service, key, std::move(load));
}

async::Task<CatalogResults> ExploreArtworkEnrichment::loadStationGenreArtwork(MusicCatalogService& service,
                                                                              std::string id) {
    if (service.traffic().now() < service.traffic().holdUntil()) throw AppleTraffic::Holding();
    // If this finds a changed storefront it invalidates the service, and the shared load around
    // this one then ends as cancelled instead of storing its answer.
    const std::string storefront = co_await service.storefrontCountryCode();
    const std::string path = "/v1/catalog/" + storefront + "/station-genres/" + id + "/stations";
    // Up to three stations are requested, so one without a cover can be passed over for the next.
    const CatalogExploreRESTPage page = co_await service.fetchJSON(path + "?limit=3", path);
    CatalogResults results;
    for (auto& station : CatalogExploreRESTPage::resources(ResourceKind::station, page.data, service.artworkTrust())) {
        if (station.artworkURL) {
            results.resources.push_back(std::move(station));
            break;
        }
    }
    co_return results;
}

}  // namespace lorvane
