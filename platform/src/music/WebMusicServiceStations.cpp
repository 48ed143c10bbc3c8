// The songs a station plays next, over the web API: the seed artist's top songs and its similar
// artists', else the most played songs.
#include <string_view>

#include "Platform/music/WebMusicService.h"

namespace lorvane::platform {

namespace {

// Artist and song stations are "ra." and the seed's id.
constexpr std::string_view seededPrefix = "ra.";
// Similar artists whose top songs join the seed's.
constexpr std::size_t similarArtistLimit = 10;
// Asked for only when the seed yields no song at all.
constexpr int stationChartLimit = 25;
constexpr int artworkSize = 240;

// Keeps the collection's order and any repeats. A missing collection adds nothing, so callers can
// pass an optional relationship without testing it.
void appendSongs(std::vector<Song>& songs, const std::optional<MusicItemCollection<Song>>& collection) {
    if (!collection) return;
    songs.insert(songs.end(), collection->begin(), collection->end());
}

}  // namespace

// A missing album title becomes an empty string, while missing artwork stays absent. The artist
// list is left unset, so the player gets the artist's name but no ids.
PlayerSong WebMusicService::playerSong(const Song& song) {
    return PlayerSong{.id = song.id,
                      .title = song.title,
                      .artistName = song.artistName,
                      .albumTitle = song.albumTitle.value_or(""),
                      .duration = song.duration,
                      .artworkURL = song.artwork ? song.artwork->url(artworkSize, artworkSize) : std::nullopt,
                      .isrc = song.isrc,
                      .trackNumber = song.trackNumber,
                      .discNumber = song.discNumber,
                      .artists = std::nullopt};
}

async::Task<std::vector<PlayerSong>> WebMusicService::stationTracks(PlayerStation station, int count) {
    // The id is copied into the callable because the station itself is moved away on the next
    // line. stations_ receives the catalog read as a function, not its result.
    auto read = [this, id = station.id] { return stationSongs(id); };
    return stations_.songs(std::move(station), count, std::move(read));
}

async::Task<std::vector<PlayerSong>> WebMusicService::stationSongs(std::string stationID) {
    std::vector<Song> songs;
    // The size test sends a bare "ra.", which names no seed, to the chart below. "ra.123" gives
    // the seed id "123".
    if (stationID.starts_with(seededPrefix) && stationID.size() > seededPrefix.size()) {
        const std::string seedID = stationID.substr(seededPrefix.size());
        const MusicRelationships seedViews{MusicRelationship::topSongs, MusicRelationship::similarArtists};
        // Lists are built before each co_await: braced lists inside one do not compile here.
        std::vector<std::string> seedIDs{seedID};
        // Passed as a copy, because the same ids are tried again as song ids if no artist has
        // them.
        auto artists = co_await catalogArtists(seedIDs, seedViews);
        // The prefix covers both kinds of seed, so an id that matches no artist is looked up as a
        // song, and that song's first artist becomes the seed.
        if (artists.empty()) {
            const MusicRelationships songArtists{MusicRelationship::artists};
            const auto seedSongs = co_await catalogSongs(std::move(seedIDs), songArtists);
            if (!seedSongs.empty() && seedSongs[0].artists && !seedSongs[0].artists->empty()) {
                std::vector<std::string> ids{(*seedSongs[0].artists)[0].id};
                artists = co_await catalogArtists(std::move(ids), seedViews);
            }
        }
        if (!artists.empty()) {
            // The reference stays valid over the next co_await, since artists lives in the
            // coroutine's frame and is not changed again.
            const Artist& seed = artists[0];
            appendSongs(songs, seed.topSongs);
            std::vector<std::string> similarIDs;
            if (seed.similarArtists) {
                for (const Artist& similar : *seed.similarArtists) {
                    if (similarIDs.size() == similarArtistLimit) break;
                    similarIDs.push_back(similar.id);
                }
            }
            if (!similarIDs.empty()) {
                const MusicRelationships topSongs{MusicRelationship::topSongs};
                // One request brings the top songs of up to ten similar artists; they follow the
                // seed's own songs.
                const auto similar = co_await catalogArtists(std::move(similarIDs), topSongs);
                for (const Artist& artist : similar) appendSongs(songs, artist.topSongs);
            }
        }
    }
    // Reached for a station without the prefix, for a seed that leads to no artist, and for
    // artists without top songs. A lookup that throws does not come here: the exception goes to
    // the caller.
    if (songs.empty()) {
        const MusicCatalogChartsResponse chart = co_await charts(std::nullopt, stationChartLimit, 0);
        songs.assign(chart.songs.begin(), chart.songs.end());
    }
    std::vector<PlayerSong> playable;
    playable.reserve(songs.size());
    for (const Song& song : songs) playable.push_back(playerSong(song));
    co_return playable;
}

}  // namespace lorvane::platform
