// Resource details of the catalog service: the detail read of albums, artists and playlists, the
// credited artists of an album, and the shelves of an artist's page with their paging cursors.
#include "Lorvane/catalog/MusicCatalogService.h"

#include <unordered_set>

#include "Lorvane/catalog/AllPages.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/model/LibraryReconciler.h"

namespace lorvane {

namespace {
using platform::MusicRelationship;

// Shared by the detail read and the paged shelf read.
constexpr double detailLifetime = 300;
constexpr std::size_t artistTopSongs = 25;
constexpr std::size_t artistAlbums = 25;
constexpr std::size_t relatedArtistLimit = 12;
// Serves as the size of a shelf's first section, the size of a later page and the batch size asked
// of the platform.
constexpr std::size_t shelfPage = 25;
constexpr int detailArtistBatchLimit = 100;

CatalogError detailUnavailable() { return CatalogError(CatalogError::Case::resourceUnavailable); }

// Decides whether a shelf holds playlists or albums. Both the first sections and the later pages
// choose their item type by it, so a new playlist kind must be added here as well as in
// relationshipOf and playlistShelf.
bool isPlaylistShelf(ArtistCatalogSectionKind kind) {
    return kind == ArtistCatalogSectionKind::playlists || kind == ArtistCatalogSectionKind::featuredPlaylists;
}

// Names the one relationship to request when a shelf is loaded again by itself. It must agree with
// albumShelf and playlistShelf: if they differ, the shelf requested is not the one read, and the
// page comes back empty.
MusicRelationship relationshipOf(ArtistCatalogSectionKind kind) {
    switch (kind) {
    case ArtistCatalogSectionKind::albums: return MusicRelationship::fullAlbums;
    case ArtistCatalogSectionKind::singles: return MusicRelationship::singles;
    case ArtistCatalogSectionKind::compilations: return MusicRelationship::compilationAlbums;
    case ArtistCatalogSectionKind::liveAlbums: return MusicRelationship::liveAlbums;
    case ArtistCatalogSectionKind::appearsOn: return MusicRelationship::appearsOnAlbums;
    case ArtistCatalogSectionKind::playlists: return MusicRelationship::playlists;
    case ArtistCatalogSectionKind::featuredPlaylists: return MusicRelationship::featuredPlaylists;
    }
    return MusicRelationship::fullAlbums;
}

// Returns a reference into the artist, so the artist must outlive its use. The default covers the
// albums kind, and would also give full albums for a playlist kind, which callers keep out with
// isPlaylistShelf.
const std::optional<platform::MusicItemCollection<platform::Album>>& albumShelf(const platform::Artist& artist,
                                                                               ArtistCatalogSectionKind kind) {
    switch (kind) {
    case ArtistCatalogSectionKind::singles: return artist.singles;
    case ArtistCatalogSectionKind::compilations: return artist.compilationAlbums;
    case ArtistCatalogSectionKind::liveAlbums: return artist.liveAlbums;
    case ArtistCatalogSectionKind::appearsOn: return artist.appearsOnAlbums;
    default: return artist.fullAlbums;
    }
}

const std::optional<platform::MusicItemCollection<platform::Playlist>>& playlistShelf(const platform::Artist& artist,
                                                                                     ArtistCatalogSectionKind kind) {
    return kind == ArtistCatalogSectionKind::featuredPlaylists ? artist.featuredPlaylists : artist.playlists;
}

}  // namespace

// ---- The detail read

std::string MusicCatalogService::detailKey(const ResourceID& id) {
    std::string key = "detail:";
    key += rawValue(id.origin);
    key += ':';
    key += rawValue(id.kind);
    key += ':';
    key += id.rawValue;
    // Albums and artists carry an extra suffix, so an answer stored under a key with a different
    // suffix is not found. Change the suffix when what these details hold changes, or older
    // answers will be served in the new shape's place.
    if (id.kind == ResourceKind::album) key += ":album-credits-v3";
    if (id.kind == ResourceKind::artist) key += ":artist-sections-v1";
    return key;
}

async::Task<CatalogDetail> MusicCatalogService::detail(MusicResource resource) {
    if (resource.playlistSource == LibraryPlaylistSource::appleMusicAPI) {
        // Playlists read through the web API are not MusicKit playlists: their songs come from the web.
        co_return co_await libraryPlaylistDetail(std::move(resource));
    }
    std::string key = detailKey(resource.id);
    Load load = interactive([this, resource] { return loadDetail(resource); });
    Lifetime lifetime = lasting(detailLifetime);
    CatalogResults answer = co_await publicRead(std::move(key), std::move(lifetime), std::move(load));
    // An answer without a detail becomes an error here, so callers never have to handle an empty
    // one.
    if (!answer.detail) throw detailUnavailable();
    co_return std::move(*answer.detail);
}

async::Task<CatalogResults> MusicCatalogService::loadDetail(MusicResource resource) {
    // Taken before the first request. catalogArtistDetail compares it after its own wait to notice
    // an invalidation in between.
    const UUID snapshot = generation_;
    const ResourceID id = resource.id;
    CatalogResults results;
    if (id.origin == ResourceOrigin::library) {
        if (id.kind == ResourceKind::album) {
            results.detail = co_await libraryAlbumDetail(std::move(resource));
        } else {
            // Any library item that is not an album is treated as a list of tracks, and its count
            // is the number of tracks read. Albums take their count from the album itself instead.
            CatalogDetail detail;
            detail.tracks = co_await libraryTracks(id);
            detail.trackCount = static_cast<std::int64_t>(detail.tracks.size());
            detail.resource = std::move(resource);
            results.detail = std::move(detail);
        }
        co_return results;
    }
    switch (id.kind) {
    case ResourceKind::album: results.detail = co_await catalogAlbumDetail(id.rawValue); break;
    case ResourceKind::artist: results.detail = co_await catalogArtistDetail(id.rawValue, snapshot); break;
    case ResourceKind::playlist: results.detail = co_await catalogPlaylistDetail(id.rawValue); break;
    // Catalog songs and stations have no detail page, so asking for one fails like a missing item.
    case ResourceKind::song:
    case ResourceKind::station: throw detailUnavailable();
    }
    co_return results;
}

// One request brings the artist with all the shelves, and the result is built in two forms: the
// sections with their cursors for paging, and the flat, capped lists of tracks, albums and related
// artists. Relationships left out of this list would show up as empty shelves.
async::Task<CatalogDetail> MusicCatalogService::catalogArtistDetail(std::string identifier, UUID snapshot) {
    platform::MusicRelationships properties{
        MusicRelationship::topSongs,     MusicRelationship::fullAlbums,     MusicRelationship::singles,
        MusicRelationship::compilationAlbums, MusicRelationship::liveAlbums, MusicRelationship::appearsOnAlbums,
        MusicRelationship::playlists,    MusicRelationship::featuredPlaylists, MusicRelationship::similarArtists,
        MusicRelationship::station};
    std::vector<std::string> ids{std::move(identifier)};
    const auto artists = co_await music_.catalogArtists(std::move(ids), std::move(properties));
    if (artists.empty()) throw detailUnavailable();
    const platform::Artist& artist = artists.items().front();
    // An invalidation during the request must leave the cursor table as it was.
    ensureCurrent(snapshot);
    // The whole table is dropped when full, before this artist's cursors go in. Losing a cursor
    // costs a reload, not an error: loadArtistSectionPage then starts again from the head of the
    // shelf.
    if (artistSectionCursors_.size() >= artistCursorLimit) artistSectionCursors_.clear();

    CatalogDetail detail;
    detail.artistSections = initialArtistSections(artist);
    detail.resource = artistResource(artist, ResourceOrigin::catalog);
    if (artist.topSongs) {
        for (const auto& song : *artist.topSongs) {
            // Tested before the push, so the list stops at exactly 25 even when the collection
            // holds more.
            if (detail.tracks.size() == artistTopSongs) break;
            detail.tracks.push_back(track(song, ResourceOrigin::catalog));
        }
    }
    if (artist.fullAlbums) {
        for (const auto& album : *artist.fullAlbums) {
            if (detail.albums.size() == artistAlbums) break;
            detail.albums.push_back(albumResource(album, ResourceOrigin::catalog));
        }
    }
    if (artist.similarArtists) {
        for (const auto& similar : *artist.similarArtists) {
            if (detail.relatedArtists.size() == relatedArtistLimit) break;
            detail.relatedArtists.push_back(artistResource(similar, ResourceOrigin::catalog));
        }
    }
    // The station is nested two levels deep, and both must hold a value before the double
    // dereference.
    if (artist.station && *artist.station) detail.station = stationResource(**artist.station);
    detail.genres = artist.genreNames;
    co_return detail;
}

async::Task<CatalogDetail> MusicCatalogService::catalogPlaylistDetail(std::string identifier) {
    std::vector<std::string> ids{std::move(identifier)};
    platform::MusicRelationships properties{MusicRelationship::tracks};
    const auto playlists = co_await music_.catalogPlaylists(std::move(ids), std::move(properties));
    if (playlists.empty()) throw detailUnavailable();
    // Refers into the local collection, which stays alive in the coroutine frame while
    // collectTracks is awaited.
    const platform::Playlist& playlist = playlists.items().front();
    CatalogDetail detail;
    detail.resource = playlistResource(playlist, ResourceOrigin::catalog);
    detail.tracks = co_await collectTracks(playlist.tracks, ResourceOrigin::catalog);
    detail.trackCount = static_cast<std::int64_t>(detail.tracks.size());
    co_return detail;
}

// ---- Albums and their credits

async::Task<CatalogDetail> MusicCatalogService::catalogAlbumDetail(std::string identifier) {
    std::vector<std::string> ids{std::move(identifier)};
    platform::MusicRelationships properties{MusicRelationship::tracks, MusicRelationship::artists};
    const auto albums = co_await music_.catalogAlbums(std::move(ids), std::move(properties));
    if (albums.empty()) throw detailUnavailable();
    platform::Album album = albums.items().front();
    // Built in its own statement because the next one moves the album away; inside the same call
    // the order of the two arguments would not be fixed.
    MusicResource resource = albumResource(album, ResourceOrigin::catalog);
    co_return co_await albumDetail(std::move(album), std::move(resource), ResourceOrigin::catalog);
}

// Finds the album by id, reloads it with tracks and artists from the library, and keeps the
// resource the caller passed in. If no artists come out of that, the catalog is asked for the
// credits.
async::Task<CatalogDetail> MusicCatalogService::libraryAlbumDetail(MusicResource resource) {
    const auto albums = co_await music_.libraryAlbums(resource.id.rawValue, std::nullopt);
    if (albums.empty()) throw detailUnavailable();
    // Kept apart from the reloaded album, which is moved into albumDetail, because the catalog
    // fallback below still needs an album to start from.
    const platform::Album found = albums.items().front();
    platform::MusicRelationships properties{MusicRelationship::tracks, MusicRelationship::artists};
    platform::Album reloaded = co_await music_.with(found, std::move(properties), platform::MusicPropertySource::library);
    CatalogDetail detail = co_await albumDetail(std::move(reloaded), std::move(resource), ResourceOrigin::library);
    if (detail.creditedArtists && !detail.creditedArtists->empty()) co_return detail;

    // The library names no artists for this album: the catalog's credits are better than none,
    // but failing to get them must not cost the page its detail.
    try {
        // No credits from the catalog leaves the detail as the library gave it.
        if (auto credits = co_await catalogAlbumArtists(found)) detail.creditedArtists = std::move(credits);
    } catch (const async::CancellationError&) {
        throw async::CancellationError();
    } catch (...) {
        // A failure that arrives after the task was cancelled must end as a cancellation, not as a
        // detail without credits. Any other failure is dropped here.
        async::checkCancellation();
    }
    co_return detail;
}

// The common end of catalog and library albums. Tracks and artists are awaited one after the
// other; the resource is set by the caller, since a library album keeps the one it was opened
// with.
async::Task<CatalogDetail> MusicCatalogService::albumDetail(platform::Album album, MusicResource resource,
                                                            ResourceOrigin origin) {
    CatalogDetail detail;
    detail.tracks = co_await collectTracks(album.tracks, origin);
    // The album's own count, which need not equal the number of tracks gathered above.
    detail.trackCount = album.trackCount;
    detail.releaseDate = album.releaseDate;
    detail.genres = album.genreNames;
    detail.creditedArtists = co_await albumArtists(album, origin);
    detail.resource = std::move(resource);
    co_return detail;
}

// No value means the album came without its artists relationship, while an empty list means it was
// there and named nobody. libraryAlbumDetail treats both as a reason to ask the catalog.
async::Task<std::optional<std::vector<MusicResource>>> MusicCatalogService::albumArtists(platform::Album album,
                                                                                         ResourceOrigin origin) {
    if (!album.artists) co_return std::nullopt;
    const auto gathered = co_await allPages(std::move(album.artists), detailArtistBatchLimit);
    co_return artistResources(gathered, origin);
}

// Passing a library album with the catalog as property source is what gets catalog artists for it,
// so the resources are marked with the catalog origin too.
async::Task<std::optional<std::vector<MusicResource>>> MusicCatalogService::catalogAlbumArtists(platform::Album album) {
    platform::MusicRelationships properties{MusicRelationship::artists};
    platform::Album loaded =
        co_await music_.with(std::move(album), std::move(properties), platform::MusicPropertySource::catalog);
    co_return co_await albumArtists(std::move(loaded), ResourceOrigin::catalog);
}

std::vector<MusicResource> MusicCatalogService::artistResources(const std::vector<platform::Artist>& artists,
                                                                ResourceOrigin origin) const {
    std::vector<MusicResource> result;
    std::unordered_set<ResourceID> seen;
    for (const auto& artist : artists) {
        MusicResource resource = artistResource(artist, origin);
        // The first mention of an artist wins and the order of the credits is kept: A, B, A gives
        // A, B. The set stores its own copy of the id, so the resource can still be moved
        // afterwards.
        if (seen.insert(resource.id).second) result.push_back(std::move(resource));
    }
    return result;
}

// ---- Artist shelves

std::string MusicCatalogService::artistSectionCursorKey(std::string_view artistID, ArtistCatalogSectionKind kind) {
    std::string key(artistID);
    key += ':';
    key += rawValue(kind);
    return key;
}

// This overload and the next give the shelf templates one name for converting either item type.
MusicResource MusicCatalogService::sectionResource(const platform::Album& album) const {
    return albumResource(album, ResourceOrigin::catalog);
}

MusicResource MusicCatalogService::sectionResource(const platform::Playlist& playlist) const {
    return playlistResource(playlist, ResourceOrigin::catalog);
}

std::vector<ArtistCatalogSection> MusicCatalogService::initialArtistSections(const platform::Artist& artist) {
    std::vector<ArtistCatalogSection> sections;
    // Every kind gets a section, in the order of allCases; a shelf the artist lacks gives one with
    // no resources and no cursor.
    for (const auto kind : allCases<ArtistCatalogSectionKind>()) sections.push_back(initialArtistSection(kind, artist));
    return sections;
}

ArtistCatalogSection MusicCatalogService::initialArtistSection(ArtistCatalogSectionKind kind,
                                                               const platform::Artist& artist) {
    ArtistCatalogSection section{.kind = kind, .resources = {}, .hasMore = false, .loadedCount = 0};
    // Generic because album and playlist shelves are different collection types. It fills the
    // section and leaves a cursor behind for the next page.
    auto build = [&](const auto& shelf) {
        if (!shelf) return;
        const std::size_t n = std::min(shelfPage, shelf->size());
        std::vector<MusicResource> converted;
        for (std::size_t i = 0; i < n; ++i) converted.push_back(sectionResource((*shelf)[i]));
        using Item = typename std::decay_t<decltype(shelf->items())>::value_type;
        // The cursor keeps its own copy of the collection, since the artist is gone once the
        // detail is built. Its first number is the position in the whole shelf, its last the
        // position in the current batch; both are n here because this is the first batch.
        artistSectionCursors_.insert_or_assign(
            artistSectionCursorKey(artist.id, kind),
            ArtistCatalogCursor(SectionCursor<Item>{static_cast<std::int64_t>(n), *shelf, n}));
        section.hasMore = shelf->size() > n || shelf->hasNextBatch();
        section.resources = LibraryReconciler::unique(converted);
        // Counts items before duplicates are removed, to match the cursor's position. With 25
        // items of which 2 are repeats, 23 resources are shown, yet the next page starts at 25;
        // using 23 would miss the cursor and repeat two items.
        section.loadedCount = static_cast<std::int64_t>(n);
    };
    if (isPlaylistShelf(kind)) {
        build(playlistShelf(artist, kind));
    } else {
        build(albumShelf(artist, kind));
    }
    return section;
}

async::Task<CatalogResults> MusicCatalogService::artistSection(MusicResource artist, ArtistCatalogSectionKind kind,
                                                               std::int64_t offset) {
    // Shelves are paged for catalog artists alone. Anything else, or a negative offset, gets an
    // empty answer without touching the cache or the network.
    if (artist.id.kind != ResourceKind::artist || artist.id.origin != ResourceOrigin::catalog || offset < 0) {
        co_return CatalogResults::empty();
    }
    // The offset is part of the key, so each page of a shelf is cached as an answer of its own.
    std::string key = "artist-sections-v1:" + artist.id.rawValue + ":" + std::string(rawValue(kind)) + ":" +
                      std::to_string(offset);
    Load load = interactive(
        [this, id = artist.id.rawValue, kind, offset] { return loadArtistSectionPage(id, kind, offset); });
    Lifetime lifetime = lasting(detailLifetime);
    co_return co_await publicRead(std::move(key), std::move(lifetime), std::move(load));
}

// Continues from the stored cursor when it stands exactly at the offset asked for, and otherwise
// loads the shelf again and walks to it. The cursor that results is stored for the page after.
async::Task<CatalogResults> MusicCatalogService::loadArtistSectionPage(std::string artistID,
                                                                       ArtistCatalogSectionKind kind,
                                                                       std::int64_t offset) {
    const UUID snapshot = generation_;
    const std::string cursorKey = artistSectionCursorKey(artistID, kind);
    // One body for both item types: Item selects the cursor alternative and shelfOf the matching
    // member of the artist. The lambda captures by reference, which holds because the enclosing
    // coroutine awaits it to the end.
    auto run = [&]<class Item>(const std::optional<platform::MusicItemCollection<Item>>& (*shelfOf)(
                                   const platform::Artist&, ArtistCatalogSectionKind)) -> async::Task<CatalogResults> {
        std::optional<SectionCursor<Item>> cursor;
        if (const auto stored = artistSectionCursors_.find(cursorKey); stored != artistSectionCursors_.end()) {
            // Both the item type and the position must match. After pages at 0 and 25 the cursor
            // stands at 50, so asking for 25 again cannot use it and reloads the shelf.
            if (const auto* held = std::get_if<SectionCursor<Item>>(&stored->second); held && held->offset == offset) {
                // A copy, so a page that fails or is cancelled halfway leaves the stored cursor
                // where it was and can be asked for again.
                cursor = *held;
            }
        }
        if (!cursor) {
            std::vector<std::string> ids{artistID};
            platform::MusicRelationships properties{relationshipOf(kind)};
            const auto artists = co_await music_.catalogArtists(std::move(ids), std::move(properties));
            if (artists.empty()) throw detailUnavailable();
            // An artist without this shelf is no error: the cursor stays empty and so does the
            // page.
            if (const auto& shelf = shelfOf(artists.items().front(), kind)) {
                cursor = SectionCursor<Item>{0, *shelf, 0};
            }
        }
        SectionPage page = co_await nextSectionPage(cursor, offset);
        // Must stand between the wait and the store, or a page begun before an invalidation would
        // put its cursor into the table afterwards.
        ensureCurrent(snapshot);
        if (cursor) artistSectionCursors_.insert_or_assign(cursorKey, ArtistCatalogCursor(std::move(*cursor)));
        CatalogResults results;
        results.resources = std::move(page.resources);
        results.hasMore = page.hasMore;
        co_return results;
    };
    if (isPlaylistShelf(kind)) co_return co_await run.template operator()<platform::Playlist>(&playlistShelf);
    co_return co_await run.template operator()<platform::Album>(&albumShelf);
}

// Walks the shelf item by item, fetching batches as they run out, and advances the cursor in
// place. Items before the offset are counted but not converted: a fresh cursor asked for offset 25
// skips items 0 to 24, collects 25 to 49 and ends at 50.
template <class Item>
async::Task<MusicCatalogService::SectionPage> MusicCatalogService::nextSectionPage(
    std::optional<SectionCursor<Item>>& cursor, std::int64_t offset) {
    SectionPage page;
    if (!cursor) co_return page;
    while (page.resources.size() < shelfPage) {
        // Checked on each step, so a long walk to a far offset stops soon after a cancellation.
        async::checkCancellation();
        if (cursor->index >= cursor->page.size()) {
            if (!cursor->page.hasNextBatch()) co_return page;
            auto next = co_await cursor->page.nextBatch(static_cast<int>(shelfPage));
            // A missing or empty batch ends the shelf even though more was announced; going on
            // would loop without progress. What was collected so far is still returned.
            if (!next || next->empty()) co_return page;
            cursor->page = std::move(*next);
            // The index restarts with the new batch, while the offset goes on counting through the
            // whole shelf.
            cursor->index = 0;
        }
        if (cursor->offset >= offset) page.resources.push_back(sectionResource(cursor->page[cursor->index]));
        ++cursor->index;
        ++cursor->offset;
    }
    // Reached when the page is full: more remains if the batch has items left or another batch
    // follows.
    page.hasMore = cursor->index < cursor->page.size() || cursor->page.hasNextBatch();
    co_return page;
}

}  // namespace lorvane
