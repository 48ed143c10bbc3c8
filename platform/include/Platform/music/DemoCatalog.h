// DemoCatalog: the built-in music of the demo service, generated from a fixed seed: catalog
// artists, albums, songs, playlists, stations, genres, curators, and a user library. The same
// seed always gives the same ids and data; nothing random happens while the program runs.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lorvane::platform {

class DemoCatalog {
public:
    static constexpr std::uint64_t defaultSeed = 0x4c6f7276616e65ULL;
    // The demo's artwork host: HTTPS addresses on it are answered by the program itself.
    static constexpr std::string_view artworkHost = "artwork.lorvane.example";
    static constexpr std::string_view storefront = "us";
    // The Apple curator of DJ mixes that the Explore page offers.
    static constexpr std::string_view djMixesCuratorID = "1441811365";

    enum class AlbumKind { full, single, compilation, live };

    struct SongRecord {
        std::string id;
        std::string title;
        std::string artistID;
        std::string albumID;
        // Absent for a few songs, as some sources leave it out.
        std::optional<std::string> albumName;
        std::optional<std::int64_t> durationMillis;
        std::string isrc;
        std::int64_t trackNumber = 1;
        std::int64_t discNumber = 1;
        std::string genreID;
        std::string releaseDate;
        bool isMusicVideo = false;
        bool hasStation = false;
    };

    struct AlbumRecord {
        std::string id;
        std::string title;
        std::string artistID;
        AlbumKind kind = AlbumKind::full;
        std::string releaseDate;
        std::string recordLabel;
        std::vector<std::string> trackIDs;
    };

    struct ArtistRecord {
        std::string id;
        std::string name;
        bool hasArtwork = true;
        bool hasStation = true;
        std::vector<std::string> albumIDs;
        std::vector<std::string> playlistIDs;
        std::vector<std::string> similarArtistIDs;
    };

    struct PlaylistRecord {
        std::string id;
        std::string name;
        std::string curatorName;
        std::string curatorID;
        std::string description;
        std::vector<std::string> songIDs;
        // "YYYY-MM-DDThh:mm:ssZ"
        std::string lastModifiedDate;
    };

    struct StationRecord {
        std::string id;
        std::string name;
        std::string providerName;
        bool isLive = false;
    };

    struct GenreRecord {
        std::string id;
        std::string name;
        std::optional<std::string> parentID;
    };

    struct StationGenreRecord {
        std::string id;
        std::string name;
        std::vector<std::string> stationIDs;
    };

    struct CuratorRecord {
        std::string id;
        std::string name;
        // An Apple curator ("apple-curators") or another one ("curators").
        bool isApple = true;
        std::vector<std::string> playlistIDs;
    };

    struct LibrarySongRecord {
        std::string id;  // "i.…"
        std::optional<std::string> catalogID;
        std::string title;
        std::string artistName;
        std::string albumName;
        std::string libraryAlbumID;
        std::optional<std::int64_t> durationMillis;
        std::int64_t trackNumber = 1;
        std::string dateAdded;
    };

    struct LibraryAlbumRecord {
        std::string id;  // "l.…"
        std::optional<std::string> catalogID;
        std::string title;
        std::string artistName;
        std::string libraryArtistID;
        std::vector<std::string> songIDs;
    };

    struct LibraryArtistRecord {
        std::string id;  // "r.…"
        std::optional<std::string> catalogID;
        std::string name;
        bool inFavorites = false;
        std::vector<std::string> albumIDs;
    };

    struct LibraryPlaylistRecord {
        std::string id;  // "p.…"
        std::string name;
        std::string description;
        std::string lastModifiedDate;
        std::vector<std::string> songIDs;
    };

    // An entry of the recently played list: a web API type and an id.
    struct RecentEntry {
        std::string type;
        std::string id;
    };

    explicit DemoCatalog(std::uint64_t seed = defaultSeed);

    // Grows the library to count songs, for measuring reads of a large library: saved copies of
    // the catalog's own songs, in order, repeated as needed. They are made from their position
    // each time they are read and never kept, as a remote library costs the reader nothing until
    // its pages come: growing costs nothing, whatever the count.
    void growLibrary(std::size_t count);
    // The library's songs, grown ones included, and the song at a position below that count.
    std::size_t librarySongCount() const;
    LibrarySongRecord librarySongAt(std::size_t position) const;

    std::vector<ArtistRecord> artists;
    std::vector<AlbumRecord> albums;
    std::vector<SongRecord> songs;
    std::vector<PlaylistRecord> playlists;
    std::vector<StationRecord> stations;
    std::vector<GenreRecord> genres;
    std::vector<StationGenreRecord> stationGenres;
    std::vector<CuratorRecord> curators;
    // The library's own songs; a grown library's further songs are read through librarySongAt.
    std::vector<LibrarySongRecord> librarySongs;
    std::vector<LibraryAlbumRecord> libraryAlbums;
    std::vector<LibraryArtistRecord> libraryArtists;
    std::vector<LibraryPlaylistRecord> libraryPlaylists;
    std::vector<RecentEntry> recentlyPlayed;
    // The user's ratings by "type/id" (1 like, -1 dislike), changed by the ratings requests.
    std::map<std::string, int> ratings;

    const SongRecord* song(std::string_view id) const;
    const AlbumRecord* album(std::string_view id) const;
    const ArtistRecord* artist(std::string_view id) const;
    const PlaylistRecord* playlist(std::string_view id) const;
    const StationRecord* station(std::string_view id) const;
    const GenreRecord* genre(std::string_view id) const;
    const StationGenreRecord* stationGenre(std::string_view id) const;
    const CuratorRecord* curator(std::string_view id) const;
    // By value: a grown library's song is made as it is asked for.
    std::optional<LibrarySongRecord> librarySong(std::string_view id) const;
    const LibraryAlbumRecord* libraryAlbum(std::string_view id) const;
    const LibraryArtistRecord* libraryArtist(std::string_view id) const;
    const LibraryPlaylistRecord* libraryPlaylist(std::string_view id) const;

    // The station of an artist ("ra." and the artist's id) and of a song, when they have one.
    static std::string artistStationID(std::string_view artistID);
    static std::string songStationID(std::string_view songID);
    // The artwork template of an item on the demo's artwork host.
    static std::string artworkTemplate(std::string_view kind, std::string_view id);

private:
    // Each id with the position of its first record, sorted by id.
    using Index = std::vector<std::pair<std::string, std::size_t>>;

    template <class Record>
    static const Record* find(const std::vector<Record>& records, const Index& index, std::string_view id);
    void buildIndexes();

    Index songIndex_;
    Index albumIndex_;
    Index artistIndex_;
    Index playlistIndex_;
    Index stationIndex_;
    Index genreIndex_;
    Index stationGenreIndex_;
    Index curatorIndex_;
    Index librarySongIndex_;
    Index libraryAlbumIndex_;
    Index libraryArtistIndex_;
    Index libraryPlaylistIndex_;
    // A grown library: its count, the catalog songs its grown songs copy in turn (no music
    // videos), and the library album they are filed under.
    std::size_t grownCount_ = 0;
    std::vector<std::size_t> grownSources_;
    std::string grownAlbumID_;
};

}  // namespace lorvane::platform
