// The JSON form of catalog answers.
#include "LorvaneCore/catalog/CatalogResults.h"

namespace lorvane::json {

CatalogResults Coding<CatalogResults>::decode(const Json& value) {
    CatalogResults results;
    results.tracks = required<std::vector<Track>>(value, "tracks");
    results.resources = required<std::vector<MusicResource>>(value, "resources");
    results.hasMore = required<bool>(value, "hasMore");
    results.suggestions = optional<std::vector<CatalogSearchSuggestion>>(value, "suggestions");
    return results;
}

void Coding<CatalogResults>::encode(Json& out, const CatalogResults& value) {
    out = Json::object();
    put(out, "tracks", value.tracks);
    put(out, "resources", value.resources);
    put(out, "hasMore", value.hasMore);
    putIfPresent(out, "suggestions", value.suggestions);
}

}  // namespace lorvane::json
