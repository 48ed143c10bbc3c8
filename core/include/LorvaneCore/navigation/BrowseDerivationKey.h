// What decides whether a memoised browse list is still the right one: the page's choices and the
// revision counters of the sources the list is built from (never the source lists themselves).
#pragma once

#include <cstddef>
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
    // The length of the list the positions are taken from, where it is known before deriving:
    // equal revisions promise an unchanged source, and a source that grew or shrank anyway is
    // derived again rather than read at positions it may no longer have.
    std::optional<std::size_t> sourceLength{};

    bool operator==(const BrowseDerivationKey&) const = default;
};

}  // namespace lorvane
