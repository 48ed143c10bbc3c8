// The identity text of the open page, which the row selection and the song occurrences are
// bound to. It ignores the filter, limit, sort and loaded rows.
#pragma once

#include <optional>
#include <string>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/navigation/BrowseCategory.h"
#include "LorvaneCore/navigation/BrowseCollection.h"

namespace lorvane::PageScope {

struct Page {
    bool isExploring = false;
    std::string exploreScope{};
    std::optional<UUID> playlistID{};
    std::optional<MusicResource> resource{};
    std::optional<std::string> searchTerm{};
    std::optional<BrowseCollection> collection{};
    BrowseCategory category = BrowseCategory::all;
};

// "explore:", "playlist:", "resource:" or "browse:" followed by the page's identity; the first
// form that applies, in this order.
std::string text(const Page& page);

}  // namespace lorvane::PageScope
