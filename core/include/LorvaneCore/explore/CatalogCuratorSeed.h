// CatalogCuratorSeed: the built-in label and DJ-mix curators of the electronic labels section, a
// page of them filtered by the query, and the items made from the web API's answer for them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/explore/CatalogExploreRESTPage.h"

namespace lorvane {

struct CatalogCuratorSeed {
    // The Apple curator's catalog identifier.
    std::string id;
    // Matched against the query only; titles come from the web API.
    std::string name;

    bool operator==(const CatalogCuratorSeed&) const = default;

    static constexpr std::size_t pageSize = 25;

    // The 37 seeds, in the section's order.
    static std::span<const CatalogCuratorSeed> all();

    // Up to 25 seeds whose name contains the trimmed query (ignoring case and diacritics; all of
    // them for a blank query) from max(0, offset), and whether more follow.
    static std::pair<std::vector<CatalogCuratorSeed>, bool> page(std::string_view query, std::int64_t offset);

    // The answer's Apple curators in seed order; a seed the answer lacks gives no item.
    static std::vector<CatalogExploreItem> items(const std::vector<CatalogExploreRESTPage::Entry>& entries,
                                                 const std::vector<CatalogCuratorSeed>& seeds,
                                                 const ArtworkTrust& trust);
};

}  // namespace lorvane
