// WebMusicService: the item requests over the Apple Music web API: catalog paths under the
// account's storefront, library paths under "/v1/me", batches followed through each answer's
// "next" reference on the API root.
#pragma once

#include <cstddef>
#include <string>

#include "LorvaneCore/foundation/Json.h"
#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicService.h"
#include "Platform/music/StationRotation.h"

namespace lorvane::platform {

// Where the web API has no twin of an item request:
// - the library songs of a library artist are the tracks of the artist's library albums;
// - loading a library item from the catalog follows its "catalog" relationship to the catalog
//   item and takes that item's relationships; without a catalog twin they stay absent;
// - loading a catalog item from the library reads the catalog item (the web API cannot find the
//   library twin of a catalog item);
// - a release date of the form "YYYY-MM-DD" is midnight UTC of that day; any other form is none;
// - a station's songs: for a station "ra." and an artist's id (or a song's, whose first artist
//   stands in), that artist's top songs and then its similar artists'; for any other station, or
//   when those are none, the most played songs. Each station's songs are handed out in turn.
class WebMusicService final : public MusicService {
public:
    // The largest answer body accepted; a longer one fails as dataLengthExceedsMaximum.
    static constexpr std::size_t maximumAnswerBytes = 8 * 1024 * 1024;

    // client and account live on the main thread and outlive the service.
    WebMusicService(MusicDataClient& client, MusicAccount& account);

    async::Task<MusicCatalogSearchResponse> searchCatalog(std::string term, std::vector<MusicCatalogSearchType> types,
                                                          int limit, int offset) override;
    async::Task<std::vector<MusicSearchSuggestion>> searchSuggestions(std::string term, int limit) override;

    async::Task<MusicItemCollection<Song>> catalogSongs(std::vector<std::string> ids,
                                                        MusicRelationships properties) override;
    async::Task<MusicItemCollection<Album>> catalogAlbums(std::vector<std::string> ids,
                                                          MusicRelationships properties) override;
    async::Task<MusicItemCollection<Artist>> catalogArtists(std::vector<std::string> ids,
                                                            MusicRelationships properties) override;
    async::Task<MusicItemCollection<Playlist>> catalogPlaylists(std::vector<std::string> ids,
                                                                MusicRelationships properties) override;
    async::Task<MusicItemCollection<Station>> catalogStations(std::vector<std::string> ids) override;
    async::Task<MusicItemCollection<Genre>> catalogGenres(std::vector<std::string> ids) override;
    async::Task<MusicItemCollection<Genre>> topLevelGenres(int limit) override;
    async::Task<MusicCatalogChartsResponse> charts(std::optional<std::string> genreID, int limit, int offset) override;

    async::Task<MusicItemCollection<RecentlyPlayedItem>> recentlyPlayed(int limit) override;

    async::Task<MusicItemCollection<Song>> librarySongs(std::optional<std::string> id,
                                                        std::optional<int> limit) override;
    async::Task<MusicItemCollection<Album>> libraryAlbums(std::optional<std::string> id,
                                                          std::optional<int> limit) override;
    async::Task<MusicItemCollection<Playlist>> libraryPlaylists(std::optional<std::string> id,
                                                                std::optional<int> limit) override;
    async::Task<MusicItemCollection<Artist>> libraryArtists(std::optional<std::string> id,
                                                            std::optional<int> limit) override;
    async::Task<MusicItemCollection<Song>> librarySongsOfArtist(Artist artist, std::optional<int> limit) override;

    async::Task<Song> with(Song song, MusicRelationships properties, MusicPropertySource source) override;
    async::Task<Album> with(Album album, MusicRelationships properties, MusicPropertySource source) override;
    async::Task<Artist> with(Artist artist, MusicRelationships properties, MusicPropertySource source) override;
    async::Task<Playlist> with(Playlist playlist, MusicRelationships properties, MusicPropertySource source) override;

    async::Task<std::vector<PlayerSong>> stationTracks(PlayerStation station, int count) override;
    // The song as the player takes it.
    static PlayerSong playerSong(const Song& song);

    // One GET of a path with its query ("/v1/me/recent/played?limit=10") or of a "next" reference,
    // parsed. A reference off the API root fails as badURL without a request.
    async::Task<json::Json> get(std::string reference, std::vector<URL::QueryItem> items = {});

private:
    template <class T>
    friend struct WebPager;

    async::Task<std::string> catalogPath(std::string type);
    // "data" of an answer to an id request; a 404 answers an empty list.
    async::Task<json::Json> dataOfIDs(std::string path, std::vector<URL::QueryItem> items);
    // The answer's "data" of one library item, or an empty array when it does not exist.
    async::Task<json::Json> libraryItemData(std::string type, std::string id, std::string include);

    // Every song of a station's turn, read once per station.
    async::Task<std::vector<PlayerSong>> stationSongs(std::string stationID);

    MusicDataClient& client_;
    MusicAccount& account_;
    StationRotation stations_;
};

}  // namespace lorvane::platform
