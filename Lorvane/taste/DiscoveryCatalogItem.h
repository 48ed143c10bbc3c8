// One album or playlist of an artist as the catalog gave it, in the discovery cache.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

struct DiscoveryCatalogItem {
    MusicResource resource;
    // Album release date or playlist last-modified date.
    std::optional<Date> contentDate;
    // The catalog offers play parameters for it.
    bool playable = true;
    // Song ids known to be on it.
    std::unordered_set<std::string> knownTracks;

    bool operator==(const DiscoveryCatalogItem&) const = default;
};

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::DiscoveryCatalogItem> {
    static DiscoveryCatalogItem decode(const Json& value);
    static void encode(Json& out, const DiscoveryCatalogItem& value);
};
