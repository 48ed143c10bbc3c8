// The curator search answer and its page of items.
#include "LorvaneCore/explore/CatalogCuratorSearchResponse.h"

#include <set>
#include <string>

namespace lorvane {

// Merges the two curator lists of a search answer into one Explore page and decodes that answer
// from JSON. Decoding fills two optional lists, and page walks them in a fixed order, Apple
// curators first, dropping entries with a foreign type, an empty id or a repeated id.
CatalogExplorePage CatalogCuratorSearchResponse::page(const ArtworkTrust& trust) const {
    struct Source {
        const std::optional<CatalogExploreRESTPage>& page;
        std::string_view type;
        CatalogExploreItem::Kind kind;
    };
    const Source sources[] = {{results.appleCurators, "apple-curators", CatalogExploreItem::Kind::appleCurator},
                              {results.curators, "curators", CatalogExploreItem::Kind::curator}};
    CatalogExplorePage page;
    std::set<std::string> seen;
    bool anyNext = false;
    for (const Source& source : sources) {
        if (!source.page) continue;
        // Either list having a next page is enough, even if none of its entries are kept.
        anyNext = anyNext || source.page->next.has_value();
        for (const auto& entry : source.page->data) {
            if (entry.type != source.type || entry.id.empty()) continue;
            // The type is part of the key, so id 5 may appear once as "apple-curators:5" and once
            // as "curators:5".
            if (!seen.insert(std::string(source.type) + ":" + entry.id).second) continue;
            CatalogExploreItem item{entry.id, source.kind, entry.attributes.name, std::nullopt};
            if (entry.attributes.artwork) {
                item.artworkURL = CatalogExploreRESTPage::artworkURL(entry.attributes.artwork->url, trust);
            }
            page.items.push_back(std::move(item));
        }
    }
    // A page without items reports no more, whatever the next references say, so a caller does not
    // keep paging through empty answers.
    page.hasMore = !page.items.empty() && anyNext;
    return page;
}

}  // namespace lorvane

namespace lorvane::json {

namespace {
CatalogCuratorSearchResponse::Results decodeResults(const Json& value) {
    CatalogCuratorSearchResponse::Results results;
    results.appleCurators = optional<CatalogExploreRESTPage>(value, "apple-curators");
    results.curators = optional<CatalogExploreRESTPage>(value, "curators");
    return results;
}
}  // namespace

CatalogCuratorSearchResponse Coding<CatalogCuratorSearchResponse>::decode(const Json& value) {
    const Json* results = find(value, "results");
    // A missing key and an explicit null are the same failure here.
    if (results == nullptr || results->is_null()) {
        throw DecodingError(DecodingError::Case::keyNotFound, "No value associated with key \"results\".", {"results"});
    }
    try {
        return CatalogCuratorSearchResponse{decodeResults(*results)};
    } catch (DecodingError& error) {
        // The inner decoder knows only the path below this object, so the outer key is put in
        // front before the error goes on.
        error.prependPath("results");
        throw;
    }
}

}  // namespace lorvane::json
