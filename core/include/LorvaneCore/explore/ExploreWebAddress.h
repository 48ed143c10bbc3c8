// ExploreWebAddress: the address rules of the Explore reads on the web API: the one rule that turns
// a path or a page's next reference into an address that stays on the API host and the expected
// path, the storefront rule, and the curator and label curator addresses. Every refusal is the
// URL error badURL, raised before any request.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/explore/CatalogExploreItem.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct ExploreWebAddress {
    ExploreWebAddress() = delete;

    // text resolved against root, accepted only with root's scheme and host (exact text), the
    // expected path, no user, password or fragment, and root's port (an absent port counting as
    // the scheme's default). The query is not examined.
    static URL webAPIURL(const URL& root, std::string_view text, std::string_view expectedPath);

    // Exactly two ASCII letters.
    static bool isStorefront(std::string_view storefront);

    // "/v1/catalog/<storefront>/search" with term (blank: "Apple Music"), types
    // "apple-curators,curators", limit 25 and max(0, offset).
    static URL searchURL(const URL& root, std::string_view storefront, std::string_view query, std::int64_t offset);
    // "/v1/catalog/<storefront>/<apple-curators|curators>/<id>", for a curator item with a valid id.
    static URL curatorURL(const URL& root, std::string_view storefront, const CatalogExploreItem& curator);
    // The curator's "/playlists" path, or a next reference on it.
    static URL playlistsURL(const URL& root, std::string_view storefront, const CatalogExploreItem& curator,
                            const std::optional<std::string>& nextReference);
    // "/v1/catalog/<storefront>/apple-curators?ids=<ids>": 1 to 25 different valid ids.
    static URL labelCuratorsURL(const URL& root, std::string_view storefront, const std::vector<std::string>& ids);

private:
    static std::string curatorPath(std::string_view storefront, const CatalogExploreItem& curator);
    static URL withQuery(const URL& root, const std::string& path, const std::vector<URL::QueryItem>& items);
};

}  // namespace lorvane
