// The library playlists and playlist tracks reads, their address rules and the playlist mapping.
#include "LorvaneCore/library/LibraryPlaylistImport.h"

#include <unordered_set>

#include "LibraryEntryRules.h"
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/library/LibraryPlaylistTrackPage.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

namespace {

// Reads the library's playlists and the tracks of one playlist, page by page. Each address,
// whether built here or taken from a page's next link, passes through LibraryPageAddress and asks
// for the catalog relationship before the pacer runs the request. Both loops limit pages, bytes
// and items and stop at a repeated address, so a faulty chain of links cannot run forever.
// Crossing a limit throws and gives up what was read so far instead of returning part of it.
constexpr std::string_view playlistsPath = "/v1/me/library/playlists";

bool isIncludeItem(std::string_view name) {
    return name == "include";
}

const std::vector<URL::QueryItem>& includeCatalog() {
    static const std::vector<URL::QueryItem> items{{"include", "catalog"}};
    return items;
}

// Neither "/" nor "%" qualifies, so an identifier can't add a path segment or bring its own
// escape.
bool isPlaylistIdentifierCharacter(char32_t c) {
    return text::isAlphanumeric(c) || c == U'.' || c == U'-' || c == U'_';
}

// Appended piece by piece: GCC 12's optimizer misreads a chain of + on a short first string as a
// copy out of bounds, which fails an optimized build.
std::string playlistPath(std::string_view playlistID) {
    std::string path(playlistsPath);
    path += '/';
    path += playlistID;
    return path;
}

// Records url as requested; a repeat, or one more than the limit allows, ends the read.
void recordRequest(std::unordered_set<URL>& requested, const URL& url, std::size_t limit) {
    // The size is tested before inserting, so exactly limit requests pass: with a limit of 2 the
    // third throws, even for a new address.
    if (requested.size() >= limit || !requested.insert(url).second) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
}

async::Task<std::string> pacedPage(const LibraryPlaylistImport& import, const URL& url) {
    // The read holds its own copies of the gateway and the URL, because the pacer may run it again
    // after a refusal.
    LibraryPagePacer::PageRead read = [gateway = import.gateway, url]() { return gateway->page(url); };
    return import.pacer.pace(std::move(read));
}

// The import is taken by value so the coroutine keeps its own copy and does not depend on the
// object it was started from.
async::Task<std::vector<MusicResource>> readPlaylistsOf(LibraryPlaylistImport import) {
    std::string firstPage(playlistsPath);
    firstPage += "?limit=100";
    URL url = libraryPlaylistsURL(import.apiRoot, firstPage);
    std::vector<MusicResource> playlists;
    std::unordered_set<ResourceID> seen;
    std::unordered_set<URL> requested;
    std::size_t bytes = 0;
    for (;;) {
        async::checkCancellation();
        // Recorded after the include item has been set, so links that differ only in that item
        // count as the same request.
        recordRequest(requested, url, LibraryPlaylistImport::maximumPlaylistPages);
        const std::string data = co_await pacedPage(import, url);
        // Checked again after the wait, so a read cancelled meanwhile does not go on to decode its
        // page.
        async::checkCancellation();
        // bytes holds the pages before this one. Testing the sum before decoding keeps a page over
        // the limit from being parsed.
        if (bytes + data.size() > LibraryPlaylistImport::maximumReadBytes) throw CatalogError(CatalogError::Case::resourceUnavailable);
        const LibraryPlaylistPage page = LibraryPlaylistPage::decode(data);
        for (const auto& entry : page.data) {
            // An entry that does not qualify throws here and ends the whole read, not just that
            // entry.
            MusicResource resource = import.resource(entry);
            // A playlist may appear on two pages; the first one stays, and repeats do not count
            // towards the limit.
            if (seen.insert(resource.id).second) playlists.push_back(std::move(resource));
        }
        if (playlists.size() > LibraryPlaylistImport::maximumPlaylists) throw CatalogError(CatalogError::Case::resourceUnavailable);
        if (!page.next) co_return playlists;
        // The link comes from the response, so it must again lead to the playlists path under the
        // root; otherwise this throws badURL.
        url = libraryPlaylistsURL(import.apiRoot, *page.next);
        bytes += data.size();
    }
}

// The first page asks for the catalog relationship too: without it the first hundred songs of
// every playlist would come without their catalog identifiers and ISRCs.
URL firstTracksURL(const URL& apiRoot, const ResourceID& playlistID) {
    // Checks the identifier before the path is extended, as in
    // /v1/me/library/playlists/p.abc/tracks for p.abc.
    const URL playlist = libraryPlaylistURL(apiRoot, playlistID);
    const auto tracks = playlist.replacingPath(playlist.path() + "/tracks");
    if (!tracks) throw URLError(URLError::Case::badURL);
    return tracks->replacingQueryItems({{"limit", "100"}, {"include", "catalog"}});
}

// Follows the same steps as readPlaylistsOf with two differences: repeated tracks are kept, since
// a playlist may hold a song twice, and an entry that yields no track is skipped without ending
// the read.
async::Task<std::vector<Track>> readTracksOf(LibraryPlaylistImport import, ResourceID playlistID) {
    URL url = firstTracksURL(import.apiRoot, playlistID);
    std::vector<Track> tracks;
    std::unordered_set<URL> requested;
    std::size_t bytes = 0;
    for (;;) {
        async::checkCancellation();
        recordRequest(requested, url, LibraryPlaylistImport::maximumTrackPages);
        const std::string data = co_await pacedPage(import, url);
        async::checkCancellation();
        if (bytes + data.size() > LibraryPlaylistImport::maximumReadBytes) throw CatalogError(CatalogError::Case::resourceUnavailable);
        const LibraryPlaylistTrackPage page = LibraryPlaylistTrackPage::decode(data);
        for (const auto& entry : page.data) {
            if (auto track = entry.track(import.artworkTrust)) tracks.push_back(std::move(*track));
        }
        // Tested after a whole page, so exactly the maximum is still accepted; skipped entries do
        // not count.
        if (tracks.size() > LibraryPlaylistImport::maximumTracks) throw CatalogError(CatalogError::Case::resourceUnavailable);
        if (!page.next) co_return tracks;
        url = import.nextTracksURL(*page.next, playlistID);
        bytes += data.size();
    }
}

}  // namespace

// With a playlistID the reference must lead to that playlist, without one to the list. Any include
// items it carries are replaced by a single include=catalog.
URL libraryPlaylistsURL(const URL& apiRoot, std::string_view reference, const std::optional<std::string>& playlistID) {
    const std::string path = playlistID ? playlistPath(*playlistID) : std::string(playlistsPath);
    const URL url = LibraryPageAddress::accepted(apiRoot, reference, path);
    return LibraryPageAddress::replacingQueryItems(url, isIncludeItem, includeCatalog());
}

URL libraryPlaylistURL(const URL& apiRoot, const ResourceID& playlistID) {
    const std::string& raw = playlistID.rawValue;
    // Only library playlists have an address here; a catalog playlist throws badURL, as does an
    // empty or overlong identifier.
    const bool qualifies = playlistID.kind == ResourceKind::playlist && playlistID.origin == ResourceOrigin::library &&
                           libraryentry::hasLength(raw, libraryentry::maximumIDLength);
    if (!qualifies) throw URLError(URLError::Case::badURL);
    for (const char32_t c : text::codePoints(raw)) {
        if (!isPlaylistIdentifierCharacter(c)) throw URLError(URLError::Case::badURL);
    }
    // The reference carries the escaped identifier while raw stays plain for the comparison, since
    // accepted decodes the path first. Passing the escaped form for both would reject identifiers
    // with non-ASCII letters.
    const std::string reference = playlistPath(LibraryPageAddress::percentEncodedSegment(raw));
    return libraryPlaylistsURL(apiRoot, reference, raw);
}

async::Task<std::vector<MusicResource>> LibraryPlaylistImport::readPlaylists() const {
    return readPlaylistsOf(*this);
}

async::Task<std::vector<Track>> LibraryPlaylistImport::readTracks(ResourceID playlistID) const {
    return readTracksOf(*this, std::move(playlistID));
}

URL LibraryPlaylistImport::nextTracksURL(std::string_view next, const ResourceID& playlistID) const {
    // Validates the identifier the same way as the first page did.
    libraryPlaylistURL(apiRoot, playlistID);
    // The link must stay on the tracks of this very playlist; one that leads to another playlist
    // throws badURL.
    const URL url = LibraryPageAddress::accepted(apiRoot, next, playlistPath(playlistID.rawValue) + "/tracks");
    return LibraryPageAddress::replacingQueryItems(url, isIncludeItem, includeCatalog());
}

// Maps a page entry to a resource that keeps the library identifier and name. The catalog
// counterpart serves only as a second source of artwork.
MusicResource LibraryPlaylistImport::resource(const LibraryPlaylistPage::Entry& entry) const {
    if (entry.type != "library-playlists" || !libraryentry::hasLength(entry.id, libraryentry::maximumIDLength)) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // Points into entry, as do the views in candidates, so neither may outlive this call.
    const LibraryPlaylistPage::Entry::Relationships::Catalog::Entry* catalogPlaylist = nullptr;
    if (entry.relationships && entry.relationships->catalog) {
        for (const auto& candidate : entry.relationships->catalog->data) {
            // The first qualifying counterpart is final: if it has no artwork, later ones are not
            // tried.
            if (candidate.type == "playlists" && libraryentry::hasLength(candidate.id, libraryentry::maximumIDLength)) {
                catalogPlaylist = &candidate;
                break;
            }
        }
    }
    std::vector<std::string_view> candidates;
    // The playlist's own artwork goes first so that it wins over the catalog's when both are
    // accepted.
    if (entry.attributes.artwork) candidates.push_back(entry.attributes.artwork->url);
    if (catalogPlaylist != nullptr && catalogPlaylist->attributes && catalogPlaylist->attributes->artwork) {
        candidates.push_back(catalogPlaylist->attributes->artwork->url);
    }
    std::optional<URL> artwork;
    for (const auto candidate : candidates) {
        // A template that gives no URL or is not trusted lets the next one try. When none is left
        // the playlist simply has no artwork.
        artwork = libraryentry::trustedArtworkURL(candidate, libraryentry::resourceArtworkSize, artworkTrust);
        if (artwork) break;
    }
    return MusicResource{.id = ResourceID{entry.id, ResourceKind::playlist, ResourceOrigin::library},
                         .title = entry.attributes.name,
                         .artworkURL = std::move(artwork),
                         .playlistSource = LibraryPlaylistSource::appleMusicAPI};
}

}  // namespace lorvane
