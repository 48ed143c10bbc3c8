// The built-in Explore item.
#include "LorvaneCore/explore/CatalogExploreItems.h"

namespace lorvane::CatalogExploreItems {

// Builds the one built-in item on the first call and returns that same object, without artwork, on
// later calls.
const CatalogExploreItem& djMixesCurator() {
    static const CatalogExploreItem item{"1441811365", CatalogExploreItem::Kind::appleCurator, "Apple Music DJ Mixes",
                                         std::nullopt};
    return item;
}

}  // namespace lorvane::CatalogExploreItems
