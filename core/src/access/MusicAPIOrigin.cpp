// The web API root and the comparison of addresses against it.
#include "LorvaneCore/access/MusicAPIOrigin.h"

#include <optional>
#include <string>


namespace lorvane {

namespace {

std::string asciiLowercased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::optional<int> effectivePort(const URL& url) {
    if (const std::optional<int> port = url.port()) return port;
    const std::string scheme = asciiLowercased(url.scheme());
    if (scheme == "https") return 443;
    if (scheme == "http") return 80;
    return std::nullopt;
}

}  // namespace

URL MusicAPIOrigin::productionRootURL() {
    return *URL::make(productionRoot);
}

bool MusicAPIOrigin::contains(const URL& root, const URL& url) {
    const std::optional<std::string> host = url.host();
    const std::optional<std::string> rootHost = root.host();
    return host && rootHost && asciiLowercased(url.scheme()) == asciiLowercased(root.scheme()) &&
           asciiLowercased(*host) == asciiLowercased(*rootHost) && effectivePort(url) == effectivePort(root);
}

}  // namespace lorvane
