// DemoMusicService: the item requests of the demo service. It reads the demo catalog through the
// same web pages the demo data client serves, so both give the same ids and data.
#pragma once

#include "Platform/music/DemoMusicAccount.h"
#include "Platform/music/DemoMusicDataClient.h"
#include "Platform/music/StationRotation.h"
#include "Platform/music/WebMusicService.h"

namespace lorvane::platform {

// Answers music item requests by handing them to a web-backed service it owns, and handles station
// playback on its own path. The methods with bodies here are plain forwards: they move their
// arguments into the call of the same name on web_ and return the task it gives back, adding no
// await, check or cache. Station tracks are declared apart from that, with private helpers for a
// station's song ids and songs and with rotation state kept in this object. The catalog is held by
// reference and the account, web service and rotation by value, so those three live and die with
// the service.
class DemoMusicService final : public MusicService {
public:
    // client outlives the service.
    explicit DemoMusicService(DemoMusicDataClient& client);

    // The limit and offset are passed on unchecked: a limit of 0 or an offset of -1 reaches web_
    // as given, so any range rule has to be kept there.
    async::Task<MusicCatalogSearchResponse> searchCatalog(std::string term, std::vector<MusicCatalogSearchType> types,
                                                          int limit, int offset) override {
        return web_.searchCatalog(std::move(term), std::move(types), limit, offset);
    }
    async::Task<std::vector<MusicSearchSuggestion>> searchSuggestions(std::string term, int limit) override {
        return web_.searchSuggestions(std::move(term), limit);
    }
    // The ids go on in the caller's order with duplicates kept, and an empty list still makes the
    // call instead of returning early.
    async::Task<MusicItemCollection<Song>> catalogSongs(std::vector<std::string> ids,
                                                        MusicRelationships properties) override {
        return web_.catalogSongs(std::move(ids), std::move(properties));
    }
    async::Task<MusicItemCollection<Album>> catalogAlbums(std::vector<std::string> ids,
                                                          MusicRelationships properties) override {
        return web_.catalogAlbums(std::move(ids), std::move(properties));
    }
    async::Task<MusicItemCollection<Artist>> catalogArtists(std::vector<std::string> ids,
                                                            MusicRelationships properties) override {
        return web_.catalogArtists(std::move(ids), std::move(properties));
    }
    async::Task<MusicItemCollection<Playlist>> catalogPlaylists(std::vector<std::string> ids,
                                                                MusicRelationships properties) override {
        return web_.catalogPlaylists(std::move(ids), std::move(properties));
    }
    async::Task<MusicItemCollection<Station>> catalogStations(std::vector<std::string> ids) override {
        return web_.catalogStations(std::move(ids));
    }
    async::Task<MusicItemCollection<Genre>> catalogGenres(std::vector<std::string> ids) override {
        return web_.catalogGenres(std::move(ids));
    }
    async::Task<MusicItemCollection<Genre>> topLevelGenres(int limit) override { return web_.topLevelGenres(limit); }
    // An absent genre stays absent and is not turned into an empty string, so web_ can tell "no
    // genre given" from a genre id.
    async::Task<MusicCatalogChartsResponse> charts(std::optional<std::string> genreID, int limit, int offset) override {
        return web_.charts(std::move(genreID), limit, offset);
    }
    async::Task<MusicItemCollection<RecentlyPlayedItem>> recentlyPlayed(int limit) override {
        return web_.recentlyPlayed(limit);
    }
    // The id and the limit are independently optional, and no default is filled in here: an absent
    // limit reaches web_ as absent, which differs from 0.
    async::Task<MusicItemCollection<Song>> librarySongs(std::optional<std::string> id,
                                                        std::optional<int> limit) override {
        return web_.librarySongs(std::move(id), limit);
    }
    async::Task<MusicItemCollection<Album>> libraryAlbums(std::optional<std::string> id,
                                                          std::optional<int> limit) override {
        return web_.libraryAlbums(std::move(id), limit);
    }
    async::Task<MusicItemCollection<Playlist>> libraryPlaylists(std::optional<std::string> id,
                                                                std::optional<int> limit) override {
        return web_.libraryPlaylists(std::move(id), limit);
    }
    async::Task<MusicItemCollection<Artist>> libraryArtists(std::optional<std::string> id,
                                                            std::optional<int> limit) override {
        return web_.libraryArtists(std::move(id), limit);
    }
    // The whole artist is handed on, not just its id, so web_ has every field the caller's item
    // carries.
    async::Task<MusicItemCollection<Song>> librarySongsOfArtist(Artist artist, std::optional<int> limit) override {
        return web_.librarySongsOfArtist(std::move(artist), limit);
    }
    // The four overloads are told apart by the type of the item alone, and each gives back a task
    // for that same type.
    async::Task<Song> with(Song song, MusicRelationships properties, MusicPropertySource source) override {
        return web_.with(std::move(song), std::move(properties), source);
    }
    async::Task<Album> with(Album album, MusicRelationships properties, MusicPropertySource source) override {
        return web_.with(std::move(album), std::move(properties), source);
    }
    async::Task<Artist> with(Artist artist, MusicRelationships properties, MusicPropertySource source) override {
        return web_.with(std::move(artist), std::move(properties), source);
    }
    async::Task<Playlist> with(Playlist playlist, MusicRelationships properties, MusicPropertySource source) override {
        return web_.with(std::move(playlist), std::move(properties), source);
    }
    // From the demo catalog: an artist's station plays the artist's songs and its similar artists',
    // a song's station that song and then its artist's, any other the most played songs.
    async::Task<std::vector<PlayerSong>> stationTracks(PlayerStation station, int count) override;

    // The songs of one station's turn, at most this many.
    static constexpr std::size_t stationSongLimit = 100;

private:
    // The ids of a station's songs, in the order it plays them.
    std::vector<std::string> stationSongIDs(const std::string& stationID) const;
    // Taken by value, unlike in stationSongIDs, which returns its result directly: a task may
    // resume after the caller's string is gone.
    async::Task<std::vector<PlayerSong>> stationSongs(std::string stationID);

    // Not owned, so the catalog must outlive this service; changes made to it elsewhere are seen
    // here.
    DemoCatalog& catalog_;
    // Members are built in the order declared and destroyed in reverse, so the account exists
    // before web_ is built and until web_ is gone. Keep it above web_.
    DemoMusicAccount account_;
    WebMusicService web_;
    // Not touched by the forwards above; it belongs to this one service object, so a second
    // service starts with its own.
    StationRotation stations_;
};

}  // namespace lorvane::platform
