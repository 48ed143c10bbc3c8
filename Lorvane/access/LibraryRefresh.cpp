// The library's refreshes between imports (account playlists, artist credits) and the stored
// playlist artwork it lends to pages.
#include <algorithm>
#include <memory>
#include <optional>

#include "Lorvane/access/Library.h"
#include "Lorvane/access/LibraryText.h"
#include "Lorvane/catalog/MusicCatalogService.h"
#include "Lorvane/catalog/NativeLibraryArtistCredits.h"
#include "Lorvane/storage/UserData.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/NextTurn.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/library/LibrarySongImport.h"

namespace lorvane {

namespace {

constexpr double artistCreditLifetime = 604800;
// A track never checked counts as checked at the platform's distant past.
constexpr Date distantPast(-63114076800.0);

bool isLibraryPlaylist(const MusicResource& resource) {
    return resource.id.kind == ResourceKind::playlist && resource.id.origin == ResourceOrigin::library;
}

bool isWebPlaylist(const MusicResource& resource) {
    return isLibraryPlaylist(resource) && resource.playlistSource.has_value();
}

// Whether an artist is not yet traced to its source or a song's credits are older than cutoff.
bool needsArtistRefresh(const UserSnapshot& snapshot, Date cutoff) {
    const bool unsourcedArtist = std::any_of(snapshot.libraryResources.begin(), snapshot.libraryResources.end(),
                                             [](const MusicResource& resource) {
                                                 return resource.id.kind == ResourceKind::artist && !resource.artistSource;
                                             });
    return unsourcedArtist || std::any_of(snapshot.library.begin(), snapshot.library.end(), [&](const Track& track) {
               return track.libraryArtistCreditsCheckedAt.value_or(distantPast) < cutoff;
           });
}

// The merged tracks whose id is among those of known, in the merged order: the fetched songs of
// new ids are never added, rather than added and then looked up in a set of every known id.
std::vector<Track> mergedKnown(const std::vector<Track>& known, const std::vector<Track>& fetched,
                               const ArtworkTrust& trust) {
    return LibrarySongImport::mergeTracks(known, fetched, trust, LibrarySongImport::FetchedSongs::completingOnly);
}

}  // namespace

async::Task<void> Library::refreshAccountPlaylists() { return accountPlaylistsRefresh(QPointer<Library>(this)); }

async::Task<void> Library::accountPlaylistsRefresh(QPointer<Library> self) {
    if (!self || !self->access_.isAuthorized() || !self->importsLibrary() || self->access_.isSampleMode()) co_return;
    const UUID generation = self->access_.authorizationGeneration();
    std::vector<MusicResource> resources;
    try {
        if (!self->accountPlaylists) throw CatalogError(CatalogError::Case::resourceUnavailable);
        const auto read = self->accountPlaylists;
        resources = co_await read();
        async::checkCancellation();
    } catch (...) {
        if (self) self->playlistArtworkLog_.notice("Account playlist metadata is unavailable.");
        co_return;
    }
    if (!self) co_return;
    if (self->access_.authorizationGeneration() != generation || !self->access_.isAuthorized() || !self->importsLibrary()) co_return;
    const std::optional<SaveResult> saved = co_await applyAccountPlaylists(self, resources);
    if (!self) co_return;
    if (saved) {
        const bool durable = co_await saved->durable();
        if (!self) co_return;
        if (durable) self->learnPlaylistArtwork(resources);
    }
    const auto images = std::count_if(resources.begin(), resources.end(),
                                      [](const MusicResource& resource) { return resource.artworkURL.has_value(); });
    self->playlistArtworkLog_.notice("Account playlists: %{public}ld resources, %{public}ld images.",
                                     static_cast<long>(resources.size()), static_cast<long>(images));
}

async::Task<std::optional<SaveResult>> Library::applyAccountPlaylists(QPointer<Library> self,
                                                                     std::vector<MusicResource> resources) {
    if (!self || !self->importsLibrary() || self->access_.isSampleMode()) co_return std::nullopt;
    if (!std::all_of(resources.begin(), resources.end(), isWebPlaylist)) co_return std::nullopt;
    const UUID generation = self->access_.authorizationGeneration();
    // The library's resources are copied to be changed: off the main loop, a library's worth.
    SnapshotChange replacing = [resources = std::move(resources)](const UserSnapshot& base) {
        UserSnapshot snapshot = base;
        std::erase_if(snapshot.libraryResources.edit(), isLibraryPlaylist);
        snapshot.libraryResources.insert(snapshot.libraryResources.end(), resources.begin(), resources.end());
        return std::optional(std::move(snapshot));
    };
    std::optional<UserSnapshot> replaced = co_await fromCurrentSnapshot(self, std::move(replacing));
    if (!self || !replaced || self->access_.authorizationGeneration() != generation || !self->importsLibrary()) {
        co_return std::nullopt;
    }
    co_return self->userData_.saveSnapshot(std::move(*replaced), true);
}

void Library::learnPlaylistArtwork(const std::vector<MusicResource>& resources) {
    if (!importsLibrary() || access_.isSampleMode()) return;
    const PlaylistArtworkIndex index(resources, [this](const URL& url) { return artworkTrust_.isTrusted(url); });
    if (!index.isEmpty()) emit didLearnPlaylistArtwork(index);
}

MusicResource Library::withStoredArtwork(const MusicResource& resource) const {
    if (!isLibraryPlaylist(resource) || resource.artworkURL) return resource;
    const auto& stored = userData_.snapshot().libraryResources;
    const auto match = std::find_if(stored.begin(), stored.end(), [&](const MusicResource& candidate) {
        return candidate.id == resource.id && candidate.playlistSource.has_value() == resource.playlistSource.has_value();
    });
    if (match == stored.end() || !match->artworkURL || !artworkTrust_.isTrusted(*match->artworkURL)) return resource;
    MusicResource lent = resource;
    lent.artworkURL = match->artworkURL;
    return lent;
}

async::Task<void> Library::refreshArtistRelationships() {
    return artistRelationshipsRefresh(QPointer<Library>(this));
}

async::Task<void> Library::artistRelationshipsRefresh(QPointer<Library> self) {
    if (!self) co_return;
    const Date cutoff = self->clock_.now().addingTimeInterval(-artistCreditLifetime);
    if (!self->refreshesArtists() || !needsArtistRefresh(self->userData_.snapshot(), cutoff)) co_return;
    // The refresh begins in a turn of its own, with the window's events handled before it.
    co_await async::nextTurn();
    if (!self || !self->refreshesArtists()) co_return;

    const UUID generation = self->access_.authorizationGeneration();
    // Shared with the snapshot, not copied: the refresh later asks whether the library is still
    // this very list, which costs nothing while it is.
    const SharedList<Track> tracks = self->userData_.snapshot().library;
    // The status text this refresh last showed, so that it clears only its own line.
    const auto shown = std::make_shared<std::optional<std::string>>();
    try {
        const bool everIdentified = std::any_of(tracks.begin(), tracks.end(), [](const Track& track) {
            return track.creditedArtists.has_value() || track.libraryArtistCreditsCheckedAt.has_value();
        });
        // The songs read to merge with the library, when it never had its artists identified.
        auto read = std::make_shared<std::optional<std::vector<Track>>>();
        if (!everIdentified && self->catalog_.webSongImport) {
            const LibrarySongImport reader = *self->catalog_.webSongImport;
            *read = co_await reader.readSongsQuietly();
            if (!self) co_return;
        }
        // The copy of the library the lookups fill in, its merge with the read songs and the
        // search for the songs to look up go through the whole library: off the main loop.
        const Date now = self->catalog_.clock().now();
        const ArtworkTrust readTrust = self->artworkTrust_;
        auto preparing = [tracks, read, readTrust, now] {
            return NativeLibraryArtistCredits::candidates(*read ? mergedKnown(tracks, **read, readTrust) : tracks.items(),
                                                          now);
        };
        NativeLibraryArtistCredits::Candidates candidates = co_await async::compute(self->work_, std::move(preparing));
        if (!self) co_return;
        const NativeLibraryArtistCredits::Report report = [self, generation, shown](std::int64_t completed,
                                                                                    std::int64_t total) {
            if (!self || self->access_.authorizationGeneration() != generation || self->isSyncing_) return;
            if (completed % 25 != 0 && completed != total) return;
            *shown = LibraryText::identifyingArtists(completed, total);
            self->status_.setStatusMessage(*shown);
        };
        const NativeLibraryArtistCredits::ShouldStop shouldStop = [self, generation] {
            return !self || self->isSyncing_ || self->access_.authorizationGeneration() != generation;
        };
        const NativeLibraryArtistCredits::ArtistNames noNames;
        std::vector<Track> identified = co_await NativeLibraryArtistCredits::identify(
            std::move(candidates), report, noNames, shouldStop, self->catalog_);
        async::checkCancellation();
        if (!self) co_return;
        const auto stillCurrent = [&] {
            return self && self->refreshesArtists() && self->access_.authorizationGeneration() == generation &&
                   self->userData_.snapshot().library == tracks;
        };
        if (stillCurrent()) {
            const auto credits = std::make_shared<const std::vector<Track>>(std::move(identified));
            const ArtworkTrust trust = self->artworkTrust_;
            const Log log = self->artistsLog_;
            // A change saved while the merge runs (a like) is kept: the credits are merged into it again.
            // Built in its own statement: GCC 12 destroys a temporary written inside a co_await twice.
            SnapshotChange crediting = [credits, trust, log](const UserSnapshot& base) {
                return creditedSnapshot(base, *credits, trust, log);
            };
            std::optional<UserSnapshot> credited = co_await fromCurrentSnapshot(self, std::move(crediting));
            if (credited && stillCurrent()) self->userData_.saveSnapshot(std::move(*credited), true);
        }
    } catch (...) {
        if (self) self->artistsLog_.notice("Library artist relationship refresh unavailable.");
    }
    if (self && self->status_.statusMessage() == *shown) self->status_.setStatusMessage(std::nullopt);
}

bool Library::refreshesArtists() const {
    return access_.isAuthorized() && importsLibrary() && !access_.isSampleMode() && !isSyncing_;
}

std::optional<UserSnapshot> Library::creditedSnapshot(const UserSnapshot& base, const std::vector<Track>& identified,
                                                      const ArtworkTrust& trust, const Log& log) {
    UserSnapshot snapshot = base;
    snapshot.library = mergedKnown(snapshot.library, identified, trust);
    std::erase_if(snapshot.libraryResources.edit(),
                  [](const MusicResource& resource) { return resource.id.kind == ResourceKind::artist; });
    const std::vector<MusicResource> artists = LibraryArtistIndex::artists(snapshot.library);
    snapshot.libraryResources.insert(snapshot.libraryResources.end(), artists.begin(), artists.end());
    log.notice(
        "Artist index: %{public}ld tracks, %{public}ld individual artists, %{public}ld tracks without artist identity.",
        static_cast<long>(snapshot.library.size()), static_cast<long>(artists.size()),
        static_cast<long>(LibraryArtistIndex::unidentifiedTracks(snapshot.library).size()));
    if (snapshot == base) return std::nullopt;
    return snapshot;
}

}  // namespace lorvane
