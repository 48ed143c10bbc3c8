// Generating the demo's music from its seed: names from syllables, numbers from a SplitMix64
// stream (its outputs are fixed, unlike the standard library's distributions).
#include "Platform/music/DemoCatalog.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace lorvane::platform {

namespace {

class Stream {
public:
    explicit Stream(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A number in [low, high].
    std::int64_t between(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    template <class T, std::size_t N>
    const T& pick(const std::array<T, N>& list) {
        return list[next() % N];
    }

private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 24> syllables{"lo", "ra", "vin", "mel", "sa", "tor", "ne", "qui", "da", "fen",
                                                     "ly", "mor", "ca", "zel", "po", "ri", "tha", "ven", "ko", "bel",
                                                     "shi", "an", "dor", "mi"};
constexpr std::array<std::string_view, 20> words{"Night", "River", "Glass", "Ember", "Harbor", "Signal", "Velvet",
                                                 "Orbit", "Lantern", "Tide", "Static", "Meadow", "Neon", "Quiet",
                                                 "Copper", "Winter", "Echo", "Paper", "Silver", "Drift"};
constexpr std::array<std::string_view, 12> endings{"Lights", "Song", "Hours", "Road", "Dreams", "Garden", "Lines",
                                                   "Waves", "Rooms", "Avenue", "Parade", "Skies"};
constexpr std::array<std::string_view, 28> genreNames{
    "Alternative", "Blues",      "Classical", "Country",    "Dance",      "Electronic", "Folk",
    "Hip-Hop",     "Indie Pop",  "Jazz",      "Latin",      "Metal",      "New Age",    "Pop",
    "Punk",        "R&B",        "Reggae",    "Rock",       "Singer/Songwriter", "Soul", "Soundtrack",
    "Ambient",     "House",      "Techno",    "World",      "Gospel",     "Disco",      "Funk"};
constexpr std::array<std::string_view, 37> curatorSeedIDs{
    "1558721971", "1576455907", "1558722430", "1607171961", "1576454077", "1668248407", "1796063470", "1635606559",
    "1668238140", "1607172064", "1576455458", "1896966647", "1697365578", "1668252027", "1607171644", "1607171861",
    "1558722332", "1558722078", "1697427763", "1558722233", "1607171321", "1558722612", "1697427390", "1735396017",
    "1558722522", "1735396319", "1697389202", "1558726699", "1576455469", "1558722582", "1697371358", "1796064571",
    "1668242044", "1735561520", "1896966683", "1576455424", "1697371065"};

std::string capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::string name(Stream& stream) {
    std::string first = capitalized(std::string(stream.pick(syllables)) + std::string(stream.pick(syllables)));
    std::string last = capitalized(std::string(stream.pick(syllables)) + std::string(stream.pick(syllables)) +
                                   std::string(stream.pick(syllables)));
    return first + " " + last;
}

std::string title(Stream& stream) { return std::string(stream.pick(words)) + " " + std::string(stream.pick(endings)); }

std::string twoDigits(std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string date(Stream& stream) {
    return std::to_string(stream.between(1978, 2025)) + "-" + twoDigits(stream.between(1, 12)) + "-" +
           twoDigits(stream.between(1, 28));
}

std::string numbered(std::string_view prefix, std::size_t index, std::size_t width) {
    std::string digits = std::to_string(index);
    while (digits.size() < width) digits.insert(digits.begin(), '0');
    return std::string(prefix) + digits;
}

// A library song's id: its number in the library, as the library writes it.
std::string librarySongID(std::size_t number) { return numbered("i.", number, 6); }

}  // namespace

std::string DemoCatalog::artistStationID(std::string_view artistID) { return "ra." + std::string(artistID); }
std::string DemoCatalog::songStationID(std::string_view songID) { return "ra.s" + std::string(songID); }
std::string DemoCatalog::artworkTemplate(std::string_view kind, std::string_view id) {
    return "https://" + std::string(artworkHost) + "/" + std::string(kind) + "/" + std::string(id) + "/{w}x{h}{c}.{f}";
}

DemoCatalog::DemoCatalog(std::uint64_t seed) {
    Stream stream(seed);

    for (std::size_t g = 0; g < genreNames.size(); ++g) {
        genres.push_back({std::to_string(20 + g), std::string(genreNames[g]), std::string("34")});
    }

    // Fourteen artists: the first has a long discography, the thirteenth no artwork, the last no station.
    constexpr std::size_t artistCount = 14;
    for (std::size_t a = 0; a < artistCount; ++a) {
        ArtistRecord artist;
        artist.id = std::to_string(910000000 + a);
        artist.name = name(stream);
        artist.hasArtwork = a != 12;
        artist.hasStation = a != 13;
        artists.push_back(std::move(artist));
    }
    for (std::size_t a = 0; a < artistCount; ++a) {
        artists[a].similarArtistIDs = {artists[(a + 1) % artistCount].id, artists[(a + 5) % artistCount].id};
    }

    std::size_t songNumber = 0;
    const auto addAlbum = [&](std::size_t a, AlbumKind kind, std::size_t trackCount, std::size_t videos) {
        AlbumRecord album;
        album.id = std::to_string(920000000 + albums.size());
        album.title = kind == AlbumKind::single ? title(stream) + " - Single"
                      : kind == AlbumKind::live ? title(stream) + " (Live)"
                                                : title(stream);
        album.artistID = artists[a].id;
        album.kind = kind;
        album.releaseDate = date(stream);
        album.recordLabel = std::string(stream.pick(words)) + " Records";
        for (std::size_t t = 0; t < trackCount + videos; ++t) {
            SongRecord song;
            song.id = std::to_string(930000000 + songs.size());
            song.title = title(stream);
            song.artistID = artists[a].id;
            song.albumID = album.id;
            song.isMusicVideo = t >= trackCount;
            if (songNumber % 89 != 7) song.albumName = album.title;
            if (songNumber % 97 != 13) song.durationMillis = stream.between(95, 420) * 1000 + stream.between(0, 999);
            song.isrc = "LVD" + twoDigits(std::int64_t(songNumber % 100)) + numbered("", songNumber, 7);
            song.trackNumber = std::int64_t(t + 1);
            song.discNumber = trackCount > 100 && t >= trackCount / 2 ? 2 : 1;
            song.genreID = genres[songNumber % genres.size()].id;
            song.releaseDate = album.releaseDate;
            song.hasStation = !song.isMusicVideo && songNumber % 10 == 3;
            album.trackIDs.push_back(song.id);
            songs.push_back(std::move(song));
            ++songNumber;
        }
        artists[a].albumIDs.push_back(album.id);
        albums.push_back(std::move(album));
    };
    for (std::size_t n = 0; n < 30; ++n) addAlbum(0, AlbumKind::full, 3, 0);
    addAlbum(1, AlbumKind::full, 105, 0);  // a box set of more than a hundred songs
    addAlbum(2, AlbumKind::full, 8, 2);    // an album with music videos
    for (std::size_t a = 1; a < artistCount; ++a) {
        addAlbum(a, AlbumKind::full, std::size_t(stream.between(6, 10)), 0);
        addAlbum(a, AlbumKind::single, 1, 0);
    }
    addAlbum(3, AlbumKind::compilation, 12, 0);
    addAlbum(4, AlbumKind::live, 9, 0);

    // Stations: one per artist that has one, one per song that has one, and live radio.
    for (const auto& artist : artists) {
        if (artist.hasStation) stations.push_back({artistStationID(artist.id), artist.name + " Station", "Lorvane Demo", false});
    }
    for (const auto& song : songs) {
        if (song.hasStation) stations.push_back({songStationID(song.id), song.title + " Station", "Lorvane Demo", false});
    }
    for (std::size_t l = 1; l <= 3; ++l) {
        stations.push_back({"ra.live" + std::to_string(l), std::string(stream.pick(words)) + " Live", "", true});
    }
    for (std::size_t s = 0; s < 6; ++s) {
        StationGenreRecord genre{std::to_string(5000 + s), std::string(genreNames[s * 4]) + " Stations", {}};
        for (std::size_t k = 0; k < 5; ++k) genre.stationIDs.push_back(stations[(s * 5 + k) % stations.size()].id);
        stationGenres.push_back(std::move(genre));
    }

    // Curators: the built-in label seeds and the DJ mixes curator, each with playlists, and two
    // curators of the other kind.
    const auto addPlaylist = [&](const std::string& curatorID, const std::string& curatorName, std::size_t count) {
        PlaylistRecord playlist;
        playlist.id = numbered("pl.", playlists.size(), 8);
        playlist.name = title(stream);
        playlist.curatorName = curatorName;
        playlist.curatorID = curatorID;
        playlist.description = "Songs picked by " + curatorName + ".";
        // Taken from the position, not the stream, so the rest of the demo stays as it was.
        const std::size_t n = playlists.size();
        playlist.lastModifiedDate = "2025-" + twoDigits(std::int64_t(1 + n % 12)) + "-" +
                                    twoDigits(std::int64_t(1 + n % 28)) + "T08:00:00Z";
        const std::size_t start = std::size_t(stream.between(0, std::int64_t(songs.size()) - 1));
        for (std::size_t k = 0; playlist.songIDs.size() < count; ++k) {
            const auto& song = songs[(start + k * 7) % songs.size()];
            if (!song.isMusicVideo) playlist.songIDs.push_back(song.id);
        }
        playlists.push_back(std::move(playlist));
        return playlists.back().id;
    };
    CuratorRecord editors{"976439548", "Apple Music Editors", true, {}};
    editors.playlistIDs.push_back(addPlaylist(editors.id, editors.name, 240));  // a playlist of more than 230 songs
    for (std::size_t p = 0; p < 7; ++p) editors.playlistIDs.push_back(addPlaylist(editors.id, editors.name, 20));
    curators.push_back(editors);
    for (const auto id : curatorSeedIDs) {
        CuratorRecord curator{std::string(id), capitalized(std::string(stream.pick(syllables)) + std::string(stream.pick(syllables))) + " " +
                                                   std::string(stream.pick(words)) + " Mixes",
                              true, {}};
        for (std::size_t p = 0; p < 2; ++p) curator.playlistIDs.push_back(addPlaylist(curator.id, curator.name, 12));
        curators.push_back(std::move(curator));
    }
    CuratorRecord djMixes{std::string(djMixesCuratorID), "Apple Music DJ Mixes", true, {}};
    for (std::size_t p = 0; p < 6; ++p) djMixes.playlistIDs.push_back(addPlaylist(djMixes.id, djMixes.name, 15));
    curators.push_back(std::move(djMixes));
    for (std::size_t c = 0; c < 2; ++c) {
        CuratorRecord curator{std::to_string(4400000017 + c), std::string(stream.pick(words)) + " Sessions", false, {}};
        for (std::size_t p = 0; p < 3; ++p) curator.playlistIDs.push_back(addPlaylist(curator.id, curator.name, 10));
        curators.push_back(std::move(curator));
    }
    for (std::size_t a = 0; a < artistCount; ++a) artists[a].playlistIDs = {playlists[1 + a % 7].id};

    // The user's library: some catalog albums saved whole, a few uploaded songs without a
    // catalog twin, artists (two favourites) and playlists.
    buildIndexes();
    const std::array<std::size_t, 8> savedAlbums{0, 1, 2, 30, 31, 33, 35, 40};
    std::map<std::string, std::string> libraryArtistOf;
    for (const std::size_t index : savedAlbums) {
        const AlbumRecord& album = albums[index];
        const ArtistRecord& artist = *this->artist(album.artistID);
        if (!libraryArtistOf.count(artist.id)) {
            const std::string id = numbered("r.", libraryArtists.size() + 1, 6);
            libraryArtistOf[artist.id] = id;
            libraryArtists.push_back({id, artist.id, artist.name, libraryArtists.size() < 2, {}});
        }
        LibraryAlbumRecord saved{numbered("l.", libraryAlbums.size() + 1, 6), album.id, album.title, artist.name,
                                 libraryArtistOf[artist.id], {}};
        for (const auto& songID : album.trackIDs) {
            const SongRecord& song = *this->song(songID);
            if (song.isMusicVideo) continue;
            LibrarySongRecord librarySong{librarySongID(librarySongs.size() + 1), song.id, song.title, artist.name,
                                          album.title, saved.id, song.durationMillis, song.trackNumber,
                                          "2024-0" + std::to_string(1 + librarySongs.size() % 9) + "-15T10:00:00Z"};
            saved.songIDs.push_back(librarySong.id);
            librarySongs.push_back(std::move(librarySong));
        }
        for (auto& libraryArtist : libraryArtists) {
            if (libraryArtist.id == saved.libraryArtistID) libraryArtist.albumIDs.push_back(saved.id);
        }
        libraryAlbums.push_back(std::move(saved));
    }
    {
        const std::string artistID = numbered("r.", libraryArtists.size() + 1, 6);
        LibraryArtistRecord uploader{artistID, std::nullopt, name(stream), false, {}};
        LibraryAlbumRecord uploads{numbered("l.", libraryAlbums.size() + 1, 6), std::nullopt, "Home Recordings",
                                   uploader.name, artistID, {}};
        for (std::size_t k = 0; k < 5; ++k) {
            LibrarySongRecord song{librarySongID(librarySongs.size() + 1), std::nullopt, title(stream), uploader.name,
                                   uploads.title, uploads.id, stream.between(120, 300) * 1000, std::int64_t(k + 1),
                                   "2023-11-02T08:00:00Z"};
            uploads.songIDs.push_back(song.id);
            librarySongs.push_back(std::move(song));
        }
        uploader.albumIDs.push_back(uploads.id);
        libraryArtists.push_back(std::move(uploader));
        libraryAlbums.push_back(std::move(uploads));
    }
    for (std::size_t p = 0; p < 4; ++p) {
        LibraryPlaylistRecord playlist{numbered("p.", p + 1, 6), title(stream), "Made in the demo.",
                                       "2025-0" + std::to_string(p + 1) + "-20T12:00:00Z", {}};
        const std::size_t count = p == 0 ? 130 : 12 + p * 3;
        for (std::size_t k = 0; k < count; ++k) playlist.songIDs.push_back(librarySongs[(p * 11 + k * 3) % librarySongs.size()].id);
        libraryPlaylists.push_back(std::move(playlist));
    }

    // Ten recently played entries: catalog and library albums and playlists, stations and one song.
    recentlyPlayed = {{"albums", albums[31].id},
                      {"library-albums", libraryAlbums[0].id},
                      {"stations", stations[0].id},
                      {"playlists", playlists[0].id},
                      {"songs", songs[5].id},
                      {"library-playlists", libraryPlaylists[0].id},
                      {"albums", albums[40].id},
                      {"stations", "ra.live1"},
                      {"playlists", playlists[3].id},
                      {"albums", albums[2].id}};
    buildIndexes();
}

void DemoCatalog::growLibrary(std::size_t count) {
    grownCount_ = std::max(count, librarySongs.size());
    grownAlbumID_ = libraryAlbums.empty() ? std::string() : libraryAlbums.front().id;
    grownSources_.clear();
    for (std::size_t k = 0; k < songs.size(); ++k) {
        if (!songs[k].isMusicVideo) grownSources_.push_back(k);
    }
    if (grownSources_.empty()) grownCount_ = librarySongs.size();
}

std::size_t DemoCatalog::librarySongCount() const { return std::max(grownCount_, librarySongs.size()); }

DemoCatalog::LibrarySongRecord DemoCatalog::librarySongAt(std::size_t position) const {
    if (position < librarySongs.size()) return librarySongs[position];
    const SongRecord& song = songs[grownSources_[(position - librarySongs.size()) % grownSources_.size()]];
    const ArtistRecord* credited = artist(song.artistID);
    LibrarySongRecord record;
    record.id = librarySongID(position + 1);
    record.catalogID = song.id;
    record.title = song.title;
    record.artistName = credited != nullptr ? credited->name : std::string();
    record.albumName = song.albumName.value_or("");
    record.libraryAlbumID = grownAlbumID_;
    record.durationMillis = song.durationMillis;
    record.trackNumber = song.trackNumber;
    record.dateAdded = "2024-05-15T10:00:00Z";
    return record;
}

void DemoCatalog::buildIndexes() {
    const auto build = [](Index& index, const auto& records) {
        index.clear();
        index.reserve(records.size());
        for (std::size_t i = 0; i < records.size(); ++i) index.emplace_back(records[i].id, i);
        // The library's ids are numbered in order and need no sort; any other list is sorted,
        // each id keeping its first record.
        const auto byID = [](const Index::value_type& a, const Index::value_type& b) { return a.first < b.first; };
        if (!std::is_sorted(index.begin(), index.end(), byID)) std::stable_sort(index.begin(), index.end(), byID);
        const auto sameID = [](const Index::value_type& a, const Index::value_type& b) { return a.first == b.first; };
        index.erase(std::unique(index.begin(), index.end(), sameID), index.end());
    };
    build(songIndex_, songs);
    build(albumIndex_, albums);
    build(artistIndex_, artists);
    build(playlistIndex_, playlists);
    build(stationIndex_, stations);
    build(genreIndex_, genres);
    build(stationGenreIndex_, stationGenres);
    build(curatorIndex_, curators);
    build(librarySongIndex_, librarySongs);
    build(libraryAlbumIndex_, libraryAlbums);
    build(libraryArtistIndex_, libraryArtists);
    build(libraryPlaylistIndex_, libraryPlaylists);
}

template <class Record>
const Record* DemoCatalog::find(const std::vector<Record>& records, const Index& index, std::string_view id) {
    const auto found = std::lower_bound(index.begin(), index.end(), id,
                                        [](const Index::value_type& entry, std::string_view key) { return entry.first < key; });
    return found == index.end() || found->first != id ? nullptr : &records[found->second];
}

const DemoCatalog::SongRecord* DemoCatalog::song(std::string_view id) const { return find(songs, songIndex_, id); }
const DemoCatalog::AlbumRecord* DemoCatalog::album(std::string_view id) const { return find(albums, albumIndex_, id); }
const DemoCatalog::ArtistRecord* DemoCatalog::artist(std::string_view id) const { return find(artists, artistIndex_, id); }
const DemoCatalog::PlaylistRecord* DemoCatalog::playlist(std::string_view id) const {
    return find(playlists, playlistIndex_, id);
}
const DemoCatalog::StationRecord* DemoCatalog::station(std::string_view id) const {
    return find(stations, stationIndex_, id);
}
const DemoCatalog::GenreRecord* DemoCatalog::genre(std::string_view id) const { return find(genres, genreIndex_, id); }
const DemoCatalog::StationGenreRecord* DemoCatalog::stationGenre(std::string_view id) const {
    return find(stationGenres, stationGenreIndex_, id);
}
const DemoCatalog::CuratorRecord* DemoCatalog::curator(std::string_view id) const {
    return find(curators, curatorIndex_, id);
}
std::optional<DemoCatalog::LibrarySongRecord> DemoCatalog::librarySong(std::string_view id) const {
    if (const LibrarySongRecord* own = find(librarySongs, librarySongIndex_, id)) return *own;
    // A grown song's id is its number in the library, written as the library writes it.
    constexpr std::string_view prefix = "i.";
    if (!id.starts_with(prefix)) return std::nullopt;
    std::size_t number = 0;
    const std::string_view digits = id.substr(prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    if (number <= librarySongs.size() || number > librarySongCount() || librarySongID(number) != id) return std::nullopt;
    return librarySongAt(number - 1);
}
const DemoCatalog::LibraryAlbumRecord* DemoCatalog::libraryAlbum(std::string_view id) const {
    return find(libraryAlbums, libraryAlbumIndex_, id);
}
const DemoCatalog::LibraryArtistRecord* DemoCatalog::libraryArtist(std::string_view id) const {
    return find(libraryArtists, libraryArtistIndex_, id);
}
const DemoCatalog::LibraryPlaylistRecord* DemoCatalog::libraryPlaylist(std::string_view id) const {
    return find(libraryPlaylists, libraryPlaylistIndex_, id);
}

}  // namespace lorvane::platform
