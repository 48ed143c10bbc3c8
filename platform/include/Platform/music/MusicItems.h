// The music items of catalog and library requests: songs, albums, artists, playlists, stations,
// genres, album and playlist tracks and recently played entries. They refer to each other through
// their relationships, so they are declared together. A relationship that was not asked for is
// absent; one asked for and empty is an empty collection.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "Platform/music/Artwork.h"
#include "Platform/music/MusicItemCollection.h"

namespace lorvane::platform {

// Where an item was read from: the catalog or the user's library.
enum class MusicPropertySource { catalog, library };

struct Song;
struct Album;
struct Artist;
struct Playlist;
struct MusicTrack;

// What the player needs to play an item; items without them cannot be played.
struct PlayParameters {
    std::string id;
    std::string kind;
};

struct Station {
    std::string id;
    std::string name;
    std::optional<std::string> stationProviderName;
    std::optional<Artwork> artwork;
    bool isLive = false;
};

struct Genre {
    std::string id;
    std::string name;
    std::optional<std::string> parentID;
};

struct Artist {
    std::string id;
    std::string name;
    std::optional<Artwork> artwork;
    MusicPropertySource source = MusicPropertySource::catalog;
    // Library artists only: the user marked the artist as a favourite.
    std::optional<bool> inFavorites;
    std::vector<std::string> genreNames;

    std::optional<MusicItemCollection<Song>> topSongs;
    std::optional<MusicItemCollection<Album>> albums;
    std::optional<MusicItemCollection<Album>> fullAlbums;
    std::optional<MusicItemCollection<Album>> singles;
    std::optional<MusicItemCollection<Album>> compilationAlbums;
    std::optional<MusicItemCollection<Album>> liveAlbums;
    std::optional<MusicItemCollection<Album>> appearsOnAlbums;
    std::optional<MusicItemCollection<Album>> latestRelease;
    std::optional<MusicItemCollection<Playlist>> playlists;
    std::optional<MusicItemCollection<Playlist>> featuredPlaylists;
    std::optional<MusicItemCollection<Artist>> similarArtists;
    // Absent when not asked for; asked for, a null pointer means the artist has no station.
    std::optional<std::shared_ptr<Station>> station;
};

struct Album {
    std::string id;
    std::string title;
    std::string artistName;
    std::optional<Artwork> artwork;
    // Midnight UTC of the day, when the source gives a full date.
    std::optional<Date> releaseDate;
    std::optional<std::int64_t> trackCount;
    std::vector<std::string> genreNames;
    std::optional<std::string> recordLabel;
    MusicPropertySource source = MusicPropertySource::catalog;

    std::optional<MusicItemCollection<MusicTrack>> tracks;
    std::optional<MusicItemCollection<Artist>> artists;
    std::optional<PlayParameters> playParameters;
};

struct Song {
    std::string id;
    std::string title;
    std::string artistName;
    std::optional<std::string> albumTitle;
    // Seconds.
    std::optional<double> duration;
    std::optional<Artwork> artwork;
    std::optional<std::string> isrc;
    std::optional<std::int64_t> trackNumber;
    std::optional<std::int64_t> discNumber;
    std::optional<Date> releaseDate;
    std::vector<std::string> genreNames;
    MusicPropertySource source = MusicPropertySource::catalog;
    // Library songs: the catalog song they stand for, when known.
    std::optional<std::string> catalogID;

    std::optional<MusicItemCollection<Artist>> artists;
    std::optional<MusicItemCollection<Album>> albums;
    std::optional<std::shared_ptr<Station>> station;
};

// An entry of an album's or a playlist's tracks: a song or a music video (which has the same
// fields as a song).
struct MusicTrack {
    enum class Kind { song, musicVideo };
    Kind kind = Kind::song;
    Song item;

    const Song* song() const { return kind == Kind::song ? &item : nullptr; }
};

struct Playlist {
    std::string id;
    std::string name;
    std::optional<std::string> curatorName;
    std::optional<Artwork> artwork;
    std::optional<std::string> descriptionText;
    std::optional<Date> lastModifiedDate;
    MusicPropertySource source = MusicPropertySource::catalog;

    std::optional<MusicItemCollection<MusicTrack>> tracks;
    std::optional<PlayParameters> playParameters;
};

// A recently played entry of a kind the reads do not show (a song, a music video...).
struct OtherMusicItem {
    std::string id;
    std::string type;
};

using RecentlyPlayedItem = std::variant<Album, Playlist, Station, OtherMusicItem>;

}  // namespace lorvane::platform
