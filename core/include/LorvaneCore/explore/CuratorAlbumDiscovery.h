// CuratorAlbumDiscovery: one step of the bounded, resumable walk from a curator's playlists through
// their songs to the songs' albums. The walk makes no request of its own: it calls the three
// loaders it is given, and its whole state travels in the cursor.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/explore/CuratorAlbumCursor.h"
#include "LorvaneCore/explore/CuratorAlbumDiscoveryPage.h"
#include "LorvaneCore/explore/CuratorAlbumStopReason.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

// One song of an albums answer with the albums it belongs to, in answer order.
struct CuratorSongAlbums {
    ResourceID songID;
    std::vector<MusicResource> albums;
};

struct CuratorAlbumLoaders {
    // The ids of one page and that page's next reference.
    struct IDPage {
        std::vector<ResourceID> ids;
        std::optional<std::string> next;
    };

    // One page of the curator's playlists (no reference: the first).
    std::function<async::Task<IDPage>(std::optional<std::string>)> playlists;
    // One page of a playlist's tracks (no reference: the first).
    std::function<async::Task<IDPage>(ResourceID, std::optional<std::string>)> tracks;
    std::function<async::Task<std::vector<CuratorSongAlbums>>(std::vector<ResourceID>)> albums;
};

struct CuratorAlbumDiscovery {
    CuratorAlbumDiscovery() = delete;

    static constexpr std::size_t albumsPerPage = 25;
    static constexpr std::size_t playlistsPerWalk = 10;
    static constexpr std::size_t playlistIDsPerPage = 10;
    static constexpr std::int64_t songsPerWalk = 250;
    static constexpr std::size_t songsPerTracksPage = 25;
    static constexpr std::size_t albumsPerWalk = 50;
    static constexpr std::int64_t readsPerWalk = 40;
    static constexpr std::size_t songsPerAlbumsAnswer = 25;
    static constexpr std::size_t albumsPerSong = 10;
    static constexpr std::size_t visitedReferences = 40;

    // Why the walk must stop now, or none.
    static std::optional<CuratorAlbumStopReason> limitReason(const CuratorAlbumCursor& cursor);

    // Moves up to 25 pending albums into a page; the page carries the cursor only while the walk
    // can go on and no limit stops it.
    static CuratorAlbumDiscoveryPage takePage(CuratorAlbumCursor& cursor, bool partialFailure);

    // One step: at most a playlists page, a tracks page and one albums read. Throws the
    // cancellation error when cancelled and URLError badServerResponse for a cursor out of bounds;
    // a loader's other failure skips its part and marks the page's partialFailure.
    static async::Task<CuratorAlbumDiscoveryPage> discoverCuratorAlbums(CuratorAlbumCursor cursor,
                                                                        CuratorAlbumLoaders loaders, Date checkedAt);
};

}  // namespace lorvane
