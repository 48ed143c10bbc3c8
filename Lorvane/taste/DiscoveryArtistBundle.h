// The catalog data of one artist kept by discovery: its albums and playlists and its related
// artists, and when they were read.
#pragma once

#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "Lorvane/taste/DiscoveryCatalogItem.h"

namespace lorvane {

struct DiscoveryArtistBundle {
    // A catalog artist resource.
    MusicResource artist;
    // In the gateway's order.
    std::vector<DiscoveryCatalogItem> items;
    std::vector<MusicResource> related;
    Date fetchedAt;

    bool operator==(const DiscoveryArtistBundle&) const = default;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::DiscoveryArtistBundle> {
    static DiscoveryArtistBundle decode(const Json& value);
    static void encode(Json& out, const DiscoveryArtistBundle& value);
};
