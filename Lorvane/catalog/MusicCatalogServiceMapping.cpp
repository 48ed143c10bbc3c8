// Music items become core values: albums, playlists, artists and stations as cards, songs as
// tracks, with the artwork rule they share; and the lookups of the song behind a track.
#include "Lorvane/catalog/MusicCatalogService.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// Asks for a square image and returns its URL whether or not that URL is trusted. Although the
// method is const, it can record native artwork for the id, so the id passed in must be the one
// the card or track will carry.
std::optional<URL> MusicCatalogService::artworkURL(const std::optional<platform::Artwork>& artwork, int size,
                                                   const ResourceID& id) const {
    if (!artwork) return std::nullopt;
    std::optional<URL> url = artwork->url(size, size);
    if (!url) return std::nullopt;
    // Artwork the program cannot download is drawn through the platform instead.
    if (!artworkTrust_.isTrusted(*url)) rememberNativeArtwork(*artwork, *url, id);
    return url;
}

// The origin comes from the caller and not from the album. The id is set before the artwork is
// resolved because artworkURL takes it.
MusicResource MusicCatalogService::albumResource(const platform::Album& album, ResourceOrigin origin) const {
    MusicResource resource;
    resource.id = ResourceID{album.id, ResourceKind::album, origin};
    resource.title = album.title;
    resource.subtitle = album.artistName;
    resource.artworkURL = artworkURL(album.artwork, resourceArtworkSize, resource.id);
    resource.releaseDate = album.releaseDate;
    return resource;
}

MusicResource MusicCatalogService::playlistResource(const platform::Playlist& playlist, ResourceOrigin origin) const {
    MusicResource resource;
    resource.id = ResourceID{playlist.id, ResourceKind::playlist, origin};
    resource.title = playlist.name;
    resource.subtitle = playlist.curatorName.value_or("");
    resource.artworkURL = artworkURL(playlist.artwork, resourceArtworkSize, resource.id);
    return resource;
}

MusicResource MusicCatalogService::artistResource(const platform::Artist& artist, ResourceOrigin origin) const {
    MusicResource resource;
    resource.id = ResourceID{artist.id, ResourceKind::artist, origin};
    resource.title = artist.name;
    resource.artworkURL = artworkURL(artist.artwork, resourceArtworkSize, resource.id);
    return resource;
}

// Takes no origin: stations get a catalog id, which station() in the lookups requires.
MusicResource MusicCatalogService::stationResource(const platform::Station& station) const {
    MusicResource resource;
    resource.id = ResourceID{station.id, ResourceKind::station, ResourceOrigin::catalog};
    resource.title = station.name;
    resource.subtitle = station.stationProviderName.value_or("");
    if (station.artwork) resource.artworkURL = station.artwork->url(resourceArtworkSize, resourceArtworkSize);
    return resource;
}

// Artwork is resolved for the song and again for each credited artist, so one call can record
// several native artworks.
Track MusicCatalogService::track(const platform::Song& song, ResourceOrigin origin) const {
    const ResourceID id{song.id, ResourceKind::song, origin};
    // Stays nullopt when the song came without its artists relationship and becomes an empty list
    // when the relationship is there but holds nobody, so a reader of the track can tell "not
    // loaded" from "none".
    std::optional<std::vector<MusicResource>> credited;
    if (song.artists) {
        credited.emplace();
        for (const auto& artist : *song.artists) credited->push_back(artistResource(artist, origin));
    }
    // The id is a local because both the track and its artwork need it. catalogID stays empty, so
    // a track built here gives no fallbackCatalogSongID unless it is set later.
    return Track(Track::Parts{.id = id,
                              .title = song.title,
                              .artist = song.artistName,
                              .album = song.albumTitle.value_or(""),
                              .duration = song.duration,
                              .artworkURL = artworkURL(song.artwork, songArtworkSize, id),
                              .isrc = song.isrc,
                              .catalogID = std::nullopt,
                              .trackNumber = song.trackNumber,
                              .discNumber = song.discNumber,
                              .creditedArtists = std::move(credited),
                              .libraryArtistCreditsCheckedAt = std::nullopt});
}

// Accepts a catalog id as a substitute for a library song after checking its kind, origin and
// length. The length counts graphemes, not bytes: 1 to 256 pass, while an empty id or one of 257
// gives nullopt.
std::optional<ResourceID> MusicCatalogService::fallbackCatalogSongID(const Track& track) {
    if (!track.catalogID) return std::nullopt;
    const ResourceID& id = *track.catalogID;
    if (id.kind != ResourceKind::song || id.origin != ResourceOrigin::catalog) return std::nullopt;
    const std::size_t length = text::graphemeCount(id.rawValue);
    if (length < 1 || length > 256) return std::nullopt;
    return id;
}

// Asks for the artists along with the song, so that track() can fill the credited artists from it.
async::Task<std::optional<platform::Song>> MusicCatalogService::catalogSong(std::string identifier) {
    std::vector<std::string> ids{identifier};
    platform::MusicRelationships properties{platform::MusicRelationship::artists};
    const auto songs = co_await music_.catalogSongs(std::move(ids), std::move(properties));
    if (songs.empty()) co_return std::nullopt;
    co_return songs.items().front();
}

// A track that is not from the library goes straight to the catalog. A library track is read from
// the library first, and its checked catalogID is tried when that read fails or finds nothing.
async::Task<std::optional<platform::Song>> MusicCatalogService::musicKitSong(Track track) {
    if (track.id.origin != ResourceOrigin::library) {
        co_return co_await catalogSong(track.id.rawValue);
    }
    const std::optional<ResourceID> fallback = fallbackCatalogSongID(track);
    std::optional<platform::MusicItemCollection<platform::Song>> found;
    std::exception_ptr failure;
    try {
        found = co_await music_.librarySongs(track.id.rawValue, std::nullopt);
    } catch (const async::CancellationError&) {
        throw;
    } catch (...) {
        // The error is kept and handled after the handler, because C++ does not allow co_await
        // inside a catch block.
        failure = std::current_exception();
    }
    if (failure) {
        // A cancelled task may have failed with some other error, so this is checked before a
        // second request starts.
        async::checkCancellation();
        // Without a fallback the caller gets the original library error. An empty library answer
        // gives nullopt further down instead, which song() turns into resourceUnavailable.
        if (!fallback) std::rethrow_exception(failure);
        co_return co_await catalogSong(fallback->rawValue);
    }
    if (!found->empty()) co_return found->items().front();
    if (fallback) co_return co_await catalogSong(fallback->rawValue);
    co_return std::nullopt;
}

}  // namespace lorvane
