// The home page's recently played items, and the song and station lookups of playback.
#include "Lorvane/catalog/MusicCatalogService.h"

#include <variant>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/catalog/CatalogReadKey.h"
#include "LorvaneCore/foundation/Overloaded.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {
constexpr int recentlyPlayedLimit = 10;

// Anything other than the library source counts as catalog.
ResourceOrigin originOf(platform::MusicPropertySource source) {
    return source == platform::MusicPropertySource::library ? ResourceOrigin::library : ResourceOrigin::catalog;
}
}  // namespace

// All callers share one fixed key, and the load runs as an interactive request.
async::Task<CatalogResults> MusicCatalogService::home() {
    Load load = interactive([this] { return homeLoad(); });
    Lifetime lifetime = lasting(120.0);
    co_return co_await publicRead(std::string(CatalogReadKey::home), std::move(lifetime), std::move(load));
}

async::Task<CatalogResults> MusicCatalogService::homeLoad() {
    const auto items = co_await music_.recentlyPlayed(recentlyPlayedLimit);
    CatalogResults results;
    // Cards keep the order of the answer. An item of any other type adds no card, so ten items can
    // give fewer than ten cards.
    for (const auto& item : items) {
        // Library albums and playlists keep their library origin: a catalog card with a library
        // id would open a page that cannot load.
        std::visit(Overloaded{
                       [&](const platform::Album& album) {
                           results.resources.push_back(albumResource(album, originOf(album.source)));
                       },
                       [&](const platform::Playlist& playlist) {
                           results.resources.push_back(playlistResource(playlist, originOf(playlist.source)));
                       },
                       [&](const platform::Station& station) { results.resources.push_back(stationResource(station)); },
                       [](const platform::OtherMusicItem&) {},
                   },
                   item);
    }
    co_return results;
}

// Answers from songs_ while the entry is fresh, otherwise looks the song up through musicKitSong
// and caches it under track.id. The storefront is awaited first, so an error there reaches the
// caller even when the song is cached.
async::Task<platform::Song> MusicCatalogService::song(Track track, CatalogReadPacing mode) {
    co_await storefrontCountryCode();
    if (track.id.kind != ResourceKind::song) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // An entry counts as expired from the very moment of expiresAt. It stays in the map until it
    // is overwritten or the map is cleared.
    if (const auto hit = songs_.find(track.id); hit != songs_.end() && clock_.now() < hit->second.expiresAt) {
        co_return hit->second.song;
    }
    // Taken before the lookup suspends and checked after it, ahead of the cache write, so a change
    // of generation_ in between can be noticed before an older answer is stored.
    const UUID snapshot = generation_;
    // The track is copied into the lookup because its id is needed again below as the cache key.
    auto lookup = [this, track] { return musicKitSong(track); };
    std::optional<platform::Song> found;
    // The pacing decides just how the request is scheduled; both ways run the same lookup and fill
    // the same cache.
    if (mode == CatalogReadPacing::interactive) {
        found = co_await traffic_.runInteractive(std::move(lookup));
    } else {
        found = co_await traffic_.runUnlessHeld(std::move(lookup));
    }
    ensureCurrent(snapshot);
    // A miss is not cached, so the next call for this track asks again.
    if (!found) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // A full cache is emptied as a whole rather than losing its oldest entry, which keeps it at
    // songLimit entries or fewer. This also happens when the new song would merely replace its own
    // expired entry.
    if (songs_.size() >= songLimit) songs_.clear();
    // The clock is read again here, so the lifetime counts from the answer and not from the start
    // of the call.
    songs_.insert_or_assign(track.id, CachedSong{*found, clock_.now().addingTimeInterval(lookupLifetime)});
    co_return *found;
}

async::Task<std::optional<platform::Station>> MusicCatalogService::firstStation(std::string identifier) {
    std::vector<std::string> ids{identifier};
    const auto stations = co_await music_.catalogStations(std::move(ids));
    if (stations.empty()) co_return std::nullopt;
    co_return stations.items().front();
}

// Follows the same steps as song(), with its own map and limit, but runs interactively in every
// case. A library id is refused; stationResource gives each station card a catalog id, so those
// cards pass the check.
async::Task<platform::Station> MusicCatalogService::station(ResourceID id) {
    co_await storefrontCountryCode();
    if (id.kind != ResourceKind::station || id.origin != ResourceOrigin::catalog) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    if (const auto hit = stations_.find(id); hit != stations_.end() && clock_.now() < hit->second.expiresAt) {
        co_return hit->second.station;
    }
    const UUID snapshot = generation_;
    auto lookup = [this, raw = id.rawValue] { return firstStation(raw); };
    const std::optional<platform::Station> found = co_await traffic_.runInteractive(std::move(lookup));
    ensureCurrent(snapshot);
    if (!found) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    if (stations_.size() >= stationLimit) stations_.clear();
    stations_.insert_or_assign(id, CachedStation{*found, clock_.now().addingTimeInterval(lookupLifetime)});
    co_return *found;
}

// Tries the song's own station first and then the station of its first artist. With artists A and
// B and no song station, A is asked and B is not.
async::Task<std::optional<platform::Station>> MusicCatalogService::stationOfSong(std::string identifier) {
    using platform::MusicRelationship;
    std::vector<std::string> ids{identifier};
    platform::MusicRelationships properties{MusicRelationship::station, MusicRelationship::artists};
    const auto songs = co_await music_.catalogSongs(std::move(ids), std::move(properties));
    if (songs.empty()) co_return std::nullopt;
    const platform::Song& song = songs.items().front();
    // The value is optional twice over, so both levels are tested before the double dereference.
    if (song.station && *song.station) co_return **song.station;
    if (!song.artists || song.artists->empty()) co_return std::nullopt;
    platform::MusicRelationships stationOnly{MusicRelationship::station};
    // The song was read with its artists but not with their stations, so the first artist needs a
    // second request.
    const platform::Artist artist =
        co_await music_.with(song.artists->items().front(), std::move(stationOnly), platform::MusicPropertySource::catalog);
    if (artist.station && *artist.station) co_return **artist.station;
    co_return std::nullopt;
}

// Returns nullopt, where station() would throw, when the track has no catalog song id or no
// station is found. Which station belongs to the song is not cached, so each call runs the lookup
// again.
async::Task<std::optional<MusicResource>> MusicCatalogService::stationForResource(Track track) {
    co_await storefrontCountryCode();
    const std::optional<ResourceID> id = TrackIdentity::catalogSongID(track);
    if (!id) {
        co_return std::nullopt;
    }
    const UUID snapshot = generation_;
    auto lookup = [this, raw = id->rawValue] { return stationOfSong(raw); };
    const std::optional<platform::Station> found = co_await traffic_.runInteractive(std::move(lookup));
    ensureCurrent(snapshot);
    if (!found) {
        co_return std::nullopt;
    }
    MusicResource resource = stationResource(*found);
    if (stations_.size() >= stationLimit) stations_.clear();
    // Stored under the station's own id, so a later station(resource.id) can answer from the cache
    // until the entry expires.
    stations_.insert_or_assign(resource.id, CachedStation{*found, clock_.now().addingTimeInterval(lookupLifetime)});
    co_return resource;
}

}  // namespace lorvane
