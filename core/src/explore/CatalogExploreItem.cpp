// The JSON form of an Explore item.
#include "LorvaneCore/explore/CatalogExploreItem.h"

#include "LorvaneCore/foundation/JsonURL.h"

namespace lorvane::json {

// Converts an Explore item between its object and JSON forms, keeping id, kind and title as
// required keys. Only the artwork address may be absent, so an item that lost its cover can still
// be stored and read back.
CatalogExploreItem Coding<CatalogExploreItem>::decode(const Json& value) {
    CatalogExploreItem item;
    item.id = required<std::string>(value, "id");
    item.kind = required<CatalogExploreItem::Kind>(value, "kind");
    item.title = required<std::string>(value, "title");
    item.artworkURL = optional<URL>(value, "artworkURL");
    return item;
}

void Coding<CatalogExploreItem>::encode(Json& out, const CatalogExploreItem& value) {
    out = Json::object();
    put(out, "id", value.id);
    put(out, "kind", value.kind);
    put(out, "title", value.title);
    putIfPresent(out, "artworkURL", value.artworkURL);
}

}  // namespace lorvane::json
