// CatalogExploreSection: the six sections of the Explore page, in the order they are listed.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Gives each Explore section an enumerator, a text and a place in an iterable list, three
// hand-kept lists that nothing here checks against each other, so a new section must be entered in
// each.
enum class CatalogExploreSection { charts, genres, curators, stations, djMixes, electronicLabels };

template <>
struct RawValues<CatalogExploreSection> {
    static constexpr std::string_view typeName = "CatalogExploreSection";
    // Each text is wrapped in std::string_view so that all pairs have one type, from which
    // std::array deduces its element type and length.
    static constexpr std::array cases{
        std::pair{CatalogExploreSection::charts, std::string_view("charts")},
        std::pair{CatalogExploreSection::genres, std::string_view("genres")},
        std::pair{CatalogExploreSection::curators, std::string_view("curators")},
        std::pair{CatalogExploreSection::stations, std::string_view("stations")},
        std::pair{CatalogExploreSection::djMixes, std::string_view("djMixes")},
        std::pair{CatalogExploreSection::electronicLabels, std::string_view("electronicLabels")},
    };
};

namespace CatalogExploreSections {

// Holds the listing order by itself; reordering the enumerators does not change it.
inline constexpr std::array all{CatalogExploreSection::charts,   CatalogExploreSection::genres,
                                CatalogExploreSection::curators, CatalogExploreSection::stations,
                                CatalogExploreSection::djMixes,  CatalogExploreSection::electronicLabels};

// The English title; the views translate it.
std::string_view title(CatalogExploreSection section);

}  // namespace CatalogExploreSections

}  // namespace lorvane
