// MusicService: the catalog and library item requests of the application: search, suggestions,
// items by id with their relationships, genres, charts, recently played, the user's library, and
// loading more properties of an item, and the songs a station plays next for the player. An id
// that does not exist answers an empty list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "Platform/music/MusicItems.h"
#include "Platform/player/StationTracksSource.h"

namespace lorvane::platform {

enum class MusicCatalogSearchType { songs, albums, artists, playlists, stations };

// A relationship or view that a request asks to be loaded with its items.
enum class MusicRelationship {
    tracks,
    artists,
    albums,
    station,
    topSongs,
    fullAlbums,
    singles,
    compilationAlbums,
    liveAlbums,
    appearsOnAlbums,
    latestRelease,
    playlists,
    featuredPlaylists,
    similarArtists,
};

using MusicRelationships = std::vector<MusicRelationship>;

struct MusicCatalogSearchResponse {
    MusicItemCollection<Song> songs;
    MusicItemCollection<Album> albums;
    MusicItemCollection<Artist> artists;
    MusicItemCollection<Playlist> playlists;
    MusicItemCollection<Station> stations;
};

struct MusicSearchSuggestion {
    std::string displayTerm;
    std::string searchTerm;
};

struct MusicCatalogChartsResponse {
    MusicItemCollection<Song> songs;
    MusicItemCollection<Album> albums;
    MusicItemCollection<Playlist> playlists;
};

// Used on the main thread; the service outlives every task that awaits it. Errors of the source
// are thrown as the data client throws them; an unreadable answer is a json::DecodingError.
class MusicService : public StationTracksSource {
public:
    MusicService() = default;
    MusicService(const MusicService&) = delete;
    MusicService& operator=(const MusicService&) = delete;
    ~MusicService() override = default;

    // Collections of types not asked for are empty.
    virtual async::Task<MusicCatalogSearchResponse> searchCatalog(std::string term,
                                                                  std::vector<MusicCatalogSearchType> types,
                                                                  int limit, int offset) = 0;
    virtual async::Task<std::vector<MusicSearchSuggestion>> searchSuggestions(std::string term, int limit) = 0;

    virtual async::Task<MusicItemCollection<Song>> catalogSongs(std::vector<std::string> ids,
                                                                MusicRelationships properties) = 0;
    virtual async::Task<MusicItemCollection<Album>> catalogAlbums(std::vector<std::string> ids,
                                                                  MusicRelationships properties) = 0;
    virtual async::Task<MusicItemCollection<Artist>> catalogArtists(std::vector<std::string> ids,
                                                                    MusicRelationships properties) = 0;
    virtual async::Task<MusicItemCollection<Playlist>> catalogPlaylists(std::vector<std::string> ids,
                                                                        MusicRelationships properties) = 0;
    virtual async::Task<MusicItemCollection<Station>> catalogStations(std::vector<std::string> ids) = 0;
    virtual async::Task<MusicItemCollection<Genre>> catalogGenres(std::vector<std::string> ids) = 0;
    // The top-level genres, limit a batch.
    virtual async::Task<MusicItemCollection<Genre>> topLevelGenres(int limit) = 0;
    // The most played songs, albums and playlists from offset, of one genre when given.
    virtual async::Task<MusicCatalogChartsResponse> charts(std::optional<std::string> genreID, int limit, int offset) = 0;

    virtual async::Task<MusicItemCollection<RecentlyPlayedItem>> recentlyPlayed(int limit) = 0;

    // All items when id is absent, else the one item with that id (or none). No limit: the
    // source's default batch.
    virtual async::Task<MusicItemCollection<Song>> librarySongs(std::optional<std::string> id,
                                                                std::optional<int> limit) = 0;
    virtual async::Task<MusicItemCollection<Album>> libraryAlbums(std::optional<std::string> id,
                                                                  std::optional<int> limit) = 0;
    virtual async::Task<MusicItemCollection<Playlist>> libraryPlaylists(std::optional<std::string> id,
                                                                        std::optional<int> limit) = 0;
    virtual async::Task<MusicItemCollection<Artist>> libraryArtists(std::optional<std::string> id,
                                                                    std::optional<int> limit) = 0;
    // The library songs credited to a library artist.
    virtual async::Task<MusicItemCollection<Song>> librarySongsOfArtist(Artist artist, std::optional<int> limit) = 0;

    // The item again, with the relationships asked for loaded from the preferred source.
    virtual async::Task<Song> with(Song song, MusicRelationships properties, MusicPropertySource source) = 0;
    virtual async::Task<Album> with(Album album, MusicRelationships properties, MusicPropertySource source) = 0;
    virtual async::Task<Artist> with(Artist artist, MusicRelationships properties, MusicPropertySource source) = 0;
    virtual async::Task<Playlist> with(Playlist playlist, MusicRelationships properties,
                                       MusicPropertySource source) = 0;
};

}  // namespace lorvane::platform
