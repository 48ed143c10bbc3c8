// The cache document's pruning and its JSON form in "discoveries-v1.json".
#include "Lorvane/taste/DiscoveryCache.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "LorvaneCore/foundation/JsonURL.h"

namespace lorvane {

// Trims the discovery cache to its limits and converts it to and from JSON. Pruning ranks bundles,
// root dates and exposures by date, but cuts the favourite lists by position. The conversions do
// not prune: the store does it after decoding and before encoding. Decoding builds a fresh cache
// and throws at the first bad member, so a caller gets a whole document or none.
void DiscoveryCache::prune() {
    std::vector<const DiscoveryArtistBundle*> newest;
    for (const auto& [key, bundle] : bundles) newest.push_back(&bundle);
    // The pointers lead into the map, so the ranking copies no bundle; they must not be used after
    // the erase below. Bundles of equal date stay in key order, which makes the cut repeatable.
    std::stable_sort(newest.begin(), newest.end(), [](const auto* a, const auto* b) { return a->fetchedAt > b->fetchedAt; });
    if (newest.size() > bundleLimit) newest.resize(bundleLimit);
    std::unordered_set<std::string> kept;
    for (const auto* bundle : newest) kept.insert(bundle->artist.id.rawValue);
    // Survival depends on the key being among the artist ids of the newest bundles: one stored
    // under "7" for artist "9" goes, unless another kept bundle names "7".
    std::erase_if(bundles, [&](const auto& entry) { return !kept.contains(entry.first); });

    if (rootFetchedAt.size() > rootDateLimit) {
        // The map is ordered by artist id, so the dates are ranked in a vector and the map is
        // rebuilt from it; with 4001 entries the oldest is dropped.
        std::vector<std::pair<std::string, Date>> dates(rootFetchedAt.begin(), rootFetchedAt.end());
        std::stable_sort(dates.begin(), dates.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        dates.resize(rootDateLimit);
        rootFetchedAt = std::map<std::string, Date>(dates.begin(), dates.end());
    }
    if (favorites.size() > favoriteLimit) favorites.resize(favoriteLimit);
    if (pendingFavorites.size() > favoriteLimit) pendingFavorites.resize(favoriteLimit);

    // Sorted even when below the limit, because readers of a pruned cache may count on newest
    // first.
    std::stable_sort(exposures.begin(), exposures.end(), [](const auto& a, const auto& b) { return a.date > b.date; });
    if (exposures.size() > exposureLimit) exposures.resize(exposureLimit);
}

namespace {

// The key must exist, since the result of find is dereferenced unchecked; callers run requireKey
// first.
template <class T>
std::map<std::string, T> decodeMap(const json::Json& object, std::string_view key) {
    const json::Json& members = *json::find(object, key);
    if (!members.is_object()) json::throwTypeMismatch("Dictionary", members);
    std::map<std::string, T> result;
    for (const auto& [name, member] : members.items()) {
        try {
            result.insert_or_assign(name, json::decode<T>(member));
        } catch (json::DecodingError& error) {
            // The path grows from the inside out, so the entry's name goes in before the key: a
            // fault under "artist" of bundle "42" reads bundles, 42, artist.
            error.prependPath(name);
            error.prependPath(std::string(key));
            throw;
        }
    }
    return result;
}

template <class T>
json::Json encodeMap(const std::map<std::string, T>& map) {
    // Starting from an object makes an empty map "{}", which decodeMap accepts, and not null,
    // which it rejects as a type mismatch.
    json::Json members = json::Json::object();
    for (const auto& [name, value] : map) members[name] = json::encode(value);
    return members;
}

void requireKey(const json::Json& object, std::string_view key) {
    if (json::find(object, key) == nullptr) {
        throw json::DecodingError(json::DecodingError::Case::keyNotFound,
                                  "No value associated with key \"" + std::string(key) + "\".", {std::string(key)});
    }
}

}  // namespace

DiscoveryCache json::Coding<DiscoveryCache>::decode(const Json& value) {
    DiscoveryCache cache(json::required<DiscoveryContext>(value, "context"));
    requireKey(value, "bundles");
    cache.bundles = decodeMap<DiscoveryArtistBundle>(value, "bundles");
    requireKey(value, "rootFetchedAt");
    cache.rootFetchedAt = decodeMap<Date>(value, "rootFetchedAt");
    cache.favorites = json::required<std::vector<MusicResource>>(value, "favorites");
    cache.pendingFavorites = json::required<std::vector<MusicResource>>(value, "pendingFavorites");
    cache.favoritesNext = json::optional<URL>(value, "favoritesNext");
    cache.favoritePages = json::required<std::int64_t>(value, "favoritePages");
    cache.favoritesFetchedAt = json::optional<Date>(value, "favoritesFetchedAt");
    cache.exposures = json::required<std::vector<DiscoveryExposure>>(value, "exposures");
    return cache;
}

void json::Coding<DiscoveryCache>::encode(Json& out, const DiscoveryCache& value) {
    out = Json::object();
    json::put(out, "context", value.context);
    out["bundles"] = encodeMap(value.bundles);
    out["rootFetchedAt"] = encodeMap(value.rootFetchedAt);
    json::put(out, "favorites", value.favorites);
    json::put(out, "pendingFavorites", value.pendingFavorites);
    // An absent value leaves its key out, which is why decode reads this one and
    // favoritesFetchedAt as optional.
    json::putIfPresent(out, "favoritesNext", value.favoritesNext);
    json::put(out, "favoritePages", value.favoritePages);
    json::putIfPresent(out, "favoritesFetchedAt", value.favoritesFetchedAt);
    json::put(out, "exposures", value.exposures);
}

}  // namespace lorvane
