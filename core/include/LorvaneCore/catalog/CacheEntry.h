// One entry of the catalog service's memory cache: an answer and the moment it stops being fresh.
#pragma once

#include "LorvaneCore/catalog/CatalogResults.h"
#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

struct CacheEntry {
    CatalogResults result;
    Date expiresAt;
};

}  // namespace lorvane
