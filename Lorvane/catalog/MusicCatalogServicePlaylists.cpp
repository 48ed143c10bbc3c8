// Account playlists and library playlist tracks: the user's library playlists as the web API
// lists them, the songs of one of them, its page detail, and the import's fallback to MusicKit.
#include "Lorvane/catalog/MusicCatalogService.h"

#include <exception>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/access/LibraryImportDiagnostics.h"

namespace lorvane {

namespace {

constexpr double playlistTracksLifetime = 300;

CatalogError playlistUnavailable() { return CatalogError(CatalogError::Case::resourceUnavailable); }

}  // namespace

// An id with the raw value "p1" gives "tracks:library:appleMusicAPI:p1".
std::string MusicCatalogService::libraryPlaylistTracksKey(const ResourceID& id) {
    return "tracks:library:appleMusicAPI:" + id.rawValue;
}

async::Task<std::vector<MusicResource>> MusicCatalogService::accountPlaylists() {
    // Not repeated and not interactive: each page waits its turn as background work unless the
    // caller that started the shared load runs inside an interactive request.
    Load load = [this]() -> async::Task<CatalogResults> {
        // Tested when the load runs, not when accountPlaylists is called.
        if (!webPlaylistImport) throw playlistUnavailable();
        // A local copy keeps the import alive across the co_await, even if the member is replaced
        // meanwhile.
        const LibraryPlaylistImport import = *webPlaylistImport;
        CatalogResults results;
        results.resources = co_await import.readPlaylists();
        co_return results;
    };
    CatalogResults answer = co_await read(std::string(accountPlaylistsKey), lasting(accountPlaylistsLifetime), std::move(load));
    co_return std::move(answer.resources);
}

// Tries the web API list first and turns to the native list on any std::exception except
// cancellation. The progress callback is passed to the native read alone.
async::Task<std::vector<MusicResource>> MusicCatalogService::importAccountPlaylists(ImportProgress progress) {
    std::exception_ptr failure;
    try {
        co_return co_await accountPlaylists();
    } catch (const async::CancellationError&) {
        throw async::CancellationError();
    } catch (const std::exception&) {
        // Kept for later because the fallback must be awaited, which a catch block does not allow.
        failure = std::current_exception();
    }
    // Another error can surface while the task is being cancelled; that too ends here and is not
    // logged as a failed web read.
    if (async::isCancelled()) throw async::CancellationError();
    try {
        // Rethrown just to get the error back as a std::exception for the log line; it goes no
        // further.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        const std::string described = LibraryImportDiagnostics::describe("playlists.web", error);
        traffic_.log().notice("Account playlists from the web API failed, using the native list: %{public}s", described);
    }
    co_return co_await nativeLibraryPlaylists(std::move(progress));
}

// Refuses a playlist without a playlistSource before any read. The load captures the id and
// nothing else of the playlist, and unlike accountPlaylists it runs as an interactive request.
async::Task<std::vector<Track>> MusicCatalogService::libraryPlaylistTracks(MusicResource playlist) {
    if (!playlist.playlistSource) throw playlistUnavailable();
    Load tracks = [this, id = playlist.id]() -> async::Task<CatalogResults> {
        if (!webPlaylistImport) throw playlistUnavailable();
        const LibraryPlaylistImport import = *webPlaylistImport;
        CatalogResults results;
        results.tracks = co_await import.readTracks(id);
        co_return results;
    };
    CatalogResults answer = co_await publicRead(libraryPlaylistTracksKey(playlist.id), lasting(playlistTracksLifetime),
                                                interactive(std::move(tracks)));
    co_return std::move(answer.tracks);
}

async::Task<CatalogDetail> MusicCatalogService::libraryPlaylistDetail(MusicResource playlist) {
    // Passes a copy, because the playlist itself is moved into the detail afterwards.
    std::vector<Track> tracks = co_await libraryPlaylistTracks(playlist);
    CatalogDetail detail;
    detail.resource = std::move(playlist);
    // Counted before the next statement moves the tracks away.
    detail.trackCount = static_cast<std::int64_t>(tracks.size());
    detail.tracks = std::move(tracks);
    co_return detail;
}

}  // namespace lorvane
