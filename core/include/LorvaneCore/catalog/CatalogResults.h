// CatalogResults: the one answer record of every catalog read (a search page, a detail page, an
// artist section, suggestions...), as the memory cache keeps it and the disk cache writes it.
#pragma once

#include <optional>
#include <vector>

#include "LorvaneCore/catalog/CatalogDetail.h"
#include "LorvaneCore/catalog/SongAttribution.h"
#include "LorvaneCore/explore/CatalogExplorePage.h"
#include "LorvaneCore/explore/CuratorAlbumDiscoveryPage.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"

namespace lorvane {

// A read fills only the optional part that belongs to it. The record has no equality: it is
// built, cached and coded, never compared.
struct CatalogResults {
    // In the order the read produced them.
    std::vector<Track> tracks;
    std::vector<MusicResource> resources;
    // The source has more items after this page.
    bool hasMore = false;
    std::optional<CatalogDetail> detail;
    std::optional<CatalogExplorePage> explore;
    std::optional<std::vector<SongAttribution>> attributions;
    // Present only in suggestion reads; present and empty is not the same as absent.
    std::optional<std::vector<CatalogSearchSuggestion>> suggestions;
    std::optional<CuratorAlbumDiscoveryPage> curatorAlbumPage;

    // The record of reads that have nothing to ask.
    static CatalogResults empty() { return {}; }
};

}  // namespace lorvane

// "tracks", "resources" and "hasMore" are always written and required when read; an optional
// part is written only when present and reads as absent when missing or null; a malformed part
// fails the whole record; unknown keys are ignored.
template <>
struct lorvane::json::Coding<lorvane::CatalogResults> {
    static CatalogResults decode(const Json& value);
    static void encode(Json& out, const CatalogResults& value);
};
