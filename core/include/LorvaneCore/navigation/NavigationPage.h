// One page of the back and forward history: what is needed to show the page again. The detail,
// the recent resources, the load state and the selection are read or derived again instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/BrowseCategory.h"
#include "LorvaneCore/navigation/BrowseCollection.h"
#include "LorvaneCore/navigation/BrowseSort.h"
#include "LorvaneCore/navigation/PageSearch.h"

namespace lorvane {

struct NavigationPage {
    std::optional<MusicResource> resource{};
    std::optional<UUID> playlistID{};
    std::vector<Track> tracks{};
    std::vector<MusicResource> resources{};
    BrowseCategory category = BrowseCategory::all;
    std::optional<BrowseCollection> collection{};
    std::string filter{};
    std::int64_t limit = 50;
    BrowseSort sort = BrowseSort::original;
    PageSearch search{};

    bool operator==(const NavigationPage&) const = default;
};

}  // namespace lorvane
