// The address rules of the Explore reads.
#include "LorvaneCore/explore/ExploreWebAddress.h"

#include <algorithm>
#include <set>

#include "LorvaneCore/catalog/CatalogIdentifier.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/foundation/URLError.h"
#include "LorvaneCore/foundation/URLOrigin.h"

namespace lorvane {

namespace {

// Builds the URLs of the search, curator, playlist and label reads, and throws a badURL error for
// input that breaks the rules. Storefronts and catalog IDs are checked before they are joined into
// a path. Curator and playlist addresses then pass through webAPIURL, which compares the resolved
// URL with the root and the expected path, while search and label addresses get their query items
// from withQuery. This constant caps the IDs of one label request.
constexpr std::size_t labelLimit = 25;

[[noreturn]] void refuse() { throw URLError(URLError::Case::badURL); }

}  // namespace

URL ExploreWebAddress::webAPIURL(const URL& root, std::string_view text, std::string_view expectedPath) {
    const std::optional<URL> url = URL::resolve(text, root);
    if (!url) refuse();
    // The text may be relative or absolute, so the checks run on the resolved URL. The query is
    // not compared, which lets paging parameters through.
    const bool accepted = URLOrigin::same(root, *url) && url->scheme() == root.scheme() &&
                          url->path() == expectedPath && !url->user() && !url->password() && !url->fragment();
    if (!accepted) refuse();
    return *url;
}

// Accepts two ASCII letters in either case; the functions that build paths lowercase them, so "US"
// and "us" give the same address.
bool ExploreWebAddress::isStorefront(std::string_view storefront) {
    return storefront.size() == 2 && std::all_of(storefront.begin(), storefront.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

URL ExploreWebAddress::withQuery(const URL& root, const std::string& path, const std::vector<URL::QueryItem>& items) {
    const std::optional<URL> base = URL::resolve(path, root);
    if (!base) refuse();
    return base->replacingQueryItems(items);
}

URL ExploreWebAddress::searchURL(const URL& root, std::string_view storefront, std::string_view query,
                                 std::int64_t offset) {
    if (!isStorefront(storefront)) refuse();
    std::string term = text::trimmingWhitespaceAndNewlines(query);
    // A query of nothing but whitespace falls back to this term, so the term sent is not empty.
    if (term.empty()) term = "Apple Music";
    const std::string path = "/v1/catalog/" + text::asciiLowercased(storefront) + "/search";
    // A negative offset is sent as 0.
    return withQuery(root, path,
                     {{"term", term},
                      {"types", "apple-curators,curators"},
                      {"limit", "25"},
                      {"offset", std::to_string(std::max<std::int64_t>(0, offset))}});
}

std::string ExploreWebAddress::curatorPath(std::string_view storefront, const CatalogExploreItem& curator) {
    if (!isStorefront(storefront)) refuse();
    const bool apple = curator.kind == CatalogExploreItem::Kind::appleCurator;
    // Other item kinds have no curator path and are refused, as is an ID that fails the catalog
    // check, before it can become part of the path.
    if ((!apple && curator.kind != CatalogExploreItem::Kind::curator) || !isValidCatalogID(curator.id)) refuse();
    return "/v1/catalog/" + text::asciiLowercased(storefront) + (apple ? "/apple-curators/" : "/curators/") + curator.id;
}

URL ExploreWebAddress::curatorURL(const URL& root, std::string_view storefront, const CatalogExploreItem& curator) {
    const std::string path = curatorPath(storefront, curator);
    return webAPIURL(root, path, path);
}

URL ExploreWebAddress::playlistsURL(const URL& root, std::string_view storefront, const CatalogExploreItem& curator,
                                    const std::optional<std::string>& nextReference) {
    const std::string path = curatorPath(storefront, curator) + "/playlists";
    // The first page uses the path itself. A next reference must resolve to that same path, so it
    // cannot switch to another curator or storefront.
    return webAPIURL(root, nextReference.value_or(path), path);
}

URL ExploreWebAddress::labelCuratorsURL(const URL& root, std::string_view storefront,
                                        const std::vector<std::string>& ids) {
    if (!isStorefront(storefront)) refuse();
    if (ids.empty() || ids.size() > labelLimit) refuse();
    std::set<std::string> seen;
    std::string joined;
    for (const auto& id : ids) {
        // insert reports false for an ID already seen, so a repeated ID refuses the whole request
        // instead of being dropped.
        if (!isValidCatalogID(id) || !seen.insert(id).second) refuse();
        joined += (joined.empty() ? "" : ",") + id;
    }
    return withQuery(root, "/v1/catalog/" + text::asciiLowercased(storefront) + "/apple-curators", {{"ids", joined}});
}

}  // namespace lorvane
