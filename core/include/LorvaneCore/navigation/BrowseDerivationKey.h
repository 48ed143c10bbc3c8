// What decides whether a memoised browse list is still the right one: the page's choices and the
// revision counters of the sources the list is built from (never the source lists themselves).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/model/ResourceKind.h"
#include "LorvaneCore/navigation/BrowseCategory.h"
#include "LorvaneCore/navigation/BrowseCollection.h"
#include "LorvaneCore/navigation/BrowseSort.h"

namespace lorvane {

struct BrowseDerivationKey {
    std::optional<BrowseCollection> collection{};
    BrowseCategory category = BrowseCategory::all;
    std::string filter{};
    BrowseSort sort = BrowseSort::original;
    std::vector<std::uint64_t> revisions{};
    std::optional<ResourceKind> resourceKind{};

    bool operator==(const BrowseDerivationKey&) const = default;
};

}  // namespace lorvane
