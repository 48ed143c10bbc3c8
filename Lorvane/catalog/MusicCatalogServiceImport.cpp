// The library import read: MusicKit library songs, web library songs, their merge and artist
// identification, albums, the artist list and playlists, with progress at every page.
#include "Lorvane/catalog/MusicCatalogService.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

#include "Lorvane/catalog/NativeLibraryArtistCredits.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/NextTurn.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/TrackEnrichment.h"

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

// Every MusicKit library item of one type, page by page, each id once, reported per page, each
// taken as its page arrives (take(item) moves it into what the read answers) so no turn handles
// more than a page of them. The answer is a list of lists: a page goes into the last one while it
// has room, and into a new one when it has not, so no turn moves the items read before it; joining
// them is left to whoever can do it off the main loop. The first list has room for `expected`
// items: a read that finds no more than the library it replaces answers one list, which is joined
// without a copy. `seen`: the ids of `kind` already read, which this read adds to (reserved by the
// caller for about as many as the read will find, so a large library's pages do not rehash it,
// each time in one turn).
template <class Item, class FirstPage, class Take>
async::Task<std::vector<std::vector<std::invoke_result_t<Take&, Item&&>>>> readLibraryPages(
    FirstPage firstPage, LibraryImportStage stage, MusicCatalogService::ImportProgress progress, Take take,
    ResourceKind kind, IdentityKeyTable<char>& seen, std::size_t expected = 0) {
    progress(update(stage, 0));
    std::optional<platform::MusicItemCollection<Item>> page = co_await firstPage();
    std::vector<std::vector<std::invoke_result_t<Take&, Item&&>>> pages;
    std::int64_t count = 0;
    while (page) {
        async::checkCancellation();
        std::vector<Item*> fresh;
        for (auto& item : page->items()) {
            if (seen.tryEmplace(IdentityKey::of(kind, ResourceOrigin::library, item.id)).second) fresh.push_back(&item);
        }
        std::vector<LibraryImportArrival> arrivals;
        for (std::size_t i = fresh.size() - std::min(arrivalLimit, fresh.size()); i < fresh.size(); ++i) {
            arrivals.push_back(arrivalOf(*fresh[i]));
        }
        if (pages.empty() || pages.back().capacity() - pages.back().size() < fresh.size()) {
            const std::size_t room = std::max(fresh.size(), pages.empty() ? expected : 0);
            pages.emplace_back().reserve(room);
        }
        auto& taken = pages.back();
        for (Item* item : fresh) taken.push_back(take(std::move(*item)));
        count += static_cast<std::int64_t>(fresh.size());
        progress(update(stage, count, std::nullopt, std::move(arrivals)));
        if (!page->hasNextBatch()) break;
        // Pages that arrive in the turn they were asked for (the demo's) would otherwise keep the
        // main loop for the whole library: a quit or a key press waits for no more than a page.
        co_await async::nextTurn();
        async::checkCancellation();
        auto next = co_await page->nextBatch(importPageLimit);
        page = std::move(next);
    }
    async::checkCancellation();
    co_return pages;
}

template <class T>
std::vector<T> joined(std::vector<std::vector<T>> pages) {
    if (pages.size() == 1) {
        // Room kept for a library that has since shrunk would stay with the new one for good.
        std::vector<T>& only = pages.front();
        if (only.capacity() - only.size() > only.size() / 8) only.shrink_to_fit();
        return std::move(only);
    }
    std::size_t size = 0;
    for (const auto& page : pages) size += page.size();
    std::vector<T> all;
    all.reserve(size);
    for (auto& page : pages) {
        all.insert(all.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        // Each page goes as soon as it is moved: the joined list does not stand beside a second
        // library's worth of emptied items.
        page = {};
    }
    return all;
}

// The same read, joined: for the lists that stay small (albums, playlists).
template <class Item, class FirstPage>
async::Task<std::vector<Item>> readLibraryItems(FirstPage firstPage, LibraryImportStage stage,
                                                MusicCatalogService::ImportProgress progress, ResourceKind kind) {
    auto take = [](Item&& item) { return std::move(item); };
    IdentityKeyTable<char> seen;
    co_return joined(co_await readLibraryPages<Item>(std::move(firstPage), stage, std::move(progress), take, kind, seen));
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
    progress(update(LibraryImportStage::songs, tally.count(), std::nullopt, std::move(arrivals)));
}

async::Task<std::vector<MusicResource>> MusicCatalogService::nativeLibraryPlaylists(ImportProgress progress) {
    auto first = [this] { return music_.libraryPlaylists(std::nullopt, importPageLimit); };
    const auto playlists = co_await readLibraryItems<platform::Playlist>(first, LibraryImportStage::playlists, progress,
                                                                       ResourceKind::playlist);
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

    // Each page's songs become tracks, completed from the previous library and counted, as the
    // page arrives; the previous library's lookup is built off the main loop first.
    // A repeat import finds about the library it replaces: room for that many ids from the start.
    // The songs' ids read are the tally's own: the web read counts on from them.
    LibrarySongTally tally;
    tally.known.reserve(previousLibrary.size());
    std::shared_ptr<const TrackEnrichment> enrichment;
    auto nativePages = co_await stage(log, "songs.native", [&]() -> async::Task<std::vector<std::vector<Track>>> {
        auto lookup = [previous = previousLibrary] { return std::make_shared<const TrackEnrichment>(previous.items()); };
        enrichment = co_await async::compute(work_, std::move(lookup));
        async::checkCancellation();
        auto first = [this] { return music_.librarySongs(std::nullopt, importPageLimit); };
        auto take = [this, &enrichment](platform::Song&& song) {
            return enrichment->completed(track(song, ResourceOrigin::library));
        };
        co_return co_await readLibraryPages<platform::Song>(first, LibraryImportStage::songs, progress, take,
                                                            ResourceKind::song, tally.known, previousLibrary.size());
    });
    progress(update(LibraryImportStage::songs, tally.count()));

    auto web = co_await stage(log, "songs.web", [&]() -> async::Task<std::vector<Track>> {
        if (!webSongImport) co_return std::vector<Track>{};
        LibrarySongImport::SongProgress report = [this, &tally, &progress](const std::vector<Track>& tracks) {
            reportSongProgress(tracks, tally, progress);
        };
        // A web song of an identifier the native read found only completes that song: merged
        // into it as its page arrives, it is not kept, so the web read never holds a second
        // copy of the whole library beside the native one. Only the songs new to it are kept.
        IdentityKeyTable<Track*> firstNative;
        firstNative.reserve(tally.known.size());
        for (std::vector<Track>& page : nativePages) {
            for (Track& track : page) firstNative.tryEmplace(IdentityKey::of(track.id), &track);
        }
        LibrarySongImport::SongKeep keep = [&firstNative, trust = artworkTrust_](std::vector<Track>& tracks) {
            std::vector<Track*> known(tracks.size(), nullptr);
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (Track* const* found = firstNative.find(IdentityKey::of(tracks[i].id))) known[i] = *found;
            }
            LibrarySongImport::completeKnown(tracks, known, trust);
            std::size_t kept = 0;
            for (std::size_t i = 0; i < tracks.size(); ++i) {
                if (known[i] != nullptr) continue;
                if (kept != i) tracks[kept] = std::move(tracks[i]);
                ++kept;
            }
            tracks.erase(tracks.begin() + static_cast<std::ptrdiff_t>(kept), tracks.end());
        };
        co_return co_await webSongImport->readSongs(std::move(report), std::move(keep));
    });

    auto identified = co_await stage(log, "identifyingArtists", [&]() -> async::Task<std::vector<Track>> {
        // A whole library's merge and the look over it for songs to identify, off the main loop:
        // the job owns both reads.
        auto merge = [nativePages = std::move(nativePages), web = std::move(web), trust = artworkTrust_,
                      enrichment = std::move(enrichment), known = std::move(tally.known),
                      now = clock().now()]() mutable {
            // The previous library's lookup and the ids counted are let go here too: a library's
            // worth of each.
            enrichment.reset();
            known = {};
            return NativeLibraryArtistCredits::candidates(
                LibrarySongImport::mergeTracks(joined(std::move(nativePages)), web, trust), now);
        };
        NativeLibraryArtistCredits::Candidates merged = co_await async::compute(work_, std::move(merge));
        async::checkCancellation();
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

    // The artist list is drawn from the whole library, off the main loop; the job has the songs
    // to itself and hands them back.
    auto artistIndex = [tracks = std::move(identified)]() mutable {
        std::vector<MusicResource> artists = LibraryArtistIndex::artists(tracks);
        return std::pair(std::move(tracks), std::move(artists));
    };
    std::pair<std::vector<Track>, std::vector<MusicResource>> indexed =
        co_await async::compute(work_, std::move(artistIndex));
    async::checkCancellation();
    const std::vector<MusicResource>& artists = indexed.second;

    const auto albums = co_await stage(log, "albums", [&]() -> async::Task<std::vector<platform::Album>> {
        auto first = [this] { return music_.libraryAlbums(std::nullopt, importPageLimit); };
        co_return co_await readLibraryItems<platform::Album>(first, LibraryImportStage::albums, progress,
                                                            ResourceKind::album);
    });

    progress(update(LibraryImportStage::artists, static_cast<std::int64_t>(artists.size())));
    progress(update(LibraryImportStage::playlists, 0));

    const auto playlists = co_await stage(log, "playlists", [&]() -> async::Task<std::vector<MusicResource>> {
        co_return co_await importAccountPlaylists(progress);
    });
    progress(update(LibraryImportStage::playlists, static_cast<std::int64_t>(playlists.size())));
    async::checkCancellation();

    CatalogResults results;
    results.tracks = std::move(indexed.first);
    results.resources.reserve(albums.size() + artists.size() + playlists.size());
    for (const auto& album : albums) results.resources.push_back(albumResource(album, ResourceOrigin::library));
    results.resources.insert(results.resources.end(), artists.begin(), artists.end());
    results.resources.insert(results.resources.end(), playlists.begin(), playlists.end());
    co_return results;
}

}  // namespace lorvane
