// JSON form of a discovery catalog item inside the cache file.
#include "Lorvane/taste/DiscoveryCatalogItem.h"

#include <algorithm>
#include <vector>

namespace lorvane {

// Converts one catalog item to and from JSON. The content date may be missing, while the other
// three keys are required. Known tracks are a set in memory and a list in the file, so repeated
// ids in a file collapse into one when read.
DiscoveryCatalogItem json::Coding<DiscoveryCatalogItem>::decode(const Json& value) {
    DiscoveryCatalogItem item;
    item.resource = json::required<MusicResource>(value, "resource");
    item.contentDate = json::optional<Date>(value, "contentDate");
    item.playable = json::required<bool>(value, "playable");
    const auto tracks = json::required<std::vector<std::string>>(value, "knownTracks");
    item.knownTracks.insert(tracks.begin(), tracks.end());
    return item;
}

void json::Coding<DiscoveryCatalogItem>::encode(Json& out, const DiscoveryCatalogItem& value) {
    out = Json::object();
    json::put(out, "resource", value.resource);
    json::putIfPresent(out, "contentDate", value.contentDate);
    json::put(out, "playable", value.playable);
    std::vector<std::string> tracks(value.knownTracks.begin(), value.knownTracks.end());
    // A hash set has no fixed order; sorting lets equal items encode to the same text.
    std::sort(tracks.begin(), tracks.end());
    json::put(out, "knownTracks", tracks);
}

}  // namespace lorvane
