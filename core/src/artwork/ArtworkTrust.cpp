// The artwork trust rule.
#include "LorvaneCore/artwork/ArtworkTrust.h"

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Trusts an artwork URL only when it uses HTTPS on the configured host or a subdomain of it,
// carries no user or password, and names no port other than 443. With the host example.com,
// a.example.com matches but badexample.com does not, because a dot must stand before the suffix.
// An empty host matches nothing.
bool isOnHost(std::string_view candidate, std::string_view host) {
    if (host.empty()) return false;
    if (candidate == host) return true;
    return candidate.size() > host.size() && candidate.ends_with(host) &&
           candidate[candidate.size() - host.size() - 1] == '.';
}

}  // namespace

bool ArtworkTrust::isTrusted(const URL& url) const {
    if (text::asciiLowercased(url.scheme()) != "https") return false;
    const auto candidate = url.host();
    if (!candidate || !isOnHost(text::asciiLowercased(*candidate), text::asciiLowercased(host))) return false;
    if (url.user() || url.password()) return false;
    const auto port = url.port();
    return !port || *port == 443;
}

}  // namespace lorvane
