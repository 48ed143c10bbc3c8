// CatalogExploreItem: one openable row of the Explore screen: a genre, a curator, an Apple
// curator or a genre of radio stations.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct CatalogExploreItem {
    enum class Kind { genre, curator, appleCurator, stationGenre };

    // The catalog identifier of what the item names; the item is identified by it.
    std::string id;
    Kind kind = Kind::genre;
    std::string title;
    // Absent until a cover is known.
    std::optional<URL> artworkURL;
};

template <>
struct RawValues<CatalogExploreItem::Kind> {
    static constexpr std::string_view typeName = "Kind";
    static constexpr std::array cases{
        std::pair{CatalogExploreItem::Kind::genre, std::string_view("genre")},
        std::pair{CatalogExploreItem::Kind::curator, std::string_view("curator")},
        std::pair{CatalogExploreItem::Kind::appleCurator, std::string_view("appleCurator")},
        std::pair{CatalogExploreItem::Kind::stationGenre, std::string_view("stationGenre")},
    };
};

}  // namespace lorvane

// "id", "kind" and "title" are required; "artworkURL" is written only when present.
template <>
struct lorvane::json::Coding<lorvane::CatalogExploreItem> {
    static CatalogExploreItem decode(const Json& value);
    static void encode(Json& out, const CatalogExploreItem& value);
};
