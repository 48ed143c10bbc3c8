// Song attributions of the catalog service (whom a song is credited to, which album it is on), and
// what the Explore reads ask of the service: the identifier check, answer lifetimes, station search.
#include "Lorvane/catalog/MusicCatalogService.h"

#include <algorithm>
#include <limits>

#include "LorvaneCore/catalog/CatalogIdentifier.h"

namespace lorvane {

namespace {
// Used for catalog and library attributions alike, so both kinds of answer are kept for the same
// time.
constexpr double attributionLifetime = 3600;
constexpr std::size_t attributionBatch = 25;
constexpr double exploreWithCovers = 300;
constexpr double exploreWithoutCovers = 30;
constexpr int stationPage = 25;
}  // namespace

// Ids that are not catalog songs are dropped without an error, so the answer can be shorter than
// the list asked for. An empty list also stands for a refused request; match the results by id,
// not by position.
async::Task<std::vector<SongAttribution>> MusicCatalogService::attributions(std::vector<ResourceID> ids,
                                                                            CatalogReadPacing pacing) {
    std::vector<std::string> raw;
    for (const auto& id : ids) {
        if (id.kind == ResourceKind::song && id.origin == ResourceOrigin::catalog) raw.push_back(id.rawValue);
    }
    // Sorting lets std::unique drop every duplicate and makes the key independent of the caller's
    // order: "9", "10", "9" becomes "attribution:10,9". The limit is checked afterwards, so 30 ids
    // with 5 repeats still pass as 25.
    std::sort(raw.begin(), raw.end());
    raw.erase(std::unique(raw.begin(), raw.end()), raw.end());
    // More than one request's worth is the caller's mistake to batch, not ours to cut.
    if (raw.empty() || raw.size() > attributionBatch) co_return std::vector<SongAttribution>{};

    std::string key = "attribution:";
    for (std::size_t i = 0; i < raw.size(); ++i) key += (i == 0 ? "" : ",") + raw[i];
    Lifetime lifetime = lasting(attributionLifetime);
    CatalogResults answer;
    // Both branches share the key, lifetime and attributionLoad; they differ in the read they go
    // through and in how the request is paced.
    if (pacing == CatalogReadPacing::interactive) {
        Load load = interactive([this, raw] { return attributionLoad(raw); });
        answer = co_await publicRead(std::move(key), std::move(lifetime), std::move(load));
    } else {
        // The request is wrapped twice so that runUnlessHeld gets it unstarted and attributionLoad
        // is called from inside the traffic gate.
        Load load = [this, raw] {
            Load request = [this, raw] { return attributionLoad(raw); };
            return traffic_.runUnlessHeld(std::move(request));
        };
        answer = co_await read(std::move(key), std::move(lifetime), std::move(load));
    }
    co_return answer.attributions.value_or(std::vector<SongAttribution>{});
}

async::Task<CatalogResults> MusicCatalogService::attributionLoad(std::vector<std::string> rawIDs) {
    using platform::MusicRelationship;
    // songAttribution reads these two relationships; without them it would find no artists and no
    // album.
    platform::MusicRelationships properties{MusicRelationship::artists, MusicRelationship::albums};
    const auto songs = co_await music_.catalogSongs(std::move(rawIDs), std::move(properties));
    std::vector<SongAttribution> found;
    for (const auto& song : songs) found.push_back(songAttribution(song, ResourceOrigin::catalog));
    CatalogResults results;
    results.attributions = std::move(found);
    co_return results;
}

async::Task<std::optional<SongAttribution>> MusicCatalogService::libraryAttribution(ResourceID id) {
    if (id.kind != ResourceKind::song || id.origin != ResourceOrigin::library) co_return std::nullopt;
    Load load = interactive([this, raw = id.rawValue] { return libraryAttributionLoad(raw); });
    Lifetime lifetime = lasting(attributionLifetime);
    // The prefix keeps library ids apart from the catalog ids under "attribution:".
    const CatalogResults answer = co_await publicRead("library-attribution:" + id.rawValue, std::move(lifetime), std::move(load));
    if (!answer.attributions || answer.attributions->empty()) co_return std::nullopt;
    co_return answer.attributions->front();
}

async::Task<CatalogResults> MusicCatalogService::libraryAttributionLoad(std::string rawID) {
    using platform::MusicRelationship;
    // One song is enough, since the id names one and the first item is what gets used below.
    const auto songs = co_await music_.librarySongs(rawID, 1);
    CatalogResults results;
    // A song the library no longer holds is an answer too, cached like any other.
    if (songs.empty()) co_return results;
    platform::MusicRelationships properties{MusicRelationship::artists, MusicRelationship::albums};
    const platform::Song song =
        co_await music_.with(songs.items().front(), std::move(properties), platform::MusicPropertySource::library);
    results.attributions = std::vector<SongAttribution>{songAttribution(song, ResourceOrigin::library)};
    co_return results;
}

SongAttribution MusicCatalogService::songAttribution(const platform::Song& song, ResourceOrigin origin) const {
    SongAttribution attribution{.id = ResourceID{song.id, ResourceKind::song, origin}, .artists = {}, .album = {}};
    if (song.artists) {
        for (const auto& artist : *song.artists) attribution.artists.push_back(artistResource(artist, origin));
    }
    // A song may be on several albums; the first listed is taken, and with none the album stays
    // unset.
    if (song.albums && !song.albums->empty()) attribution.album = albumResource(song.albums->items().front(), origin);
    return attribution;
}

// The qualifier is needed: unqualified, the name would find this member again and recurse.
bool MusicCatalogService::isValidCatalogID(std::string_view text) { return lorvane::isValidCatalogID(text); }

// A page that went out without some covers, because waiting for them took too long, is kept for 30
// instead of 300, so a later read gets another try at them soon. Answers without an explore part
// get 300.
double MusicCatalogService::exploreLifetime(const CatalogResults& answer) {
    return answer.explore && answer.explore->coversLeftOutForWait ? exploreWithoutCovers : exploreWithCovers;
}

async::Task<CatalogExplorePage> MusicCatalogService::searchStations(std::string term, std::int64_t offset) {
    std::vector<platform::MusicCatalogSearchType> types{platform::MusicCatalogSearchType::stations};
    // The platform takes an int, so the offset is clamped before the cast: -3 becomes 0 and
    // 3000000000 becomes 2147483647 instead of wrapping.
    const auto response =
        co_await music_.searchCatalog(std::move(term), std::move(types), stationPage, static_cast<int>(std::clamp<std::int64_t>(offset, 0, std::numeric_limits<int>::max())));
    CatalogExplorePage page;
    for (const auto& station : response.stations) page.resources.push_back(stationResource(station));
    page.hasMore = response.stations.hasNextBatch();
    co_return page;
}

}  // namespace lorvane
