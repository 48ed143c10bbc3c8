// The discovery gateway's reads and the checks on every address it is handed.
#include "Lorvane/taste/AppleDiscoveryCatalog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_set>

#include <QCryptographicHash>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/JsonURL.h"
#include "LorvaneCore/model/DiscoveryChoice.h"
#include "Lorvane/access/LibraryPageFetch.h"
#include "Lorvane/taste/DiscoveryCatalogError.h"
#include "Platform/music/Artwork.h"
#include "Platform/music/MusicAuthorizationStatus.h"

namespace lorvane {

namespace {

constexpr std::array<std::string_view, 5> allowedQueryNames{"include", "limit", "offset", "l", "extend"};
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> forcedQueryItems{
    std::pair{std::string_view("include"), std::string_view("catalog")},
    std::pair{std::string_view("extend"), std::string_view("inFavorites")},
    std::pair{std::string_view("limit"), std::string_view("100")},
};
constexpr std::size_t albumsTaken = 8;
constexpr std::size_t singlesTaken = 4;
constexpr std::size_t playlistsTaken = 2;
constexpr std::size_t relatedTaken = 2;
constexpr std::size_t bundleMaximumBytes = 4 * 1024 * 1024;

bool isCatalogArtistID(const std::string& id) {
    return DiscoveryChoice::isValidArtistID(ResourceID{id, ResourceKind::artist, ResourceOrigin::catalog});
}

const json::Json* member(const json::Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const json::Json* value = json::find(object, key);
    return value == nullptr || value->is_null() ? nullptr : value;
}

std::optional<std::string> text(const json::Json& object, std::string_view key) {
    const json::Json* value = member(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// The favourite artist a library entry names, if it is one.
std::optional<MusicResource> favoriteArtist(const json::Json& entry) {
    if (json::required<std::string>(entry, "type") != "library-artists") return std::nullopt;
    const json::Json* attributes = member(entry, "attributes");
    if (attributes == nullptr || json::optional<bool>(*attributes, "inFavorites") != true) return std::nullopt;
    const json::Json* relationships = member(entry, "relationships");
    const json::Json* catalog = relationships == nullptr ? nullptr : member(*relationships, "catalog");
    if (catalog == nullptr) return std::nullopt;
    for (const auto& item : *json::find(*catalog, "data")) {
        if (json::required<std::string>(item, "type") != "artists") continue;
        const std::string id = json::required<std::string>(item, "id");
        std::optional<std::string> name;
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

// ISO dates of the catalog ("2024-05-17", "2024-05-17T08:00:00Z") as Dates.
std::optional<Date> catalogDate(const json::Json& attributes, std::string_view key) {
    const auto value = text(attributes, key);
    if (!value) return std::nullopt;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    const int read = std::sscanf(value->c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    if (read != 3 && read != 6) return std::nullopt;
    // Days from civil (proleptic Gregorian), counted from 1970-01-01.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const double days = double(era) * 146097 + doe - 719468;
    return Date::fromTimeIntervalSince1970(days * 86'400 + hour * 3600 + minute * 60 + second);
}

std::optional<URL> artwork320(const json::Json& attributes) {
    const json::Json* artwork = member(attributes, "artwork");
    if (artwork == nullptr) return std::nullopt;
    auto url = text(*artwork, "url");
    if (!url) return std::nullopt;
    return platform::Artwork{std::move(*url), std::nullopt, std::nullopt}.url(320, 320);
}

MusicResource catalogResource(const json::Json& item, ResourceKind kind, std::string_view subtitleKey) {
    const json::Json empty = json::Json::object();
    const json::Json* attributes = member(item, "attributes");
    const json::Json& a = attributes != nullptr ? *attributes : empty;
    MusicResource resource{ResourceID{json::required<std::string>(item, "id"), kind, ResourceOrigin::catalog},
                           text(a, "name").value_or(""), subtitleKey.empty() ? "" : text(a, subtitleKey).value_or(""),
                           artwork320(a), {}, {}, {}};
    if (kind == ResourceKind::album) resource.releaseDate = catalogDate(a, "releaseDate");
    return resource;
}

std::vector<json::Json> listOf(const json::Json& artist, std::string_view group, std::string_view key, std::size_t limit) {
    std::vector<json::Json> items;
    const json::Json* holder = member(artist, group);
    const json::Json* entry = holder == nullptr ? nullptr : member(*holder, key);
    const json::Json* data = entry == nullptr ? nullptr : member(*entry, "data");
    if (data == nullptr || !data->is_array()) return items;
    for (const auto& item : *data) {
        if (items.size() >= limit) break;
        items.push_back(item);
    }
    return items;
}

}  // namespace

AppleDiscoveryCatalog::AppleDiscoveryCatalog(platform::MusicDataClient& client, platform::MusicAccount& account,
                                             std::function<std::string()> language, const WallClock& clock)
    : client_(client), account_(account), language_(std::move(language)), clock_(clock) {}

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
    if (account_.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw DiscoveryCatalogError::unavailable();
    }
    co_return DiscoveryContext{std::move(account), std::move(storefront), language_()};
}

URL AppleDiscoveryCatalog::favoritesURL(const std::optional<URL>& url) const {
    const auto first = client_.apiRoot().resolve(std::string(favoritesPath) + "?include=catalog&extend=inFavorites&limit=100");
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
        std::erase_if(items, [&](const URL::QueryItem& item) { return item.name == name; });
        items.push_back(URL::QueryItem{std::string(name), std::string(value)});
    }
    return resolved->replacingQueryItems(items);
}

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
                if (flag->get<bool>()) ++result.markedFavorites;
            }
        }
        if (auto artist = favoriteArtist(entry)) result.artists.push_back(std::move(*artist));
    }
    if (const auto next = json::optional<std::string>(page, "next")) {
        const auto resolved = client_.apiRoot().resolve(*next);
        if (!resolved) throw DiscoveryCatalogError::invalidResponse();
        result.next = favoritesURL(*resolved);
    }
    return result;
}

async::Task<DiscoveryFavoritePage> AppleDiscoveryCatalog::favoritePage(std::optional<URL> next) {
    const URL url = favoritesURL(next);
    const std::string body = co_await fetchLibraryPage(client_, url);
    co_return decodeFavoritePage(body);
}

async::Task<DiscoveryArtistBundle> AppleDiscoveryCatalog::artistBundle(std::string artistID) {
    if (!isCatalogArtistID(artistID)) throw DiscoveryCatalogError::invalidResponse();
    const std::string storefront = co_await account_.currentCountryCode();
    const auto url = client_.apiRoot().resolve("/v1/catalog/" + storefront + "/artists/" + artistID +
                                               "?include=albums,playlists&views=latest-release,singles,"
                                               "featured-playlists,similar-artists");
    if (!url) throw DiscoveryCatalogError::invalidResponse();
    platform::MusicDataRequest request(*url);
    request.maximumBytes = bundleMaximumBytes;
    const auto answer = co_await client_.response(std::move(request));
    const json::Json page = json::parse(answer.data);
    const json::Json* data = member(page, "data");
    if (data == nullptr || !data->is_array() || data->empty()) throw DiscoveryCatalogError::invalidResponse();
    const json::Json& artist = data->front();

    std::vector<json::Json> albums = listOf(artist, "views", "latest-release", 1);
    for (auto& album : listOf(artist, "relationships", "albums", albumsTaken)) albums.push_back(std::move(album));
    for (auto& single : listOf(artist, "views", "singles", singlesTaken)) albums.push_back(std::move(single));
    std::vector<json::Json> playlists = listOf(artist, "relationships", "playlists", playlistsTaken);
    for (auto& list : listOf(artist, "views", "featured-playlists", playlistsTaken)) playlists.push_back(std::move(list));

    DiscoveryArtistBundle bundle;
    bundle.artist = catalogResource(artist, ResourceKind::artist, "");
    std::unordered_set<ResourceID> seen;
    const auto add = [&](const json::Json& item, ResourceKind kind, std::string_view subtitle, std::string_view dateKey) {
        auto resource = catalogResource(item, kind, subtitle);
        if (!seen.insert(resource.id).second) return;
        const json::Json* attributes = member(item, "attributes");
        bundle.items.push_back(DiscoveryCatalogItem{
            resource, attributes != nullptr ? catalogDate(*attributes, dateKey) : std::nullopt,
            attributes != nullptr && member(*attributes, "playParams") != nullptr, {}});
    };
    for (const auto& album : albums) add(album, ResourceKind::album, "artistName", "releaseDate");
    for (const auto& playlist : playlists) add(playlist, ResourceKind::playlist, "curatorName", "lastModifiedDate");
    for (const auto& similar : listOf(artist, "views", "similar-artists", relatedTaken)) {
        bundle.related.push_back(catalogResource(similar, ResourceKind::artist, ""));
    }
    bundle.fetchedAt = clock_.now();
    co_return bundle;
}

}  // namespace lorvane
