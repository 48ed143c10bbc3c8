// Checking the site's address and joining the feed and download paths onto it.
#include "TamselCommerceUpdates/UpdateSite.h"

#include <string>

namespace tamsel {

// Validates the site's address, then appends both paths to its text. A query or fragment is
// refused because the appended path would become part of it.
std::optional<UpdateSite> UpdateSite::make(std::string_view text) {
    const std::optional<lorvane::URL> site = lorvane::URL::make(text);
    if (!site || (site->scheme() != "https" && site->scheme() != "http") || !site->host() || site->user() ||
        site->query() || site->fragment()) {
        return std::nullopt;
    }
    std::string base(text);
    if (base.ends_with('/')) {
        base.pop_back();
    }
    std::optional<lorvane::URL> feed = lorvane::URL::make(base + "/downloads/versions.json");
    std::optional<lorvane::URL> downloads = lorvane::URL::make(base + "/downloads/");
    if (!feed || !downloads) {
        return std::nullopt;
    }
    return UpdateSite(std::move(*feed), std::move(*downloads));
}

}  // namespace tamsel
