// The JSON form of an artist's shelf.
#include "LorvaneCore/catalog/ArtistCatalogSection.h"

namespace lorvane::json {

// Reads and writes an artist's shelf as a JSON object. decode requires each key that encode
// writes, so a key added or renamed on one side must change on the other, and data stored without
// a newly required key no longer decodes.
ArtistCatalogSection Coding<ArtistCatalogSection>::decode(const Json& value) {
    ArtistCatalogSection section;
    section.kind = required<ArtistCatalogSectionKind>(value, "kind");
    section.resources = required<std::vector<MusicResource>>(value, "resources");
    section.hasMore = required<bool>(value, "hasMore");
    section.loadedCount = required<std::int64_t>(value, "loadedCount");
    return section;
}

void Coding<ArtistCatalogSection>::encode(Json& out, const ArtistCatalogSection& value) {
    // Starting from a new object drops whatever out held before.
    out = Json::object();
    put(out, "kind", value.kind);
    put(out, "resources", value.resources);
    put(out, "hasMore", value.hasMore);
    put(out, "loadedCount", value.loadedCount);
}

}  // namespace lorvane::json
