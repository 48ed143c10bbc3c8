// The JSON form of an Explore page.
#include "LorvaneCore/explore/CatalogExplorePage.h"

namespace lorvane::json {

// Converts an Explore page between its object and JSON forms. The three lists and hasMore are
// required, so an empty list must still be written, while nextReference is optional. The two are
// separate fields, and hasMore may be true on a page that carries no reference.
CatalogExplorePage Coding<CatalogExplorePage>::decode(const Json& value) {
    CatalogExplorePage page;
    page.items = required<std::vector<CatalogExploreItem>>(value, "items");
    page.resources = required<std::vector<MusicResource>>(value, "resources");
    page.tracks = required<std::vector<Track>>(value, "tracks");
    page.hasMore = required<bool>(value, "hasMore");
    page.nextReference = optional<std::string>(value, "nextReference");
    return page;
}

void Coding<CatalogExplorePage>::encode(Json& out, const CatalogExplorePage& value) {
    out = Json::object();
    put(out, "items", value.items);
    put(out, "resources", value.resources);
    put(out, "tracks", value.tracks);
    put(out, "hasMore", value.hasMore);
    putIfPresent(out, "nextReference", value.nextReference);
}

}  // namespace lorvane::json
