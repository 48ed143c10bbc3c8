// The built-in curator seeds.
#include "LorvaneCore/explore/CatalogCuratorSeed.h"

#include <algorithm>
#include <array>
#include <map>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Seed 23 is a DJ-mix curator whose name only serves the query; "DJ Mix Sessions" matches what a
// user looking for DJ mixes types, like its neighbours.
const std::array<CatalogCuratorSeed, 37> builtIn{{
    {"1558721971", "Cercle"},
    {"1576455907", "Anjunachill DJ Mixes"},
    {"1558722430", "Anjuna DJ Mixes"},
    {"1607171961", "ANTS DJ Mixes"},
    {"1576454077", "ARC Music Festival"},
    {"1668248407", "Armada Music DJ Mixes"},
    {"1796063470", "Aus Music DJ Mixes"},
    {"1635606559", "Bass Canyon"},
    {"1668238140", "bitbird"},
    {"1607172064", "Cafe De Anatolia DJ Mixes"},
    {"1576455458", "Café Del Mar DJ Mixes"},
    {"1896966647", "Central Station Records"},
    {"1697365578", "CircoLoco Records"},
    {"1668252027", "CLR DJ Mixes"},
    {"1607171644", "Club Space"},
    {"1607171861", "D4 D4NCE"},
    {"1558722332", "Deadbeats Presents"},
    {"1558722078", "Defected & Glitterbox DJ Mixes"},
    {"1697427763", "Dekmantel"},
    {"1558722233", "DGTL"},
    {"1607171321", "Dirtybird DJ Mixes"},
    {"1558722612", "DJ-Kicks"},
    {"1697427390", "DJ Mix Sessions"},
    {"1735396017", "DJ Mag DJ Mixes"},
    {"1558722522", "EDC Live Sets"},
    {"1735396319", "EPM DJ Mixes"},
    {"1697389202", "Experts Only"},
    {"1558726699", "fabric"},
    {"1576455469", "Factory 93"},
    {"1558722582", "Foreign Family Collective Mixes"},
    {"1697371358", "Future Disco DJ Mixes"},
    {"1796064571", "Glasgow Underground DJ Mixes"},
    {"1668242044", "GUDU"},
    {"1735561520", "Heist Recordings DJ Mixes"},
    {"1896966683", "Helix Records DJ Mixes"},
    {"1576455424", "Hï Ibiza DJ Mixes"},
    {"1697371065", "Higher Ground"},
}};

}  // namespace

// Serves a fixed list of curators and turns looked-up entries into Explore items. A page of seeds
// is chosen by query and offset, and items then matches those seeds by id against the entries of a
// web answer. The seed names serve the search, while the titles shown come from the answer.
std::span<const CatalogCuratorSeed> CatalogCuratorSeed::all() { return builtIn; }

// Filters first and pages afterwards, so the offset counts matches and not places in the full
// list. Successive pages therefore need the same query. The flag tells whether matches remain
// after this page.
std::pair<std::vector<CatalogCuratorSeed>, bool> CatalogCuratorSeed::page(std::string_view query,
                                                                          std::int64_t offset) {
    const std::string trimmed = text::trimmingWhitespaceAndNewlines(query);
    std::vector<CatalogCuratorSeed> kept;
    for (const auto& seed : builtIn) {
        // An empty or blank query keeps the whole list, in its built-in order.
        if (trimmed.empty() || text::localizedStandardContains(seed.name, trimmed)) kept.push_back(seed);
    }
    // Clamped at both ends: -5 starts at 0, and 100 over 37 matches starts at 37, which gives an
    // empty page with no more to come.
    const std::size_t start = std::min<std::size_t>(std::size_t(std::max<std::int64_t>(0, offset)), kept.size());
    const std::size_t end = std::min(start + pageSize, kept.size());
    const bool more = start + pageSize < kept.size();
    return {std::vector<CatalogCuratorSeed>(kept.begin() + std::ptrdiff_t(start), kept.begin() + std::ptrdiff_t(end)),
            more};
}

// The result follows the order of the seeds, whatever the order of the answer.
std::vector<CatalogExploreItem> CatalogCuratorSeed::items(const std::vector<CatalogExploreRESTPage::Entry>& entries,
                                                          const std::vector<CatalogCuratorSeed>& seeds,
                                                          const ArtworkTrust& trust) {
    // Holds pointers into entries, which must stay unchanged while the map is in use.
    std::map<std::string, const CatalogExploreRESTPage::Entry*> byID;
    for (const auto& entry : entries) {
        // emplace keeps the first entry when an id is repeated.
        if (entry.type == "apple-curators") byID.emplace(entry.id, &entry);
    }
    std::vector<CatalogExploreItem> result;
    for (const auto& seed : seeds) {
        const auto found = byID.find(seed.id);
        // A seed the answer does not contain is left out, so the result can be shorter than the
        // page of seeds.
        if (found == byID.end()) continue;
        const auto& entry = *found->second;
        CatalogExploreItem item{entry.id, CatalogExploreItem::Kind::appleCurator, entry.attributes.name, std::nullopt};
        // A refused artwork address leaves the item in place without a cover.
        if (entry.attributes.artwork) item.artworkURL = CatalogExploreRESTPage::artworkURL(entry.attributes.artwork->url, trust);
        result.push_back(std::move(item));
    }
    return result;
}

}  // namespace lorvane
