// The web API root and the comparison of addresses against it.
#include "Platform/music/MusicAPIRoot.h"

#include <stdexcept>
#include <string>

namespace lorvane::platform {


MusicAPIRoot::MusicAPIRoot() : root_(MusicAPIOrigin::productionRootURL()) {}

MusicAPIRoot::MusicAPIRoot(URL root) : root_(std::move(root)) {
    if (!root_.host()) {
        throw std::invalid_argument("the web API root needs a host: " + root_.absoluteString());
    }
}

bool MusicAPIRoot::contains(const URL& url) const {
    return MusicAPIOrigin::contains(root_, url);
}

std::optional<URL> MusicAPIRoot::resolve(std::string_view reference) const {
    return URL::resolve(reference, root_);
}

}  // namespace lorvane::platform
