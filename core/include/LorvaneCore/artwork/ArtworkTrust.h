// The one trust rule of artwork URLs: only HTTPS addresses on the Apple Music artwork host (or
// a subdomain of it) are downloaded; everything else counts as a MusicKit artwork reference.
#pragma once

#include <string>
#include <string_view>

#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

// The host is configurable so tests can serve artwork from a loopback address; the program
// keeps the default. The artwork pipeline's isTrusted is this rule on the program's host.
struct ArtworkTrust {
    static constexpr std::string_view appleMusicArtworkHost = "mzstatic.com";

    std::string host{appleMusicArtworkHost};

    // True only for scheme "https", a host equal to `host` or ending in "." + `host` (both
    // compared without regard to case), no user, no password, and no port or port 443.
    bool isTrusted(const URL& url) const;

    bool operator==(const ArtworkTrust&) const = default;
};

}  // namespace lorvane
