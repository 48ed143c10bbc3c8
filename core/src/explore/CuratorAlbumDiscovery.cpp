// The steps of the curator album walk.
#include "LorvaneCore/explore/CuratorAlbumDiscovery.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/catalog/CatalogIdentifier.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

using D = CuratorAlbumDiscovery;

// Walks a curator's playlists to their songs and on to the albums of those songs, a page at a
// time. A call hands out albums already waiting or makes up to three reads: playlists if none is
// queued, one page of tracks, then the albums of its songs. The cursor carries all state between
// calls and is changed as a private copy, so the caller continues only with the one in the
// returned page. Limits and visited references keep the walk finite.
bool listContains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool isCatalog(const ResourceID& id, ResourceKind kind) {
    return id.kind == kind && id.origin == ResourceOrigin::catalog && isValidCatalogID(id.rawValue);
}

// Carries a reason but no cursor, so the walk cannot be continued from it.
CuratorAlbumDiscoveryPage stopPage(CuratorAlbumStopReason reason) {
    CuratorAlbumDiscoveryPage page;
    page.stopReason = reason;
    return page;
}

// Checks a cursor that comes from the caller before any of its counts are relied on.
bool withinBounds(const CuratorAlbumCursor& cursor) {
    // The unsigned cast turns a negative count into a huge one, so -1 fails the same comparison.
    return std::uint64_t(cursor.tracksChecked) <= std::uint64_t(D::songsPerWalk) &&
           std::uint64_t(cursor.apiCalls) <= std::uint64_t(D::readsPerWalk) &&
           cursor.seenPlaylistIDs.size() <= D::playlistsPerWalk && cursor.pendingPlaylistIDs.size() <= D::playlistsPerWalk &&
           cursor.seenAlbumIDs.size() <= D::albumsPerWalk && cursor.pendingAlbums.size() <= D::albumsPerWalk &&
           cursor.seenAlbumIDs.size() + cursor.pendingAlbums.size() <= D::albumsPerWalk &&
           cursor.visitedTrackReferences.size() <= D::visitedReferences &&
           cursor.visitedPlaylistReferences.size() <= D::visitedReferences;
}

// A loader's failure: cancellation goes on as cancellation, anything else is skipped.
void rethrowIfCancelled(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const async::CancellationError&) {
        // Throws a fresh cancellation error, which leaves through this handler and not through the
        // catch-all beside it.
        throw async::CancellationError();
    } catch (...) {
    }
    // The task may have been cancelled while the loader failed with some other error; that still
    // ends as a cancellation.
    async::checkCancellation();
}

// Needs a non-empty queue. The track reference is cleared because it belonged to the previous
// playlist.
void openNextPlaylist(CuratorAlbumCursor& cursor) {
    cursor.currentPlaylistID = cursor.pendingPlaylistIDs.front();
    cursor.pendingPlaylistIDs.erase(cursor.pendingPlaylistIDs.begin());
    cursor.tracksNext.reset();
}

void acceptPlaylists(CuratorAlbumCursor& cursor, const std::vector<ResourceID>& ids) {
    const std::size_t considered = std::min(ids.size(), D::playlistIDsPerPage);
    for (std::size_t i = 0; i < considered; ++i) {
        const ResourceID& id = ids[i];
        if (!isCatalog(id, ResourceKind::playlist)) continue;
        if (std::find(cursor.seenPlaylistIDs.begin(), cursor.seenPlaylistIDs.end(), id) != cursor.seenPlaylistIDs.end()) {
            continue;
        }
        // Full: the ids left on this page are dropped and not queued for later.
        if (cursor.seenPlaylistIDs.size() >= D::playlistsPerWalk) break;
        cursor.seenPlaylistIDs.push_back(id);
        cursor.pendingPlaylistIDs.push_back(id);
    }
}

std::vector<ResourceID> keptSongs(CuratorAlbumCursor& cursor, const std::vector<ResourceID>& ids) {
    const std::size_t room = std::size_t(std::max<std::int64_t>(0, D::songsPerWalk - cursor.tracksChecked));
    const std::size_t taken = std::min({ids.size(), D::songsPerTracksPage, room});
    // Counts the songs looked at, including those refused or repeated below, so that unusable
    // entries use up the limit too.
    cursor.tracksChecked += std::int64_t(taken);
    std::vector<ResourceID> kept;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < taken; ++i) {
        if (isCatalog(ids[i], ResourceKind::song) && seen.insert(ids[i].rawValue).second) kept.push_back(ids[i]);
    }
    return kept;
}

void collectAlbums(CuratorAlbumCursor& cursor, const ResourceID& playlist, const std::vector<ResourceID>& songs,
                   const std::vector<CuratorSongAlbums>& answer, Date checkedAt) {
    // Starting from the albums handed out is enough, because discoverCuratorAlbums gets here only
    // when none are pending.
    std::set<ResourceID> known(cursor.seenAlbumIDs.begin(), cursor.seenAlbumIDs.end());
    std::map<ResourceID, const CuratorSongAlbums*> bySong;
    for (std::size_t i = 0; i < answer.size() && i < D::songsPerAlbumsAnswer; ++i) bySong.emplace(answer[i].songID, &answer[i]);
    for (const ResourceID& song : songs) {
        const auto found = bySong.find(song);
        if (found == bySong.end()) continue;
        const auto& albums = found->second->albums;
        for (std::size_t a = 0; a < albums.size() && a < D::albumsPerSong; ++a) {
            const MusicResource& album = albums[a];
            // known holds both old and newly found albums, so the limit covers their sum: with 98
            // known and a limit of 100, two more fit.
            if (!isCatalog(album.id, ResourceKind::album) || known.size() >= D::albumsPerWalk || known.count(album.id)) continue;
            known.insert(album.id);
            CuratorAlbumEvidence evidence{cursor.curatorKind, cursor.curatorID, playlist,       found->second->songID,
                                          album.id,           cursor.storefront, checkedAt};
            cursor.pendingAlbums.push_back({album, std::move(evidence)});
        }
    }
}

}  // namespace

// Expects no pending albums, as they are not counted here. A reason already stored wins, then
// albums, tracks and requests in that order.
std::optional<CuratorAlbumStopReason> CuratorAlbumDiscovery::limitReason(const CuratorAlbumCursor& cursor) {
    if (cursor.stoppedReason) return cursor.stoppedReason;
    if (cursor.seenAlbumIDs.size() >= albumsPerWalk) return CuratorAlbumStopReason::albumsLimit;
    if (cursor.tracksChecked >= songsPerWalk) return CuratorAlbumStopReason::tracksLimit;
    if (cursor.apiCalls >= readsPerWalk) return CuratorAlbumStopReason::requestsLimit;
    if (cursor.seenPlaylistIDs.size() < playlistsPerWalk) return std::nullopt;
    // Reaching the playlist limit does not stop the walk while accepted playlists are still to be
    // read; it matters only once a further page of playlists would be needed.
    if (cursor.currentPlaylistID || !cursor.pendingPlaylistIDs.empty()) return std::nullopt;
    if (cursor.playlistsNext) return CuratorAlbumStopReason::playlistsLimit;
    return std::nullopt;
}

// Moves albums from pending to seen as they are handed out, so the sum checked by withinBounds
// stays the same.
CuratorAlbumDiscoveryPage CuratorAlbumDiscovery::takePage(CuratorAlbumCursor& cursor, bool partialFailure) {
    const std::size_t taken = std::min(cursor.pendingAlbums.size(), albumsPerPage);
    CuratorAlbumDiscoveryPage page;
    for (std::size_t i = 0; i < taken; ++i) {
        const auto& association = cursor.pendingAlbums[i];
        page.albums.push_back(association.album);
        page.evidence.push_back(association.evidence);
        cursor.seenAlbumIDs.push_back(association.album.id);
    }
    cursor.pendingAlbums.erase(cursor.pendingAlbums.begin(), cursor.pendingAlbums.begin() + std::ptrdiff_t(taken));
    // A stop reason is held back while albums are pending, so those found before a limit still
    // reach the caller.
    cursor.stoppedReason = cursor.pendingAlbums.empty() ? limitReason(cursor) : std::nullopt;
    const bool goesOn = !cursor.pendingAlbums.empty() || cursor.currentPlaylistID || !cursor.pendingPlaylistIDs.empty() ||
                        cursor.playlistsNext;
    page.partialFailure = partialFailure;
    page.stopReason = cursor.stoppedReason;
    // No cursor is given once the walk has ended or stopped.
    if (goesOn && !cursor.stoppedReason) page.cursor = cursor;
    return page;
}

async::Task<CuratorAlbumDiscoveryPage> CuratorAlbumDiscovery::discoverCuratorAlbums(CuratorAlbumCursor cursor,
                                                                                    CuratorAlbumLoaders loaders,
                                                                                    Date checkedAt) {
    async::checkCancellation();
    if (!withinBounds(cursor)) throw URLError(URLError::Case::badServerResponse);
    // Waiting albums are handed out before limits are looked at, and without any read.
    if (!cursor.pendingAlbums.empty()) co_return takePage(cursor, false);
    if (const auto reason = limitReason(cursor)) co_return stopPage(*reason);

    if (!cursor.currentPlaylistID) {
        if (!cursor.pendingPlaylistIDs.empty()) {
            openNextPlaylist(cursor);
        } else if (cursor.loadedPlaylists && !cursor.playlistsNext) {
            // No playlist is left and the listing has ended: an empty page without a cursor or
            // reason marks a normal finish.
            co_return CuratorAlbumDiscoveryPage{};
        } else {
            const std::string reference = cursor.playlistsNext.value_or("initial");
            // A reference seen before would send the walk round in a circle.
            if (listContains(cursor.visitedPlaylistReferences, reference)) co_return stopPage(CuratorAlbumStopReason::repeatedCursor);
            cursor.visitedPlaylistReferences.push_back(reference);
            cursor.apiCalls += 1;
            std::optional<CuratorAlbumLoaders::IDPage> answer;
            std::exception_ptr failure;
            try {
                answer = co_await loaders.playlists(cursor.playlistsNext);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                rethrowIfCancelled(failure);
                // A failed listing is treated as ended and not tried again; with nothing queued,
                // this page is the last.
                cursor.loadedPlaylists = true;
                cursor.playlistsNext.reset();
                co_return takePage(cursor, true);
            }
            async::checkCancellation();
            cursor.loadedPlaylists = true;
            cursor.playlistsNext = answer->next;
            acceptPlaylists(cursor, answer->ids);
            // None of the ids were usable; the page may be empty yet still carry a cursor to the
            // next listing page.
            if (cursor.pendingPlaylistIDs.empty()) co_return takePage(cursor, false);
            openNextPlaylist(cursor);
        }
    }

    const std::int64_t reads = cursor.apiCalls;
    // Checked again because the playlist read above may have used the last allowed read.
    if (reads > readsPerWalk - 1) co_return stopPage(CuratorAlbumStopReason::requestsLimit);
    // A copy, since currentPlaylistID may be cleared below while the albums still need the
    // playlist for their evidence.
    const ResourceID playlist = *cursor.currentPlaylistID;
    const std::string reference = playlist.rawValue + ":" + cursor.tracksNext.value_or("initial");
    if (listContains(cursor.visitedTrackReferences, reference)) co_return stopPage(CuratorAlbumStopReason::repeatedCursor);
    cursor.visitedTrackReferences.push_back(reference);
    cursor.apiCalls = reads + 1;
    std::optional<CuratorAlbumLoaders::IDPage> tracks;
    std::exception_ptr failure;
    try {
        tracks = co_await loaders.tracks(playlist, cursor.tracksNext);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        rethrowIfCancelled(failure);
        // The failed playlist is given up, and the next call goes on with another one.
        cursor.currentPlaylistID.reset();
        cursor.tracksNext.reset();
        co_return takePage(cursor, true);
    }
    async::checkCancellation();
    // The position moves on before the albums are read, so a failure there skips these songs and
    // does not repeat them.
    cursor.tracksNext = tracks->next;
    if (!cursor.tracksNext) cursor.currentPlaylistID.reset();
    const std::vector<ResourceID> songs = keptSongs(cursor, tracks->ids);
    if (songs.empty()) co_return takePage(cursor, false);
    // The tracks read was the last one allowed: with a limit of 10 and 9 reads before it, none is
    // left for albums.
    if (reads == readsPerWalk - 1) co_return stopPage(CuratorAlbumStopReason::requestsLimit);

    cursor.apiCalls = reads + 2;
    std::optional<std::vector<CuratorSongAlbums>> albums;
    try {
        albums = co_await loaders.albums(songs);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        rethrowIfCancelled(failure);
        // Reports the failure but keeps the cursor if tracks or playlists remain.
        co_return takePage(cursor, true);
    }
    async::checkCancellation();
    collectAlbums(cursor, playlist, songs, *albums, checkedAt);
    co_return takePage(cursor, false);
}

}  // namespace lorvane
