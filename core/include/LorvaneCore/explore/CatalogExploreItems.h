// The built-in Explore item: the Apple curator whose playlists the DJ Mixes section shows.
#pragma once

#include "LorvaneCore/explore/CatalogExploreItem.h"

namespace lorvane::CatalogExploreItems {

// Id "1441811365", an Apple curator titled "Apple Music DJ Mixes", without artwork.
const CatalogExploreItem& djMixesCurator();

}  // namespace lorvane::CatalogExploreItems
