// The library import read: MusicKit library songs, web library songs, their merge and artist
// identification, albums, the artist list and playlists, with progress at every page.
#include "Lorvane/catalog/MusicCatalogService.h"

#include <algorithm>
#include <unordered_set>

#include "Lorvane/catalog/NativeLibraryArtistCredits.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/NextTurn.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {

constexpr int importPageLimit = 100;
constexpr std::size_t arrivalLimit = 6;

LibraryImportUpdate update(LibraryImportStage stage, std::int64_t count, std::optional<std::int64_t> total = {},
                           std::vector<LibraryImportArrival> arrivals = {}) {
    return LibraryImportUpdate{stage, count, total, std::move(arrivals)};
}

LibraryImportArrival arrivalOf(const platform::Song& song) { return {song.title, song.artistName}; }
LibraryImportArrival arrivalOf(const platform::Album& album) { return {album.title, album.artistName}; }
LibraryImportArrival arrivalOf(const platform::Playlist& playlist) { return {playlist.name, std::nullopt}; }

// Every MusicKit library item of one type, page by page, each id once, reported per page.
template <class Item, class FirstPage>
async::Task<std::vector<Item>> readLibraryItems(FirstPage firstPage, LibraryImportStage stage,
                                                MusicCatalogService::ImportProgress progress) {
    progress(update(stage, 0));
    std::optional<platform::MusicItemCollection<Item>> page = co_await firstPage();
    std::vector<Item> accumulated;
    std::unordered_set<std::string> seen;
    while (page) {
        async::checkCancellation();
        std::vector<const Item*> fresh;
        for (const auto& item : *page) {
            if (seen.insert(item.id).second) fresh.push_back(&item);
        }
        std::vector<LibraryImportArrival> arrivals;
        for (std::size_t i = fresh.size() - std::min(arrivalLimit, fresh.size()); i < fresh.size(); ++i) {
            arrivals.push_back(arrivalOf(*fresh[i]));
        }
        for (const Item* item : fresh) accumulated.push_back(*item);
        progress(update(stage, static_cast<std::int64_t>(accumulated.size()), std::nullopt, std::move(arrivals)));
        if (!page->hasNextBatch()) break;
        // Pages that arrive in the turn they were asked for (the demo's) would otherwise keep the
        // main loop for the whole library: a quit or a key press waits for no more than a page.
        co_await async::nextTurn();
        async::checkCancellation();
        auto next = co_await page->nextBatch(importPageLimit);
        page = std::move(next);
    }
    async::checkCancellation();
    co_return accumulated;
}

// Runs one labelled stage: a cancellation ends the read quietly, any other failure is logged
// (unless the task is already cancelled) and ends it too.
template <class Body>
auto stage(const Log& log, std::string_view label, Body body) -> decltype(body()) {
    try {
        co_return co_await body();
    } catch (const async::CancellationError&) {
        throw async::CancellationError();
    } catch (const std::exception& error) {
        if (!async::isCancelled()) logImportFailure(log, label, error);
        throw;
    }
}

}  // namespace

void MusicCatalogService::reportSongProgress(const std::vector<Track>& tracks, LibrarySongTally& tally,
                                             const ImportProgress& progress) {
    tally.insert(tracks);
    std::vector<LibraryImportArrival> arrivals;
    for (std::size_t i = tracks.size() - std::min(arrivalLimit, tracks.size()); i < tracks.size(); ++i) {
        arrivals.push_back({tracks[i].title, tracks[i].artist});
    }
    progress(update(LibraryImportStage::songs, tally.count, std::nullopt, std::move(arrivals)));
}

async::Task<std::vector<MusicResource>> MusicCatalogService::nativeLibraryPlaylists(ImportProgress progress) {
    auto first = [this] { return music_.libraryPlaylists(std::nullopt, importPageLimit); };
    const auto playlists = co_await readLibraryItems<platform::Playlist>(first, LibraryImportStage::playlists, progress);
    std::vector<MusicResource> resources;
    for (const auto& playlist : playlists) resources.push_back(playlistResource(playlist, ResourceOrigin::library));
    co_return resources;
}

async::Task<CatalogResults> MusicCatalogService::importLibrary(SharedList<Track> previousLibrary,
                                                               ImportProgress progress) {
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw CatalogError(CatalogError::Case::authorizationRequired);
    }
    const Log& log = traffic_.log();

    const auto songs = co_await stage(log, "songs.native", [&]() -> async::Task<std::vector<platform::Song>> {
        auto first = [this] { return music_.librarySongs(std::nullopt, importPageLimit); };
        co_return co_await readLibraryItems<platform::Song>(first, LibraryImportStage::songs, progress);
    });
    std::vector<Track> native;
    native.reserve(songs.size());
    for (const auto& song : songs) native.push_back(track(song, ResourceOrigin::library));
    native = TrackIdentity::enriched(std::move(native), previousLibrary.items());
    LibrarySongTally tally;
    tally.insert(native);
    progress(update(LibraryImportStage::songs, tally.count));

    const auto web = co_await stage(log, "songs.web", [&]() -> async::Task<std::vector<Track>> {
        if (!webSongImport) co_return std::vector<Track>{};
        LibrarySongImport::SongProgress report = [this, &tally, &progress](const std::vector<Track>& tracks) {
            reportSongProgress(tracks, tally, progress);
        };
        co_return co_await webSongImport->readSongs(std::move(report));
    });

    const auto identified = co_await stage(log, "identifyingArtists", [&]() -> async::Task<std::vector<Track>> {
        std::vector<Track> merged = LibrarySongImport::mergeTracks(native, web, artworkTrust_);
        NativeLibraryArtistCredits::Report report = [&progress](std::int64_t done, std::int64_t total) {
            progress(update(LibraryImportStage::identifyingArtists, done, total));
        };
        NativeLibraryArtistCredits::ArtistNames names = [&progress](const std::vector<std::string>& artists) {
            std::vector<LibraryImportArrival> arrivals;
            for (const auto& name : artists) arrivals.push_back({name, std::nullopt});
            progress(update(LibraryImportStage::identifyingArtists, 0, std::nullopt, std::move(arrivals)));
        };
        co_return co_await NativeLibraryArtistCredits::identify(std::move(merged), std::move(report), std::move(names),
                                                                {}, *this);
    });
    progress(update(LibraryImportStage::songs, static_cast<std::int64_t>(identified.size())));

    const auto albums = co_await stage(log, "albums", [&]() -> async::Task<std::vector<platform::Album>> {
        auto first = [this] { return music_.libraryAlbums(std::nullopt, importPageLimit); };
        co_return co_await readLibraryItems<platform::Album>(first, LibraryImportStage::albums, progress);
    });

    std::vector<MusicResource> artists = LibraryArtistIndex::artists(identified);
    progress(update(LibraryImportStage::artists, static_cast<std::int64_t>(artists.size())));
    progress(update(LibraryImportStage::playlists, 0));

    const auto playlists = co_await stage(log, "playlists", [&]() -> async::Task<std::vector<MusicResource>> {
        co_return co_await importAccountPlaylists(progress);
    });
    progress(update(LibraryImportStage::playlists, static_cast<std::int64_t>(playlists.size())));
    async::checkCancellation();

    CatalogResults results;
    results.tracks = identified;
    results.resources.reserve(albums.size() + artists.size() + playlists.size());
    for (const auto& album : albums) results.resources.push_back(albumResource(album, ResourceOrigin::library));
    results.resources.insert(results.resources.end(), artists.begin(), artists.end());
    results.resources.insert(results.resources.end(), playlists.begin(), playlists.end());
    co_return results;
}

}  // namespace lorvane
