// Library reads of the catalog service: the songs of one library resource, and walking every
// batch of a track or song collection.
#include "Lorvane/catalog/MusicCatalogService.h"

#include "Lorvane/catalog/AllPages.h"
#include "LorvaneAsync/Cancellation.h"

namespace lorvane {

namespace {
// Passed both to the first read of an artist's songs and to allPages in the two collect methods
// below.
constexpr int batchLimit = 100;
}

// Reads the container again with its tracks relationship asked for, then hands that collection to
// collectTracks. libraryTracks uses it for albums and playlists; another type needs a tracks
// member and has to be accepted by music_.with.
template <class Container>
async::Task<std::vector<Track>> MusicCatalogService::libraryContainerTracks(Container container) {
    platform::MusicRelationships properties{platform::MusicRelationship::tracks};
    const Container loaded =
        co_await music_.with(std::move(container), std::move(properties), platform::MusicPropertySource::library);
    co_return co_await collectTracks(loaded.tracks, ResourceOrigin::library);
}

// Picks the read by id.kind, looks the item up by its raw id and throws resourceUnavailable when
// the lookup comes back empty. An item that is found but has no songs gives an empty list instead
// of an error.
async::Task<std::vector<Track>> MusicCatalogService::libraryTracks(ResourceID id) {
    const CatalogError unavailable(CatalogError::Case::resourceUnavailable);
    switch (id.kind) {
    case ResourceKind::song: {
        const auto songs = co_await music_.librarySongs(id.rawValue, std::nullopt);
        if (songs.empty()) throw unavailable;
        std::vector<Track> tracks;
        for (const auto& song : songs) tracks.push_back(track(song, ResourceOrigin::library));
        co_return tracks;
    }
    case ResourceKind::album: {
        const auto albums = co_await music_.libraryAlbums(id.rawValue, std::nullopt);
        if (albums.empty()) throw unavailable;
        co_return co_await libraryContainerTracks(albums.items().front());
    }
    case ResourceKind::playlist: {
        const auto playlists = co_await music_.libraryPlaylists(id.rawValue, std::nullopt);
        if (playlists.empty()) throw unavailable;
        co_return co_await libraryContainerTracks(playlists.items().front());
    }
    case ResourceKind::artist: {
        const auto artists = co_await music_.libraryArtists(id.rawValue, std::nullopt);
        if (artists.empty()) throw unavailable;
        // An artist's songs come from a read of their own, whose first batch collectSongs then
        // extends.
        auto songs = co_await music_.librarySongsOfArtist(artists.items().front(), batchLimit);
        co_return co_await collectSongs(std::move(songs), ResourceOrigin::library);
    }
    // Leaves the switch and ends in the same throw as an item that was not found.
    case ResourceKind::station: break;
    }
    throw unavailable;
}

async::Task<std::vector<Track>> MusicCatalogService::collectTracks(
    std::optional<platform::MusicItemCollection<platform::MusicTrack>> collection, ResourceOrigin origin) {
    const auto entries = co_await allPages(std::move(collection), batchLimit);
    // Stops a cancelled task before the mapping, because track() can also record native artwork.
    async::checkCancellation();
    std::vector<Track> result;
    for (const auto& entry : entries) {
        // Entries without a song are dropped, so the result can be shorter than the collection.
        if (const platform::Song* song = entry.song()) result.push_back(track(*song, origin));
    }
    co_return result;
}

async::Task<std::vector<Track>> MusicCatalogService::collectSongs(
    std::optional<platform::MusicItemCollection<platform::Song>> collection, ResourceOrigin origin) {
    const auto songs = co_await allPages(std::move(collection), batchLimit);
    async::checkCancellation();
    std::vector<Track> result;
    for (const auto& song : songs) result.push_back(track(song, origin));
    co_return result;
}

}  // namespace lorvane
