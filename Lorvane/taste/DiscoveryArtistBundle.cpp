// JSON form of a discovery artist bundle inside the cache file.
#include "Lorvane/taste/DiscoveryArtistBundle.h"

namespace lorvane {

// Reads and writes an artist bundle as a JSON object with four required keys. Both directions use
// the same key names, so a renamed key must change in both; a missing or mistyped one throws and
// no bundle is returned.
DiscoveryArtistBundle json::Coding<DiscoveryArtistBundle>::decode(const Json& value) {
    return DiscoveryArtistBundle{json::required<MusicResource>(value, "artist"),
                                 json::required<std::vector<DiscoveryCatalogItem>>(value, "items"),
                                 json::required<std::vector<MusicResource>>(value, "related"),
                                 json::required<Date>(value, "fetchedAt")};
}

void json::Coding<DiscoveryArtistBundle>::encode(Json& out, const DiscoveryArtistBundle& value) {
    out = Json::object();
    json::put(out, "artist", value.artist);
    json::put(out, "items", value.items);
    json::put(out, "related", value.related);
    json::put(out, "fetchedAt", value.fetchedAt);
}

}  // namespace lorvane
