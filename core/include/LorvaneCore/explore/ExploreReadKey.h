// ExploreReadKey: the catalog read key of one Explore read; the saved answer of a first page is
// found under the key of offset 0 without a next reference, so both are built here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CatalogExploreSection.h"

namespace lorvane::ExploreReadKey {

// "explore-v7:", section, ":", item kind, ":", item id, ":", trimmed query, ":", offset, ":",
// next reference (absent parts empty).
std::string make(CatalogExploreSection section, const std::optional<CatalogExploreItem>& selected,
                 std::string_view query, std::int64_t offset, const std::optional<std::string>& nextReference);

}  // namespace lorvane::ExploreReadKey
