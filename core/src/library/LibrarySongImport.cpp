// The library songs read, its address rule, and the merge of fetched songs into known ones.
#include "LorvaneCore/library/LibrarySongImport.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/NextTurn.h"
#include "LorvaneCore/library/LibrarySongPage.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/TrackEnrichment.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

namespace {

constexpr std::string_view songsPath = "/v1/me/library/songs";
// The most tracks reserved on a page's word; a larger library grows past it.
constexpr std::uint64_t reservedTracksLimit = 250'000;

bool isAnyIncludeItem(std::string_view name) {
    return name == "include" || name.starts_with("include[");
}

async::Task<std::vector<Track>> readSongsOf(LibrarySongImport import, LibrarySongImport::SongProgress report,
                                            LibrarySongImport::SongKeep keep) {
    URL url = import.songsPageURL(std::string(songsPath) + "?limit=100&include=catalog");
    std::unordered_set<URL> requested;
    // Flat, like every id lookup of a whole library that lives for one read or merge: its few
    // large blocks go back to the system when it is dropped, where a node per id would stay
    // resident between the songs kept.
    IdentityKeyTable<char> known;
    std::vector<Track> tracks;
    if (report) report({});
    for (;;) {
        async::checkCancellation();
        if (!requested.insert(url).second) throw CatalogError(CatalogError::Case::resourceUnavailable);
        LibraryPagePacer::PageRead read = [gateway = import.gateway, url]() { return gateway->page(url); };
        const std::string data = co_await import.pacer.pace(std::move(read));
        async::checkCancellation();
        if (data.size() > LibrarySongImport::maximumPageBytes) throw CatalogError(CatalogError::Case::resourceUnavailable);
        const LibrarySongPage page = LibrarySongPage::decode(data);
        // Room for the whole library at the first page: growing a library-sized list would move
        // every track read so far within one page's turn.
        // The ids known likewise: rehashing a library's worth of them would take one page's turn.
        // A caller that keeps only some songs needs no room for the whole library.
        if (tracks.empty() && page.total && !keep) {
            tracks.reserve(std::min<std::uint64_t>(*page.total, reservedTracksLimit));
            known.reserve(std::min<std::uint64_t>(*page.total, reservedTracksLimit));
        }
        std::vector<Track> fresh;
        for (const auto& entry : page.data) {
            Track track = entry.track(import.artworkTrust);
            if (known.tryEmplace(IdentityKey::of(track.id)).second) fresh.push_back(std::move(track));
        }
        if (report) report(fresh);
        if (keep) keep(fresh);
        tracks.insert(tracks.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
        if (!page.next) break;
        // A page that arrives in the turn it was asked for (the demo's) would otherwise keep the
        // main loop for the whole library: a quit or a key press waits for no more than a page.
        co_await async::nextTurn();
        url = import.songsPageURL(*page.next);
    }
    async::checkCancellation();
    co_return tracks;
}

void takeCredits(Track& track, const Track& fetchedSong) {
    if (fetchedSong.creditedArtists) {
        track.creditedArtists = fetchedSong.creditedArtists;
        track.libraryArtistCreditsCheckedAt = fetchedSong.libraryArtistCreditsCheckedAt;
    } else if (fetchedSong.libraryArtistCreditsCheckedAt) {
        track.libraryArtistCreditsCheckedAt = fetchedSong.libraryArtistCreditsCheckedAt;
    }
}

bool isLibrarySong(const Track& track) {
    return track.id.kind == ResourceKind::song && track.id.origin == ResourceOrigin::library;
}

// A known song completed by what was fetched of its identifier: the trusted artwork where it
// keeps none of its own, and the credits of the fetched library song.
void completeFrom(Track& track, const URL* trustedArtwork, const Track* librarySong, const ArtworkTrust& artworkTrust) {
    const bool keepsArtwork = track.artworkURL && artworkTrust.isTrusted(*track.artworkURL);
    if (!keepsArtwork && trustedArtwork != nullptr) track.artworkURL = *trustedArtwork;
    if (librarySong != nullptr) takeCredits(track, *librarySong);
}

}  // namespace

async::Task<std::vector<Track>> LibrarySongImport::readSongs(SongProgress reportSongProgress, SongKeep keep) const {
    return readSongsOf(*this, std::move(reportSongProgress), std::move(keep));
}

async::Task<std::vector<Track>> LibrarySongImport::readSongsQuietly() const {
    return readSongsOf(*this, nullptr, nullptr);
}

void LibrarySongImport::completeKnown(const std::vector<Track>& fetched, const std::vector<Track*>& known,
                                      const ArtworkTrust& artworkTrust) {
    // The same steps as mergeTracks': the identity first, from the fetched song of the identifier.
    const TrackEnrichment identity(fetched, TrackIdentity::Enrichment::identityOnly);
    for (std::size_t i = 0; i < fetched.size() && i < known.size(); ++i) {
        Track* track = known[i];
        if (track == nullptr) continue;
        const Track& song = fetched[i];
        *track = identity.completed(std::move(*track));
        const bool trusted = song.artworkURL && artworkTrust.isTrusted(*song.artworkURL);
        completeFrom(*track, trusted ? &*song.artworkURL : nullptr, isLibrarySong(song) ? &song : nullptr, artworkTrust);
    }
}

URL LibrarySongImport::songsPageURL(std::string_view reference) const {
    const URL url = LibraryPageAddress::accepted(apiRoot, reference, songsPath);
    return LibraryPageAddress::replacingQueryItems(url, isAnyIncludeItem,
                                                   {{"include", "catalog"}, {"include[songs]", "artists"}});
}

std::vector<Track> LibrarySongImport::mergeTracks(std::vector<Track> known, const std::vector<Track>& fetched,
                                                  const ArtworkTrust& artworkTrust, FetchedSongs fetchedSongs) {
    IdentityKeyTable<char> seen;
    seen.reserve(known.size() + (fetchedSongs == FetchedSongs::added ? fetched.size() : 0));
    // The first song of each identifier, moved up in place.
    std::vector<Track> kept = std::move(known);
    std::size_t keptCount = 0;
    for (Track& track : kept) {
        if (!seen.tryEmplace(IdentityKey::of(track.id)).second) continue;
        if (&kept[keptCount] != &track) kept[keptCount] = std::move(track);
        ++keptCount;
    }
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(keptCount), kept.end());
    // Credits reach a known song solely from the fetched library song of its identifier, below.
    kept = TrackIdentity::enriched(std::move(kept), fetched, TrackIdentity::Enrichment::identityOnly);

    // For each fetched identifier: its first library song, and its first trusted artwork.
    struct Fetched {
        const Track* librarySong = nullptr;
        const URL* artwork = nullptr;
    };
    IdentityKeyTable<Fetched> fetchedByID;
    fetchedByID.reserve(fetched.size());
    for (const Track& track : fetched) {
        const bool librarySong = isLibrarySong(track);
        const bool trusted = track.artworkURL && artworkTrust.isTrusted(*track.artworkURL);
        if (!librarySong && !trusted) continue;
        Fetched& entry = *fetchedByID.tryEmplace(IdentityKey::of(track.id)).first;
        if (librarySong && entry.librarySong == nullptr) entry.librarySong = &track;
        if (trusted && entry.artwork == nullptr) entry.artwork = &*track.artworkURL;
    }

    // The known songs are completed where they lie, and the fetched songs of new identifiers follow them.
    for (Track& track : kept) {
        const Fetched* found = fetchedByID.find(IdentityKey::of(track.id));
        if (found != nullptr) completeFrom(track, found->artwork, found->librarySong, artworkTrust);
    }
    fetchedByID = {};
    if (fetchedSongs == FetchedSongs::added) {
        for (const Track& track : fetched) {
            if (seen.tryEmplace(IdentityKey::of(track.id)).second) kept.push_back(track);
        }
    }
    return kept;
}

}  // namespace lorvane
