// MusicCatalogService: the one door to the Apple Music catalog and the user's library. Every cached
// read names itself with a read key; the service answers from its memory cache, then from the
// fresh part of its disk cache, else through one shared load per full key (storefront, locale,
// read key), and keeps the answer for the read's lifetime. A generation token, replaced by every
// invalidation, keeps answers asked for under an older state from being stored or returned.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Lorvane/catalog/CatalogDiskCache.h"
#include "Lorvane/catalog/SharedReads.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/catalog/CacheEntry.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/catalog/CatalogReadPacing.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/catalog/SavedAnswer.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicService.h"

namespace lorvane {

// Main thread only; the service outlives every task that awaits it.
class MusicCatalogService {
public:
    using Load = std::function<async::Task<CatalogResults>()>;
    // The lifetime in seconds of a loaded answer.
    using Lifetime = std::function<double(const CatalogResults&)>;
    // Told of an artwork URL that is no trusted Apple artwork URL, with the item it belongs to.
    using ArtworkAnnouncement = std::function<void(const platform::Artwork&, const URL&, const ResourceID&)>;

    static constexpr std::size_t cacheLimit = 32;
    static constexpr std::size_t songLimit = 100;
    static constexpr std::size_t stationLimit = 32;
    static constexpr double lookupLifetime = 120;
    static constexpr int resourceArtworkSize = 320;
    static constexpr int songArtworkSize = 240;

    // cachesDirectory: the user's Caches folder, or none to keep no cache file (sample mode).
    // localeIdentifier: the current locale's identifier ("en_US"), asked at every read.
    MusicCatalogService(platform::MusicService& music, platform::MusicAccount& account, AppleTraffic& traffic,
                        const WallClock& clock, async::Executor& executor,
                        std::optional<std::filesystem::path> cachesDirectory,
                        std::function<std::string()> localeIdentifier, ArtworkTrust artworkTrust = {});
    MusicCatalogService(const MusicCatalogService&) = delete;
    MusicCatalogService& operator=(const MusicCatalogService&) = delete;
    ~MusicCatalogService();

    // Inert until the composition root installs the native artwork broker.
    ArtworkAnnouncement rememberNativeArtwork = [](const platform::Artwork&, const URL&, const ResourceID&) {};

    // ---- The read road
    // Checks authorization (invalidating and throwing authorizationRequired without it) and reads
    // the storefront; a changed storefront invalidates first.
    async::Task<std::string> storefrontCountryCode();
    // Drops the memory caches, the lookups and every in-flight read, and replaces the generation.
    void invalidate();
    async::Task<CatalogResults> read(std::string readKey, Lifetime lifetime, Load load);
    // A read the user waits for: direct inside an interactive scope, else repeated by the
    // interactive retry rules while the generation stays current.
    async::Task<CatalogResults> publicRead(std::string readKey, Lifetime lifetime, Load load);
    // A family's platform request, run as an interactive request on the traffic.
    async::Task<CatalogResults> interactiveLoad(Load load);
    void store(const CatalogResults& result, const std::string& fullKey, double lifetime);

    // ---- Saved answers (no request, no waiting)
    std::optional<SavedAnswer<CatalogResults>> savedAnswer(const std::string& readKey, Date now);
    std::optional<SavedAnswer<CatalogResults>> savedSearch(std::string_view term);

    // ---- Search, song picker, suggestions
    async::Task<CatalogResults> search(std::string term, std::int64_t offset);
    async::Task<CatalogResults> searchSongs(std::string query, std::int64_t offset);
    async::Task<std::vector<CatalogSearchSuggestion>> suggestions(std::string text);

    // ---- Mapping of music items
    MusicResource albumResource(const platform::Album& album, ResourceOrigin origin) const;
    MusicResource playlistResource(const platform::Playlist& playlist, ResourceOrigin origin) const;
    MusicResource artistResource(const platform::Artist& artist, ResourceOrigin origin) const;
    MusicResource stationResource(const platform::Station& station) const;
    Track track(const platform::Song& song, ResourceOrigin origin) const;
    async::Task<std::optional<platform::Song>> musicKitSong(Track track);
    async::Task<std::optional<platform::Song>> catalogSong(std::string identifier);
    static std::optional<ResourceID> fallbackCatalogSongID(const Track& track);

    // ---- Library reads
    async::Task<std::vector<Track>> libraryTracks(ResourceID id);
    async::Task<std::vector<Track>> collectTracks(std::optional<platform::MusicItemCollection<platform::MusicTrack>> collection,
                                                  ResourceOrigin origin);
    async::Task<std::vector<Track>> collectSongs(std::optional<platform::MusicItemCollection<platform::Song>> collection,
                                                 ResourceOrigin origin);

    // ---- Home and lookups
    async::Task<CatalogResults> home();
    async::Task<platform::Song> song(Track track, CatalogReadPacing mode);
    async::Task<platform::Station> station(ResourceID id);
    async::Task<std::optional<MusicResource>> stationForResource(Track track);

    // ---- State read by others
    const UUID& generation() const { return generation_; }
    const std::optional<std::string>& storefront() const { return storefront_; }
    const std::optional<std::string>& activeSearchTerm() const { return activeSearchTerm_; }
    CatalogDiskCache& diskCache() { return diskCache_; }
    AppleTraffic& traffic() { return traffic_; }
    SharedReads<CatalogResults>& pending() { return pending_; }
    const std::unordered_map<std::string, CacheEntry>& cache() const { return cache_; }
    std::size_t cachedSongCount() const { return songs_.size(); }
    std::size_t cachedStationCount() const { return stations_.size(); }

private:
    struct CachedSong {
        platform::Song song;
        Date expiresAt;
    };
    struct CachedStation {
        platform::Station station;
        Date expiresAt;
    };
    using Alive = std::weak_ptr<MusicCatalogService*>;

    static async::Task<CatalogResults> sharedLoad(Alive alive, Load load, Lifetime lifetime, std::string fullKey,
                                                  UUID snapshot);
    async::Task<CatalogResults> searchLoad(std::string term, std::int64_t offset);
    async::Task<CatalogResults> songPickerLoad(std::string query, std::int64_t offset);
    async::Task<CatalogResults> suggestionsLoad(std::string term);
    async::Task<CatalogResults> homeLoad();
    async::Task<std::optional<platform::Station>> firstStation(std::string identifier);
    async::Task<std::optional<platform::Station>> stationOfSong(std::string identifier);
    std::optional<URL> artworkURL(const std::optional<platform::Artwork>& artwork, int size, const ResourceID& id) const;
    // Throws the cancellation error when the task is cancelled or the generation moved on.
    void ensureCurrent(const UUID& snapshot) const;

    platform::MusicService& music_;
    platform::MusicAccount& account_;
    AppleTraffic& traffic_;
    const WallClock& clock_;
    std::function<std::string()> localeIdentifier_;
    ArtworkTrust artworkTrust_;

    std::unordered_map<std::string, CacheEntry> cache_;
    SharedReads<CatalogResults> pending_;
    std::optional<std::string> activeSearchTerm_;
    std::unordered_map<ResourceID, CachedSong> songs_;
    std::unordered_map<ResourceID, CachedStation> stations_;
    UUID generation_;
    std::optional<std::string> storefront_;
    CatalogDiskCache diskCache_;
    std::shared_ptr<MusicCatalogService*> lifetime_;
};

}  // namespace lorvane
