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
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <QObject>

#include "Lorvane/catalog/CatalogDiskCache.h"
#include "Lorvane/catalog/LibrarySongTally.h"
#include "Lorvane/catalog/SharedReads.h"
#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/library/LibraryImportUpdate.h"
#include "LorvaneCore/library/LibraryPlaylistImport.h"
#include "LorvaneCore/library/LibrarySongImport.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/catalog/ArtistCatalogSection.h"
#include "LorvaneCore/catalog/CacheEntry.h"
#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/catalog/CatalogReadPacing.h"
#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/catalog/SavedAnswer.h"
#include "LorvaneCore/catalog/SongAttribution.h"
#include "LorvaneCore/explore/CatalogExploreRESTPage.h"
#include "LorvaneCore/explore/CatalogExploreSection.h"
#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicService.h"

namespace lorvane {

// Main thread only; the service outlives every task that awaits it.
class MusicCatalogService final : public QObject {
    Q_OBJECT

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
    // work: where an import's whole-library merge and the cache file's writes run, off the main
    // loop; in place when none is given. Outlives the service.
    MusicCatalogService(platform::MusicService& music, platform::MusicAccount& account, AppleTraffic& traffic,
                        const WallClock& clock, async::Executor& executor,
                        std::optional<std::filesystem::path> cachesDirectory,
                        std::function<std::string()> localeIdentifier, ArtworkTrust artworkTrust = {},
                        async::BackgroundWork* work = nullptr);
    ~MusicCatalogService() override;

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
    // The load that runs request through interactiveLoad.
    Load interactive(Load request);
    // The lifetime of answers that keep the same number of seconds whatever they hold.
    static Lifetime lasting(double seconds);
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
    // The tracks of a library album or playlist, read with its track list from the library (defined
    // beside libraryTracks, its only user).
    template <class Container>
    async::Task<std::vector<Track>> libraryContainerTracks(Container container);
    async::Task<std::vector<Track>> collectTracks(std::optional<platform::MusicItemCollection<platform::MusicTrack>> collection,
                                                  ResourceOrigin origin);
    async::Task<std::vector<Track>> collectSongs(std::optional<platform::MusicItemCollection<platform::Song>> collection,
                                                 ResourceOrigin origin);

    // ---- Resource details, album credits and artist shelves
    static constexpr std::size_t artistCursorLimit = 224;
    async::Task<CatalogDetail> detail(MusicResource resource);
    static std::string detailKey(const ResourceID& id);
    async::Task<CatalogResults> loadDetail(MusicResource resource);
    async::Task<CatalogDetail> albumDetail(platform::Album album, MusicResource resource, ResourceOrigin origin);
    async::Task<std::optional<std::vector<MusicResource>>> albumArtists(platform::Album album, ResourceOrigin origin);
    async::Task<std::optional<std::vector<MusicResource>>> catalogAlbumArtists(platform::Album album);
    std::vector<MusicResource> artistResources(const std::vector<platform::Artist>& artists, ResourceOrigin origin) const;
    std::vector<ArtistCatalogSection> initialArtistSections(const platform::Artist& artist);
    ArtistCatalogSection initialArtistSection(ArtistCatalogSectionKind kind, const platform::Artist& artist);
    async::Task<CatalogResults> artistSection(MusicResource artist, ArtistCatalogSectionKind kind, std::int64_t offset);
    static std::string artistSectionCursorKey(std::string_view artistID, ArtistCatalogSectionKind kind);
    std::size_t artistSectionCursorCount() const { return artistSectionCursors_.size(); }

    // ---- Song attributions
    async::Task<std::vector<SongAttribution>> attributions(std::vector<ResourceID> ids, CatalogReadPacing pacing);
    async::Task<std::optional<SongAttribution>> libraryAttribution(ResourceID id);
    SongAttribution songAttribution(const platform::Song& song, ResourceOrigin origin) const;

    // ---- Explore reads
    static bool isValidCatalogID(std::string_view text);
    // 30 s for an Explore page that left covers out, so they are asked for again soon; else 300 s.
    static double exploreLifetime(const CatalogResults& answer);
    // Stations matching term, 25 a page.
    async::Task<CatalogExplorePage> searchStations(std::string term, std::int64_t offset);
    // The web API the Explore reads page through, installed by the composition root; without it
    // every such read fails as resourceUnavailable.
    platform::MusicDataClient* webAPI = nullptr;
    static constexpr std::size_t webAPIMaximumBytes = 8388608;
    using GenreTable = std::map<std::string, platform::Genre>;
    // text (a path with its query, or a page's next reference) on the web API's host and the
    // expected path; URLError badURL otherwise.
    URL webAPIURL(std::string_view text, std::string_view expectedPath) const;
    // The body of a GET of url (60 s, at most 8 MiB: more ends the read as resourceUnavailable);
    // a refusal is the data client's error with its status and Retry-After.
    async::Task<std::string> webAPIBody(URL url);
    async::Task<CatalogExploreRESTPage> fetchJSON(std::string text, std::string expectedPath);
    // The station genres, and on the first page the featured live radio stations.
    async::Task<CatalogExplorePage> exploreStations(std::optional<std::string> nextReference);
    // The first genre of each identifier stays.
    static GenreTable genreTable(std::vector<std::pair<std::string, platform::Genre>> pairs);
    async::Task<std::optional<URL>> genreItemArtwork(CatalogExploreItem item, std::shared_ptr<const GenreTable> table);
    async::Task<std::optional<URL>> stationGenreItemArtwork(CatalogExploreItem item);
    // The saved first page of an Explore read, without reading the network.
    std::optional<SavedAnswer<CatalogExplorePage>> savedExplore(CatalogExploreSection section,
                                                                const std::optional<CatalogExploreItem>& selected,
                                                                std::string_view query);
    const ArtworkTrust& artworkTrust() const { return artworkTrust_; }
    std::string localeIdentifier() const { return localeIdentifier_(); }

    // ---- The library import read
    using ImportProgress = std::function<void(const LibraryImportUpdate&)>;

    // ---- Account playlists and library playlist tracks
    static constexpr std::string_view accountPlaylistsKey = "library-account-playlists-v1";
    static constexpr double accountPlaylistsLifetime = 300;
    // The web reader of library playlists; installed by the composition root where the web API is
    // reachable. Without it the account playlists are unavailable and an import takes the
    // MusicKit list.
    std::optional<LibraryPlaylistImport> webPlaylistImport;
    async::Task<std::vector<MusicResource>> accountPlaylists();
    // The playlists step of an import: the web list, else (logged) the MusicKit list.
    async::Task<std::vector<MusicResource>> importAccountPlaylists(ImportProgress progress);
    async::Task<std::vector<Track>> libraryPlaylistTracks(MusicResource playlist);
    async::Task<CatalogDetail> libraryPlaylistDetail(MusicResource playlist);
    static std::string libraryPlaylistTracksKey(const ResourceID& id);

    // The web reader of library songs; installed by the composition root where the web API is
    // reachable. Without it an import reads the MusicKit library alone.
    std::optional<LibrarySongImport> webSongImport;
    async::Task<CatalogResults> importLibrary(SharedList<Track> previousLibrary, ImportProgress progress);
    void reportSongProgress(const std::vector<Track>& tracks, LibrarySongTally& tally, const ImportProgress& progress);
    async::Task<std::vector<MusicResource>> nativeLibraryPlaylists(ImportProgress progress);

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
    platform::MusicService& music() { return music_; }
    const platform::MusicAccount& account() const { return account_; }
    const WallClock& clock() const { return clock_; }
    SharedReads<CatalogResults>& pending() { return pending_; }
    const std::unordered_map<std::string, CacheEntry>& cache() const { return cache_; }

signals:
    // invalidate() replaced the generation: keys built on the old one are stale.
    void generationChanged();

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
    // Where one artist shelf's last page stopped: the batch held and the next item in it.
    template <class Item>
    struct SectionCursor {
        std::int64_t offset = 0;
        platform::MusicItemCollection<Item> page;
        std::size_t index = 0;
    };
    using ArtistCatalogCursor = std::variant<SectionCursor<platform::Album>, SectionCursor<platform::Playlist>>;
    struct SectionPage {
        std::vector<MusicResource> resources;
        bool hasMore = false;
    };

    static async::Task<CatalogResults> sharedLoad(Alive alive, Load load, Lifetime lifetime, std::string fullKey,
                                                  UUID snapshot);
    async::Task<CatalogResults> searchLoad(std::string term, std::int64_t offset);
    async::Task<CatalogResults> songPickerLoad(std::string query, std::int64_t offset);
    async::Task<CatalogResults> suggestionsLoad(std::string term);
    async::Task<CatalogResults> homeLoad();
    async::Task<std::optional<platform::Station>> firstStation(std::string identifier);
    async::Task<std::optional<platform::Station>> stationOfSong(std::string identifier);
    async::Task<CatalogDetail> catalogArtistDetail(std::string identifier, UUID snapshot);
    async::Task<CatalogDetail> catalogPlaylistDetail(std::string identifier);
    async::Task<CatalogDetail> catalogAlbumDetail(std::string identifier);
    async::Task<CatalogDetail> libraryAlbumDetail(MusicResource resource);
    async::Task<CatalogResults> loadArtistSectionPage(std::string artistID, ArtistCatalogSectionKind kind,
                                                      std::int64_t offset);
    template <class Item>
    async::Task<SectionPage> nextSectionPage(std::optional<SectionCursor<Item>>& cursor, std::int64_t offset);
    MusicResource sectionResource(const platform::Album& album) const;
    MusicResource sectionResource(const platform::Playlist& playlist) const;
    async::Task<CatalogResults> attributionLoad(std::vector<std::string> rawIDs);
    async::Task<CatalogResults> libraryAttributionLoad(std::string rawID);
    std::optional<URL> artworkURL(const std::optional<platform::Artwork>& artwork, int size, const ResourceID& id) const;
    // Throws the cancellation error when the task is cancelled or the generation moved on.
    void ensureCurrent(const UUID& snapshot) const;

    platform::MusicService& music_;
    platform::MusicAccount& account_;
    AppleTraffic& traffic_;
    const WallClock& clock_;
    std::function<std::string()> localeIdentifier_;
    ArtworkTrust artworkTrust_;
    async::InPlaceWork inPlace_;
    async::BackgroundWork& work_;

    std::unordered_map<std::string, CacheEntry> cache_;
    SharedReads<CatalogResults> pending_;
    std::optional<std::string> activeSearchTerm_;
    std::unordered_map<ResourceID, CachedSong> songs_;
    std::unordered_map<ResourceID, CachedStation> stations_;
    std::unordered_map<std::string, ArtistCatalogCursor> artistSectionCursors_;
    UUID generation_;
    std::optional<std::string> storefront_;
    CatalogDiskCache diskCache_;
    std::shared_ptr<MusicCatalogService*> lifetime_;
};

}  // namespace lorvane
