// The origin rule of URLs.
#include "LorvaneCore/foundation/URLOrigin.h"

#include <string>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// Two URLs share an origin when both have a host and their scheme, host and effective port agree,
// with scheme and host compared without regard to ASCII case; a missing port falls back to 443 for
// https and 80 for http.
std::optional<int> URLOrigin::effectivePort(const URL& url) {
    if (const std::optional<int> port = url.port()) return port;
    const std::string scheme = text::asciiLowercased(url.scheme());
    if (scheme == "https") return 443;
    if (scheme == "http") return 80;
    return std::nullopt;
}

bool URLOrigin::same(const URL& a, const URL& b) {
    const std::optional<std::string> hostA = a.host();
    const std::optional<std::string> hostB = b.host();
    // For other schemes without a port both sides give none, and two empty optionals compare
    // equal, so such URLs can still match.
    return hostA && hostB && text::asciiLowercased(a.scheme()) == text::asciiLowercased(b.scheme()) &&
           text::asciiLowercased(*hostA) == text::asciiLowercased(*hostB) && effectivePort(a) == effectivePort(b);
}

}  // namespace lorvane
