// The artwork trust rule.
#include "LorvaneCore/artwork/ArtworkTrust.h"

#include <algorithm>
#include <cctype>

namespace lorvane {

namespace {

// Hosts and schemes are ASCII in a URL, so ASCII case folding is the whole rule.
std::string asciiLowercased(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

bool isOnHost(std::string_view candidate, std::string_view host) {
    if (host.empty()) return false;
    if (candidate == host) return true;
    return candidate.size() > host.size() && candidate.ends_with(host) &&
           candidate[candidate.size() - host.size() - 1] == '.';
}

}  // namespace

bool ArtworkTrust::isTrusted(const URL& url) const {
    if (asciiLowercased(url.scheme()) != "https") return false;
    const auto candidate = url.host();
    if (!candidate || !isOnHost(asciiLowercased(*candidate), asciiLowercased(host))) return false;
    if (url.user() || url.password()) return false;
    const auto port = url.port();
    return !port || *port == 443;
}

}  // namespace lorvane
