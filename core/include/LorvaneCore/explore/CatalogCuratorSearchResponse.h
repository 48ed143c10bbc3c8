// CatalogCuratorSearchResponse: the web API's answer to the curator search, and its page of
// curator items (Apple curators first, then curators, each type's ids once).
#pragma once

#include <optional>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/explore/CatalogExplorePage.h"
#include "LorvaneCore/explore/CatalogExploreRESTPage.h"
#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

struct CatalogCuratorSearchResponse {
    struct Results {
        std::optional<CatalogExploreRESTPage> appleCurators;
        std::optional<CatalogExploreRESTPage> curators;
    };

    Results results;

    // Items only; paging goes on by offset, so there is no next reference.
    CatalogExplorePage page(const ArtworkTrust& trust) const;
};

}  // namespace lorvane

// "results" is required; its "apple-curators" and "curators" may be missing or null.
template <>
struct lorvane::json::Coding<lorvane::CatalogCuratorSearchResponse> {
    static CatalogCuratorSearchResponse decode(const Json& value);
};
