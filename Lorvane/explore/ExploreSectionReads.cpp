// The Explore read and its section reads.
#include "Lorvane/explore/ExploreSectionReads.h"

#include <algorithm>
#include <limits>

#include "Lorvane/catalog/ExploreArtworkEnrichment.h"
#include "Lorvane/explore/CuratorPlaylistArtwork.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/catalog/CatalogIdentifier.h"
#include "LorvaneCore/explore/CatalogCuratorSearchResponse.h"
#include "LorvaneCore/explore/CatalogCuratorSeed.h"
#include "LorvaneCore/explore/CatalogExploreItems.h"
#include "LorvaneCore/explore/ExploreCharts.h"
#include "LorvaneCore/explore/ExploreReadKey.h"
#include "LorvaneCore/explore/ExploreWebAddress.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Turns one Explore request into one page: explore() hands the service's cached read a closure,
// load() packs the page as that read's answer type, and read() picks the section read by the
// selected item or, without one, by the section. Charts, genres, curators and labels page by
// offset; curator playlists and station genres continue from the nextReference of the page before.
// Nothing is kept here between calls, so the caller must bring back the right one. This helper
// clamps an offset before it narrows to int: -5 becomes 0, and 3000000000 becomes 2147483647
// instead of wrapping.
int clampedOffset(std::int64_t offset) {
    return int(std::clamp<std::int64_t>(offset, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// Throws before the root is touched, so the reads that build a web address fail with
// resourceUnavailable instead of following a null webAPI.
const URL& ExploreSectionReads::apiRoot(const MusicCatalogService& service) {
    if (service.webAPI == nullptr) throw CatalogError(CatalogError::Case::resourceUnavailable);
    return service.webAPI->apiRoot().url();
}

async::Task<CatalogExplorePage> ExploreSectionReads::explore(MusicCatalogService& service,
                                                             CatalogExploreSection section,
                                                             std::optional<CatalogExploreItem> selected,
                                                             std::string query, std::int64_t offset,
                                                             std::optional<std::string> nextReference) {
    // The key is made from every input that can change the answer; a new parameter of the read
    // must enter it too, or two different pages would share one cached answer.
    std::string key = ExploreReadKey::make(section, selected, query, offset, nextReference);
    const std::string trimmed = text::trimmingWhitespaceAndNewlines(query);
    MusicCatalogService* reader = &service;
    // The closure owns copies of its inputs because it may run after this frame has moved on, and
    // load() takes them by value, so the coroutine does not lean on the closure's captures. Only
    // the service is held by pointer and must outlive the load.
    MusicCatalogService::Load load = service.interactive([reader, section, selected, trimmed, offset, nextReference] {
        return ExploreSectionReads::load(*reader, section, selected, trimmed, offset, nextReference);
    });
    const CatalogResults answer =
        co_await service.publicRead(std::move(key), &MusicCatalogService::exploreLifetime, std::move(load));
    // CatalogResults holds its explore page as an optional, so an answer without one is an error
    // here, not an empty page.
    if (!answer.explore) throw CatalogError(CatalogError::Case::resourceUnavailable);
    co_return *answer.explore;
}

async::Task<CatalogResults> ExploreSectionReads::load(MusicCatalogService& service, CatalogExploreSection section,
                                                      std::optional<CatalogExploreItem> selected, std::string query,
                                                      std::int64_t offset, std::optional<std::string> nextReference) {
    CatalogResults results;
    results.explore = co_await read(service, section, std::move(selected), std::move(query), offset,
                                    std::move(nextReference));
    co_return results;
}

// A selected item wins over the section, and its read ignores the query: a chosen genre shows its
// charts even while the section is genres. Without a selection the section decides, and each
// branch passes on only the paging value its read understands.
async::Task<CatalogExplorePage> ExploreSectionReads::read(MusicCatalogService& service, CatalogExploreSection section,
                                                          std::optional<CatalogExploreItem> selected,
                                                          std::string query, std::int64_t offset,
                                                          std::optional<std::string> nextReference) {
    using Kind = CatalogExploreItem::Kind;
    if (selected) {
        switch (selected->kind) {
        case Kind::genre: co_return co_await exploreCharts(service, selected->id, offset);
        case Kind::curator:
        case Kind::appleCurator: co_return co_await exploreCuratorPlaylists(service, *selected, nextReference);
        case Kind::stationGenre: co_return co_await exploreStationGenreStations(service, selected->id, nextReference);
        }
    }
    switch (section) {
    case CatalogExploreSection::charts: co_return co_await exploreCharts(service, std::nullopt, offset);
    case CatalogExploreSection::genres: co_return co_await exploreGenres(service, offset);
    case CatalogExploreSection::curators: co_return co_await exploreCurators(service, query, offset);
    // The two station reads page differently: a search goes on by offset, the plain list by
    // nextReference. The query arrives trimmed from explore(), so one of blanks only counts as
    // empty and takes the plain list.
    case CatalogExploreSection::stations:
        if (!query.empty()) co_return co_await service.searchStations(query, offset);
        co_return co_await service.exploreStations(nextReference);
    case CatalogExploreSection::djMixes:
        // DJ mixes are the playlists of one fixed curator, so they share the curator read and its
        // paging by reference; the query has no effect on them.
        co_return co_await exploreCuratorPlaylists(service, CatalogExploreItems::djMixesCurator(), nextReference);
    case CatalogExploreSection::electronicLabels: co_return co_await exploreElectronicLabels(service, query, offset);
    }
    // Reached only by a section value that matches no case above.
    throw CatalogError(CatalogError::Case::resourceUnavailable);
}

async::Task<CatalogExplorePage> ExploreSectionReads::exploreCharts(MusicCatalogService& service,
                                                                   std::optional<std::string> genreID,
                                                                   std::int64_t offset) {
    std::optional<std::string> genre;
    // The genre is looked up first and the charts are asked for with the id the lookup returned.
    // An unknown genre therefore fails here rather than falling back to the charts of no genre.
    if (genreID) {
        std::vector<std::string> ids{*genreID};
        const auto genres = co_await service.music().catalogGenres(std::move(ids));
        if (genres.empty()) throw CatalogError(CatalogError::Case::resourceUnavailable);
        genre = genres[0].id;
    }
    const auto charts = co_await service.music().charts(genre, chartLimit, clampedOffset(offset));
    CatalogExplorePage page;
    for (const auto& song : charts.songs) page.tracks.push_back(service.track(song, ResourceOrigin::catalog));
    std::vector<MusicResource> albums, playlists;
    for (const auto& album : charts.albums) albums.push_back(service.albumResource(album, ResourceOrigin::catalog));
    for (const auto& playlist : charts.playlists) {
        playlists.push_back(service.playlistResource(playlist, ResourceOrigin::catalog));
    }
    page.resources = ExploreCharts::merge(std::move(albums), playlists);
    // One offset moves songs, albums and playlists together, so the page goes on while any of them
    // has another batch. A later page may then hold albums but no songs.
    page.hasMore = charts.songs.hasNextBatch() || charts.albums.hasNextBatch() || charts.playlists.hasNextBatch();
    co_return page;
}

// Batches can only be walked from the start, so a later page fetches the ones before it again.
// With full batches of 25, offset 0 skips the loop and shows the first batch; offset 50 passes 25,
// then 50, and shows the third. An offset at or past the end gives an empty page.
async::Task<CatalogExplorePage> ExploreSectionReads::exploreGenres(MusicCatalogService& service, std::int64_t offset) {
    auto batch = co_await service.music().topLevelGenres(genreBatch);
    if (offset >= 1) {
        std::int64_t passed = 0;
        for (;;) {
            // Checked on each step, so a walk no longer wanted stops before it asks for another
            // batch.
            async::checkCancellation();
            passed += std::int64_t(batch.size());
            if (!batch.hasNextBatch()) co_return CatalogExplorePage{};
            auto next = co_await batch.nextBatch(genreBatch);
            // A batch that announced a successor may still yield none; that too ends the list and
            // is not an error.
            if (!next) co_return CatalogExplorePage{};
            batch = std::move(*next);
            if (passed >= offset) break;
        }
    }
    std::vector<CatalogExploreItem> items;
    std::vector<std::pair<std::string, platform::Genre>> pairs;
    for (const auto& genre : batch) {
        items.push_back(CatalogExploreItem{genre.id, CatalogExploreItem::Kind::genre, genre.name, std::nullopt});
        pairs.emplace_back(genre.id, genre);
    }
    // The table is shared because the lookup may be copied and called while the artwork is being
    // gathered; each copy keeps the same table alive without duplicating the genres.
    auto table = std::make_shared<const MusicCatalogService::GenreTable>(MusicCatalogService::genreTable(std::move(pairs)));
    MusicCatalogService* reader = &service;
    ExploreArtworkEnrichment::Lookup lookup = [reader, table](CatalogExploreItem item) {
        return reader->genreItemArtwork(std::move(item), table);
    };
    auto illustration = co_await ExploreArtworkEnrichment::illustrate(std::move(items), std::move(lookup),
                                                                      service.artworkTrust());
    CatalogExplorePage page;
    page.items = std::move(illustration.items);
    page.hasMore = batch.hasNextBatch();
    // Carried on to the page because an answer with covers left out is cached for a shorter time.
    page.coversLeftOutForWait = illustration.leftOutForWait;
    co_return page;
}

async::Task<CatalogExplorePage> ExploreSectionReads::exploreCurators(MusicCatalogService& service, std::string query,
                                                                     std::int64_t offset) {
    const std::string storefront = co_await service.storefrontCountryCode();
    URL url = ExploreWebAddress::searchURL(apiRoot(service), storefront, query, offset);
    const std::string body = co_await service.webAPIBody(std::move(url));
    const auto response = json::decodeText<CatalogCuratorSearchResponse>(body);
    co_return response.page(service.artworkTrust());
}

async::Task<CatalogExplorePage> ExploreSectionReads::exploreCuratorPlaylists(MusicCatalogService& service,
                                                                             CatalogExploreItem curator,
                                                                             std::optional<std::string> nextReference) {
    // The id is checked before the first await, so a malformed one costs no request. The station
    // genre read below does the same, where the id becomes part of the path.
    if (!isValidCatalogID(curator.id)) throw CatalogError(CatalogError::Case::resourceUnavailable);
    const std::string storefront = co_await service.storefrontCountryCode();
    const URL url = ExploreWebAddress::playlistsURL(apiRoot(service), storefront, curator, nextReference);
    const CatalogExploreRESTPage answer = co_await service.fetchJSON(url.absoluteString(), url.path());
    auto resources = CatalogExploreRESTPage::resources(ResourceKind::playlist, answer.data, service.artworkTrust());
    auto filled = co_await CuratorPlaylistArtwork::fillCuratorPlaylistArtwork(service, std::move(resources));
    CatalogExplorePage page;
    page.resources = std::move(filled.resources);
    // The answer's next reference is the only sign of a further page; hasMore and nextReference
    // are set from it together and must agree.
    page.hasMore = answer.next.has_value();
    page.nextReference = answer.next;
    page.coversLeftOutForWait = filled.leftOutForWait;
    co_return page;
}

async::Task<CatalogExplorePage> ExploreSectionReads::exploreStationGenreStations(
    MusicCatalogService& service, std::string genreID, std::optional<std::string> nextReference) {
    if (!isValidCatalogID(genreID)) throw CatalogError(CatalogError::Case::resourceUnavailable);
    const std::string storefront = co_await service.storefrontCountryCode();
    const std::string path = "/v1/catalog/" + storefront + "/station-genres/" + genreID + "/stations";
    // The first page asks for 25 stations; a later one uses the reference as the server gave it.
    // The second argument stays the plain path on both.
    const CatalogExploreRESTPage answer = co_await service.fetchJSON(nextReference.value_or(path + "?limit=25"), path);
    CatalogExplorePage page;
    page.resources = CatalogExploreRESTPage::resources(ResourceKind::station, answer.data, service.artworkTrust());
    page.hasMore = answer.next.has_value();
    page.nextReference = answer.next;
    co_return page;
}

// The seeds decide the paging and the server only fills them in: hasMore comes from the seed page,
// so a label absent from the answer does not end the list. With no seeds for this query and
// offset, the read returns before any request.
async::Task<CatalogExplorePage> ExploreSectionReads::exploreElectronicLabels(MusicCatalogService& service,
                                                                             std::string query, std::int64_t offset) {
    const auto chosen = CatalogCuratorSeed::page(query, offset);
    const std::vector<CatalogCuratorSeed>& seeds = chosen.first;
    if (seeds.empty()) co_return CatalogExplorePage{};
    const std::string storefront = co_await service.storefrontCountryCode();
    std::vector<std::string> ids;
    for (const auto& seed : seeds) ids.push_back(seed.id);
    const URL url = ExploreWebAddress::labelCuratorsURL(apiRoot(service), storefront, ids);
    const CatalogExploreRESTPage answer = co_await service.fetchJSON(url.absoluteString(), url.path());
    CatalogExplorePage page;
    page.items = CatalogCuratorSeed::items(answer.data, seeds, service.artworkTrust());
    page.hasMore = chosen.second;
    co_return page;
}

}  // namespace lorvane
