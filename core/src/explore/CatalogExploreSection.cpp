// The titles of the Explore sections.
#include "LorvaneCore/explore/CatalogExploreSection.h"

namespace lorvane::CatalogExploreSections {

// Maps each Explore section to its fixed English title.
std::string_view title(CatalogExploreSection section) {
    switch (section) {
    case CatalogExploreSection::charts: return "Charts";
    case CatalogExploreSection::genres: return "Genres";
    case CatalogExploreSection::curators: return "Curators";
    case CatalogExploreSection::stations: return "Stations";
    case CatalogExploreSection::djMixes: return "DJ Mixes";
    case CatalogExploreSection::electronicLabels: return "Electronic labels";
    }
    // Reached only by a value outside the listed cases. With no default in the switch, compilers
    // can warn when a new section lacks a title.
    return "";
}

}  // namespace lorvane::CatalogExploreSections
