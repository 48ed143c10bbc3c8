// CatalogExplorePage: the one answer of every Explore read, as the catalog caches keep it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct CatalogExplorePage {
    std::vector<CatalogExploreItem> items;
    // Playlists, stations and albums of the page.
    std::vector<MusicResource> resources;
    std::vector<Track> tracks;
    bool hasMore = false;
    // The web API's reference of the next page, when the read pages by reference.
    std::optional<std::string> nextReference;
    // Some covers were left out because Apple Music traffic was held or refused. Never coded:
    // it only shortens the life of the fresh answer, so a decoded page never carries it.
    bool coversLeftOutForWait = false;
};

}  // namespace lorvane

// "items", "resources", "tracks" and "hasMore" are required; "nextReference" is written only
// when present.
template <>
struct lorvane::json::Coding<lorvane::CatalogExplorePage> {
    static CatalogExplorePage decode(const Json& value);
    static void encode(Json& out, const CatalogExplorePage& value);
};
