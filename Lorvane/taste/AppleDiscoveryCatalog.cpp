// The discovery gateway's reads and the checks on every address it is handed.
#include "Lorvane/taste/AppleDiscoveryCatalog.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include <QCryptographicHash>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/JsonURL.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "Lorvane/access/LibraryPageFetch.h"
#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "Platform/music/MusicAuthorizationStatus.h"

namespace lorvane {

namespace {

// The only query names favoritesURL accepts on an address it is given; any other name refuses the
// whole address. `offset` and `l` are not among the forced items below, so they pass through with
// the values they came with.
constexpr std::array<std::string_view, 5> allowedQueryNames{"include", "limit", "offset", "l", "extend"};
// Put in place of whatever the address carried under these names, so every page asks for the
// catalog relationship and the `inFavorites` attribute that favoriteArtist reads. They must match
// the query favoritesURL writes out for the first page.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> forcedQueryItems{
    std::pair{std::string_view("include"), std::string_view("catalog")},
    std::pair{std::string_view("extend"), std::string_view("inFavorites")},
    std::pair{std::string_view("limit"), std::string_view("100")},
};
// Caps on one artist's bundle: with the single latest release, at most 1 + 8 + 4 = 13 releases and
// 2 + 2 = 4 playlists, so 17 items before duplicates are dropped, and 2 related artists.
constexpr std::size_t albumsTaken = 8;
constexpr std::size_t singlesTaken = 4;
constexpr std::size_t playlistsTaken = 2;
constexpr std::size_t relatedTaken = 2;

bool isCatalogArtistID(const std::string& id) {
    return DiscoveryChoice::isValidArtistID(ResourceID{id, ResourceKind::artist, ResourceOrigin::catalog});
}

// A parent that is no object, an absent key and an explicit null all give nullptr, so callers test
// once and treat the three alike.
const json::Json* member(const json::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const json::Json* value = json::find(object, key);
    return value == nullptr || value->is_null() ? nullptr : value;
}

// The favourite artist a library entry names, if it is one.
std::optional<MusicResource> favoriteArtist(const json::Json& entry) {
    // Expects an entry that requireItems has passed: the loop below dereferences the catalog's
    // "data" without looking for null.
    if (json::required<std::string>(entry, "type") != "library-artists") return std::nullopt;
    const json::Json* attributes = member(entry, "attributes");
    // An absent flag compares unequal to true just as false does, so only an explicit true goes
    // on.
    if (attributes == nullptr || json::optional<bool>(*attributes, "inFavorites") != true) return std::nullopt;
    const json::Json* relationships = member(entry, "relationships");
    const json::Json* catalog = relationships == nullptr ? nullptr : member(*relationships, "catalog");
    if (catalog == nullptr) return std::nullopt;
    for (const auto& item : *json::find(*catalog, "data")) {
        // Items of other types are passed over, but the first one of type "artists" decides:
        // without a name or a valid identifier the entry gives nothing, and later items are not
        // tried.
        if (json::required<std::string>(item, "type") != "artists") continue;
        const std::string id = json::required<std::string>(item, "id");
        std::optional<std::string> name;
        // The catalog's own name comes first; the library entry's name stands in when the catalog
        // item has none.
        if (const json::Json* own = member(item, "attributes")) name = json::optional<std::string>(*own, "name");
        if (!name) name = json::optional<std::string>(*attributes, "name");
        if (!name || !isCatalogArtistID(id)) return std::nullopt;
        return MusicResource{ResourceID{id, ResourceKind::artist, ResourceOrigin::catalog}, *name, "", {}, {}, {}, {}};
    }
    return std::nullopt;
}

[[noreturn]] void missing(std::string_view key) {
    throw json::DecodingError(json::DecodingError::Case::keyNotFound,
                              "No value associated with key \"" + std::string(key) + "\".", {std::string(key)});
}

// Runs over the whole page before anything is counted or built, so one malformed entry fails the
// page instead of quietly shortening it. The values read here are dropped: the calls are made for
// what they throw.
void requireItems(const json::Json& page) {
    // The page's records: every entry needs "id" and "type", a catalog object needs "data".
    const json::Json* data = json::find(page, "data");
    if (data == nullptr) missing("data");
    if (!data->is_array()) json::throwTypeMismatch("Array", *data);
    for (const auto& entry : *data) {
        json::required<std::string>(entry, "id");
        json::required<std::string>(entry, "type");
        if (const json::Json* attributes = member(entry, "attributes")) {
            json::optional<std::string>(*attributes, "name");
            json::optional<bool>(*attributes, "inFavorites");
        }
        const json::Json* relationships = member(entry, "relationships");
        const json::Json* catalog = relationships == nullptr ? nullptr : member(*relationships, "catalog");
        // An entry without a catalog object is well formed; favoriteArtist leaves it out later.
        if (catalog == nullptr) continue;
        const json::Json* catalogData = json::find(*catalog, "data");
        if (catalogData == nullptr) missing("data");
        if (!catalogData->is_array()) json::throwTypeMismatch("Array", *catalogData);
        for (const auto& item : *catalogData) {
            json::required<std::string>(item, "id");
            json::required<std::string>(item, "type");
        }
    }
    json::optional<std::string>(page, "next");
}

// Built outside the coroutine: braced lists inside one trip the compiler.
platform::MusicRelationships bundleRelationships() {
    using platform::MusicRelationship;
    return {MusicRelationship::latestRelease, MusicRelationship::albums,           MusicRelationship::singles,
            MusicRelationship::playlists,     MusicRelationship::featuredPlaylists, MusicRelationship::similarArtists};
}

// The first `count` items of a relationship; an absent one counts as empty.
template <class T>
std::vector<const T*> firstOf(const std::optional<platform::MusicItemCollection<T>>& collection, std::size_t count) {
    // The pointers refer to the collection's own items and keep nothing alive, so the collection
    // must outlive the returned list.
    std::vector<const T*> items;
    if (!collection) return items;
    for (const T& item : collection->items()) {
        if (items.size() >= count) break;
        items.push_back(&item);
    }
    return items;
}

}  // namespace

AppleDiscoveryCatalog::AppleDiscoveryCatalog(MusicCatalogService& catalog, platform::MusicDataClient& client,
                                             platform::MusicAccount& account, std::function<std::string()> language,
                                             const WallClock& clock)
    : catalog_(catalog), client_(client), account_(account), language_(std::move(language)), clock_(clock) {}

// The SHA-256 of the token as 64 hex digits: the same token gives the same digest, so the context
// can tell accounts apart without carrying the token.
std::string AppleDiscoveryCatalog::accountDigest(const std::string& userToken) {
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(userToken), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

async::Task<DiscoveryContext> AppleDiscoveryCatalog::context() {
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw DiscoveryCatalogError::unavailable();
    }
    const std::string developer = co_await account_.developerToken();
    const std::string user = co_await account_.userToken(developer);
    std::string account = accountDigest(user);
    std::string storefront = co_await account_.currentCountryCode();
    async::checkCancellation();
    // Asked again because the authorization may have been withdrawn while the three awaits above
    // were suspended; without this a context could be returned for an account no longer
    // authorized.
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw DiscoveryCatalogError::unavailable();
    }
    co_return DiscoveryContext{std::move(account), std::move(storefront), language_()};
}

// Without an address this gives the first page. A given one may be relative; once resolved it must
// keep the API root's scheme, host and port, have the favourites path, and carry no user, password
// or fragment. Passing an already checked address through again gives the same query, which
// matters because both decodeFavoritePage and favoritePage do so.
URL AppleDiscoveryCatalog::favoritesURL(const std::optional<URL>& url) const {
    // Appended in steps: the one expression trips a false bounds warning of the optimiser.
    std::string firstPage(favoritesPath);
    firstPage += "?include=catalog&extend=inFavorites&limit=100";
    const auto first = client_.apiRoot().resolve(firstPage);
    if (!first) throw DiscoveryCatalogError::invalidResponse();
    if (!url) return *first;
    const auto resolved = URL::resolve(url->absoluteString(), *first);
    if (!resolved) throw DiscoveryCatalogError::invalidResponse();
    const URL& root = client_.apiRoot().url();
    if (resolved->scheme() != root.scheme() || resolved->host() != root.host() || resolved->port() != root.port() ||
        resolved->user() || resolved->password() || resolved->fragment() || resolved->path() != favoritesPath) {
        throw DiscoveryCatalogError::invalidResponse();
    }
    auto items = resolved->queryItems();
    for (const auto& item : items) {
        if (std::find(allowedQueryNames.begin(), allowedQueryNames.end(), item.name) == allowedQueryNames.end()) {
            throw DiscoveryCatalogError::invalidResponse();
        }
    }
    for (const auto& [name, value] : forcedQueryItems) {
        // Erases every item of the name, repeated ones too, before appending one. For example
        // `offset=100&limit=25` becomes `offset=100&include=catalog&extend=inFavorites&limit=100`.
        std::erase_if(items, [&](const URL::QueryItem& item) { return item.name == name; });
        items.push_back(URL::QueryItem{std::string(name), std::string(value)});
    }
    return resolved->replacingQueryItems(items);
}

// The counts narrow step by step: three entries flagged true, false and not at all give scanned 3,
// favoriteFlags 2 and markedFavorites 1. `artists` can be shorter still, since favoriteArtist also
// wants a library artist with a usable catalog artist.
DiscoveryFavoritePage AppleDiscoveryCatalog::decodeFavoritePage(const std::string& body) const {
    const json::Json page = json::parse(body);
    json::expectObject(page);
    requireItems(page);
    DiscoveryFavoritePage result;
    for (const auto& entry : *json::find(page, "data")) {
        ++result.scanned;
        if (const json::Json* attributes = member(entry, "attributes")) {
            if (const json::Json* flag = member(*attributes, "inFavorites")) {
                ++result.favoriteFlags;
                // The flag's type was checked by requireItems, so the plain read relies on that
                // call having come first.
                if (flag->get<bool>()) ++result.markedFavorites;
            }
        }
        if (auto artist = favoriteArtist(entry)) result.artists.push_back(std::move(*artist));
    }
    if (const auto next = json::optional<std::string>(page, "next")) {
        const auto resolved = client_.apiRoot().resolve(*next);
        if (!resolved) throw DiscoveryCatalogError::invalidResponse();
        // A next address that fails the checks throws away the whole page, its decoded artists
        // included.
        result.next = favoritesURL(*resolved);
    }
    return result;
}

async::Task<DiscoveryFavoritePage> AppleDiscoveryCatalog::favoritePage(std::optional<URL> next) {
    // Checked here as well, since the address comes from the caller; nothing is fetched when it is
    // refused.
    const URL url = favoritesURL(next);
    const std::string body = co_await fetchLibraryPage(client_, url);
    co_return decodeFavoritePage(body);
}

async::Task<DiscoveryArtistBundle> AppleDiscoveryCatalog::artistBundle(std::string artistID) {
    if (!isCatalogArtistID(artistID)) throw DiscoveryCatalogError::invalidResponse();
    std::vector<std::string> ids(1, artistID);
    const auto artists = co_await catalog_.music().catalogArtists(std::move(ids), bundleRelationships());
    if (artists.empty()) throw DiscoveryCatalogError::invalidResponse();
    // A reference into `artists`, as are the pointers collected below, so `artists` has to stay in
    // place until the bundle is built.
    const platform::Artist& artist = artists.items().front();

    // The order matters: `add` keeps the first of equal releases, so the latest release leads. If
    // it is also one of eight albums, the nine pointers give eight items.
    std::vector<const platform::Album*> albums = firstOf(artist.latestRelease, 1);
    for (const auto* album : firstOf(artist.albums, albumsTaken)) albums.push_back(album);
    for (const auto* single : firstOf(artist.singles, singlesTaken)) albums.push_back(single);
    std::vector<const platform::Playlist*> playlists = firstOf(artist.playlists, playlistsTaken);
    for (const auto* list : firstOf(artist.featuredPlaylists, playlistsTaken)) playlists.push_back(list);

    DiscoveryArtistBundle bundle;
    bundle.artist = catalog_.artistResource(artist, ResourceOrigin::catalog);
    // A release listed twice (latest release and album, album and single) is one item, the first.
    std::unordered_set<ResourceID> seen;
    const auto add = [&](MusicResource resource, std::optional<Date> contentDate, bool playable) {
        // The identifier is copied into `seen` before the resource is moved into the item; the
        // other order would record a moved-from identifier.
        if (!seen.insert(resource.id).second) return;
        bundle.items.push_back(DiscoveryCatalogItem{std::move(resource), contentDate, playable, {}});
    };
    for (const auto* album : albums) {
        add(catalog_.albumResource(*album, ResourceOrigin::catalog), album->releaseDate, album->playParameters.has_value());
    }
    for (const auto* playlist : playlists) {
        // A playlist has its last modification as content date where an album has its release
        // date; for both, having play parameters is what counts as playable.
        add(catalog_.playlistResource(*playlist, ResourceOrigin::catalog), playlist->lastModifiedDate,
            playlist->playParameters.has_value());
    }
    // Related artists go to their own list and do not pass through `seen`.
    for (const auto* similar : firstOf(artist.similarArtists, relatedTaken)) {
        bundle.related.push_back(catalog_.artistResource(*similar, ResourceOrigin::catalog));
    }
    // Taken after the catalog has answered, so the age of a bundle does not include the wait for
    // it.
    bundle.fetchedAt = clock_.now();
    co_return bundle;
}

}  // namespace lorvane
