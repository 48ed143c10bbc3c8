// The demo service's item requests over the demo data client, and its stations' songs from the
// demo catalog.
#include "Platform/music/DemoMusicService.h"

#include <algorithm>

namespace lorvane::platform {

namespace {

// How many chart songs stand in for a station that yields no song ids.
constexpr int demoChartLimit = 25;

// The playable songs of an artist, album after album.
std::vector<std::string> artistSongIDs(const DemoCatalog& catalog, const DemoCatalog::ArtistRecord& artist) {
    // Ids of missing albums or songs and music videos are skipped, so the list may be empty.
    std::vector<std::string> ids;
    for (const std::string& albumID : artist.albumIDs) {
        const DemoCatalog::AlbumRecord* album = catalog.album(albumID);
        if (album == nullptr) continue;
        for (const std::string& songID : album->trackIDs) {
            const DemoCatalog::SongRecord* song = catalog.song(songID);
            if (song != nullptr && !song->isMusicVideo) ids.push_back(songID);
        }
    }
    return ids;
}

}  // namespace

DemoMusicService::DemoMusicService(DemoMusicDataClient& client) : catalog_(client.catalog()), web_(client, account_) {}

std::vector<std::string> DemoMusicService::stationSongIDs(const std::string& stationID) const {
    std::vector<std::string> lead;
    const DemoCatalog::ArtistRecord* seed = nullptr;
    // The search runs on after a match, so if two artists shared a station id the later one would
    // be the seed.
    for (const auto& artist : catalog_.artists) {
        if (artist.hasStation && DemoCatalog::artistStationID(artist.id) == stationID) seed = &artist;
    }
    if (seed == nullptr) {
        for (const auto& song : catalog_.songs) {
            if (!song.hasStation || DemoCatalog::songStationID(song.id) != stationID) continue;
            // A song's station opens with that song and then continues from its artist.
            lead.push_back(song.id);
            seed = catalog_.artist(song.artistID);
            break;
        }
    }
    // An unknown station gives an empty list, which stationSongs reads as a cue for the charts. A
    // song whose artist is not found gives that one song.
    if (seed == nullptr) return lead;

    // The seed's songs and each similar artist's, taken one from each in turn, so the station
    // moves between artists and albums rather than playing one album through.
    std::vector<std::vector<std::string>> lists{artistSongIDs(catalog_, *seed)};
    for (const std::string& similarID : seed->similarArtistIDs) {
        if (const auto* similar = catalog_.artist(similarID)) lists.push_back(artistSongIDs(catalog_, *similar));
    }
    std::vector<std::string> ids = lead;
    std::size_t longest = 0;
    for (const auto& list : lists) longest = std::max(longest, list.size());
    // Round k takes entry k of each list: {a1,a2,a3}, {b1}, {c1,c2} become a1, b1, c1, a2, c2, a3.
    // The inner test is needed too, as the limit can be reached in the middle of a round.
    for (std::size_t k = 0; k < longest && ids.size() < stationSongLimit; ++k) {
        for (const auto& list : lists) {
            if (k >= list.size() || ids.size() == stationSongLimit) continue;
            // Drops repeats, above all the lead song, which normally turns up again among its own
            // artist's albums.
            if (std::find(ids.begin(), ids.end(), list[k]) == ids.end()) ids.push_back(list[k]);
        }
    }
    return ids;
}

async::Task<std::vector<PlayerSong>> DemoMusicService::stationSongs(std::string stationID) {
    std::vector<Song> songs;
    std::vector<std::string> ids = stationSongIDs(stationID);
    if (ids.empty()) {
        const MusicCatalogChartsResponse chart = co_await web_.charts(std::nullopt, demoChartLimit, 0);
        songs.assign(chart.songs.begin(), chart.songs.end());
    } else {
        const MusicRelationships none;
        const auto read = co_await web_.catalogSongs(std::move(ids), none);
        songs.assign(read.begin(), read.end());
    }
    std::vector<PlayerSong> playable;
    playable.reserve(songs.size());
    for (const Song& song : songs) playable.push_back(WebMusicService::playerSong(song));
    co_return playable;
}

async::Task<std::vector<PlayerSong>> DemoMusicService::stationTracks(PlayerStation station, int count) {
    // The id is copied into the closure before station is moved from on the next line. The closure
    // also holds this, so the service must still exist when it runs.
    auto read = [this, id = station.id] { return stationSongs(id); };
    return stations_.songs(std::move(station), count, std::move(read));
}

}  // namespace lorvane::platform
