// The web API root and the comparison of addresses against it.
#include "Platform/music/MusicAPIRoot.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace lorvane::platform {

namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<int> effectivePort(const URL& url) {
    if (std::optional<int> port = url.port()) {
        return port;
    }
    const std::string scheme = lowercased(url.scheme());
    if (scheme == "https") {
        return 443;
    }
    if (scheme == "http") {
        return 80;
    }
    return std::nullopt;
}

URL productionRoot() {
    return *URL::make(MusicAPIRoot::productionAddress);
}

}  // namespace

MusicAPIRoot::MusicAPIRoot() : root_(productionRoot()) {}

MusicAPIRoot::MusicAPIRoot(URL root) : root_(std::move(root)) {
    if (!root_.host()) {
        throw std::invalid_argument("the web API root needs a host: " + root_.absoluteString());
    }
}

bool MusicAPIRoot::contains(const URL& url) const {
    const std::optional<std::string> host = url.host();
    return host && lowercased(url.scheme()) == lowercased(root_.scheme()) &&
           lowercased(*host) == lowercased(*root_.host()) && effectivePort(url) == effectivePort(root_);
}

std::optional<URL> MusicAPIRoot::resolve(std::string_view reference) const {
    return URL::resolve(reference, root_);
}

}  // namespace lorvane::platform
