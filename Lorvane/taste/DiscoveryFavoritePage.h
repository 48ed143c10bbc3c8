// One page of the scan of the user's library artists for favourites.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

struct DiscoveryFavoritePage {
    // The catalog artists of the page's items marked favourite, not de-duplicated.
    std::vector<MusicResource> artists;
    // Absent on the last page.
    std::optional<URL> next;
    // Items on the page.
    std::int64_t scanned = 0;
    // Items carrying the favourite attribute at all.
    std::int64_t favoriteFlags = 0;
    // Items whose favourite attribute is true.
    std::int64_t markedFavorites = 0;
};

}  // namespace lorvane
