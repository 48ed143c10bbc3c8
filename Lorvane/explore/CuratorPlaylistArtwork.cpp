// The covers of a curator's playlists.
#include "Lorvane/explore/CuratorPlaylistArtwork.h"

#include <exception>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/catalog/CatalogIdentifier.h"
#include "LorvaneCore/explore/ArtworkLeftOut.h"
#include "LorvaneCore/explore/PlaylistArtworkChoice.h"

namespace lorvane {

namespace {
// Finds covers for a curator's playlists that came without one. fillCuratorPlaylistArtwork walks
// the list in order and awaits one curatorPlaylistArtwork at a time; that goes through the
// service's cached public read, which loads the playlist with its tracks and lets
// PlaylistArtworkChoice pick a cover. A playlist that fails keeps its place without a cover, while
// a cancellation ends the whole fill.
constexpr std::size_t songCandidates = 10;
}

async::Task<CuratorPlaylistArtwork::Fill> CuratorPlaylistArtwork::fillCuratorPlaylistArtwork(
    MusicCatalogService& service, std::vector<MusicResource> resources) {
    Fill fill{std::move(resources), false};
    // The bound counts places in the list, not reads: if four of the first ten have covers, at
    // most six are read, and the eleventh is not reached.
    for (std::size_t i = 0; i < fill.resources.size() && i < visited; ++i) {
        MusicResource& resource = fill.resources[i];
        if (resource.artworkURL) continue;
        async::checkCancellation();
        if (resource.id.kind != ResourceKind::playlist || resource.id.origin != ResourceOrigin::catalog ||
            !isValidCatalogID(resource.id.rawValue)) {
            continue;
        }
        std::exception_ptr failure;
        std::optional<MusicResource> answer;
        try {
            answer = co_await curatorPlaylistArtwork(service, resource);
        } catch (const async::CancellationError&) {
            // Caught apart from the other errors, which would otherwise swallow it and move on to
            // the next playlist.
            throw async::CancellationError();
        } catch (...) {
            failure = std::current_exception();
        }
        // Stops the fill even when the read itself ended normally or with another error.
        async::checkCancellation();
        if (failure) {
            // Tells the caller that a cover is missing for the time being, as opposed to a read
            // that failed for another reason.
            if (ArtworkLeftOut::isForWait(failure)) fill.leftOutForWait = true;
            continue;
        }
        if (answer && answer->id == resource.id) resource.artworkURL = answer->artworkURL;
    }
    co_return fill;
}

async::Task<std::optional<MusicResource>> CuratorPlaylistArtwork::curatorPlaylistArtwork(MusicCatalogService& service,
                                                                                         MusicResource playlist) {
    // Made from the playlist id alone, so the same playlist shares one entry whichever curator's
    // page it is on.
    std::string key = "curator-playlist-artwork-v1:" + playlist.id.rawValue;
    MusicCatalogService* reader = &service;
    MusicCatalogService::Load load =
        service.interactive([reader, playlist] { return loadCuratorPlaylistArtwork(*reader, playlist); });
    const CatalogResults answer =
        co_await service.publicRead(std::move(key), MusicCatalogService::lasting(lifetime), std::move(load));
    if (answer.resources.empty()) co_return std::nullopt;
    co_return answer.resources.front();
}

async::Task<CatalogResults> CuratorPlaylistArtwork::loadCuratorPlaylistArtwork(MusicCatalogService& service,
                                                                               MusicResource playlist) {
    // Gives up before any request while traffic is on hold: with a hold until 100, a read at 99
    // throws and one at 100 goes ahead.
    if (service.traffic().now() < service.traffic().holdUntil()) throw AppleTraffic::Holding();
    platform::MusicRelationships properties{platform::MusicRelationship::tracks};
    std::vector<std::string> ids{playlist.id.rawValue};
    const auto found = co_await service.music().catalogPlaylists(std::move(ids), std::move(properties));
    if (found.empty()) throw CatalogError(CatalogError::Case::resourceUnavailable);
    const platform::Playlist& read = found[0];
    const MusicResource readResource = service.playlistResource(read, ResourceOrigin::catalog);
    std::vector<Track> songs;
    if (read.tracks) {
        // Looks at the first ten entries, and entries that are not songs count among them, so
        // fewer than ten songs may be passed on. Without tracks the choice gets an empty list.
        for (std::size_t i = 0; i < read.tracks->size() && i < songCandidates; ++i) {
            if (const platform::Song* song = (*read.tracks)[i].song()) songs.push_back(service.track(*song, ResourceOrigin::catalog));
        }
    }
    CatalogResults results;
    results.resources.push_back(PlaylistArtworkChoice::choose(playlist, readResource, songs, service.artworkTrust()));
    co_return results;
}

}  // namespace lorvane
