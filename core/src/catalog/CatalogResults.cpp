// The JSON form of catalog answers.
#include "LorvaneCore/catalog/CatalogResults.h"

namespace lorvane::json {

// Reads and writes the shared answer shape of catalog reads. Tracks, resources and hasMore are
// required, while the other parts are optional and stand for what a particular read adds. Both
// directions must keep the same keys and the same split between required and optional.
CatalogResults Coding<CatalogResults>::decode(const Json& value) {
    CatalogResults results;
    results.tracks = required<std::vector<Track>>(value, "tracks");
    results.resources = required<std::vector<MusicResource>>(value, "resources");
    results.hasMore = required<bool>(value, "hasMore");
    results.detail = optional<CatalogDetail>(value, "detail");
    results.explore = optional<CatalogExplorePage>(value, "explore");
    results.attributions = optional<std::vector<SongAttribution>>(value, "attributions");
    results.suggestions = optional<std::vector<CatalogSearchSuggestion>>(value, "suggestions");
    results.curatorAlbumPage = optional<CuratorAlbumDiscoveryPage>(value, "curatorAlbumPage");
    return results;
}

// The three required keys are written even when the lists are empty or hasMore is false, because
// decode asks for them; an absent optional part goes through putIfPresent.
void Coding<CatalogResults>::encode(Json& out, const CatalogResults& value) {
    out = Json::object();
    put(out, "tracks", value.tracks);
    put(out, "resources", value.resources);
    put(out, "hasMore", value.hasMore);
    putIfPresent(out, "detail", value.detail);
    putIfPresent(out, "explore", value.explore);
    putIfPresent(out, "attributions", value.attributions);
    putIfPresent(out, "suggestions", value.suggestions);
    putIfPresent(out, "curatorAlbumPage", value.curatorAlbumPage);
}

}  // namespace lorvane::json
