// The address rules of the library web readers: a page reference is followed only when it stays
// on the web API root's scheme, host and port and names exactly the resource being read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/access/MusicAPIOrigin.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct LibraryPageAddress {
    LibraryPageAddress() = delete;

    static constexpr std::string_view productionRoot = MusicAPIOrigin::productionRoot;
    static URL productionRootURL() { return MusicAPIOrigin::productionRootURL(); }

    // The reference resolved against root (a path lands on the root's host, an absolute address
    // stays as it is). Accepted only when it is on the root (MusicAPIOrigin::contains) with its
    // scheme written as the root's, it has no user, password or fragment, and its percent-decoded
    // path is exactly `path`. With the production root that is: "https", the API host, no port or
    // port 443. Anything else throws URLError badURL.
    static URL accepted(const URL& root, std::string_view reference, std::string_view path);

    // url with its query items kept in order except those `dropped` names, followed by `added`.
    static URL replacingQueryItems(const URL& url, const std::function<bool(std::string_view name)>& dropped,
                                   const std::vector<URL::QueryItem>& added);

    // A path segment as a URL path holds it: ASCII letters, digits, "-", ".", "_" and "~" as they
    // are, every other byte of the UTF-8 text percent-encoded.
    static std::string percentEncodedSegment(std::string_view segment);
};

}  // namespace lorvane
