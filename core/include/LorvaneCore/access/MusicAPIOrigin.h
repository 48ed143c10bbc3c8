// The Apple Music web API's production root and the one rule of whether an address is on a root:
// the data client's requests and the library readers' page references are both held to it.
#pragma once

#include <string_view>

#include "LorvaneCore/foundation/URL.h"

namespace lorvane {

struct MusicAPIOrigin {
    MusicAPIOrigin() = delete;

    static constexpr std::string_view productionRoot = "https://api.music.apple.com";
    static URL productionRootURL();

    // True when url has root's scheme and host (both without regard to case, as URLs compare
    // them) and the same port, an absent port counting as the scheme's default (443 for "https",
    // 80 for "http").
    static bool contains(const URL& root, const URL& url);
};

}  // namespace lorvane
