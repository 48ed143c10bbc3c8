// Artwork: the picture of a music item as the web API gives it, a URL template with "{w}", "{h}",
// "{f}" and "{c}" placeholders that becomes an address for any size.
#pragma once

#include <optional>
#include <string>

#include "LorvaneCore/foundation/URL.h"

namespace lorvane::platform {

struct Artwork {
    std::string urlTemplate;
    // The largest size the source has, when it says.
    std::optional<int> maximumWidth;
    std::optional<int> maximumHeight;

    // The template with width, height, the format "jpg" and the crop "bb" filled in; none when the
    // result is no absolute URL.
    std::optional<URL> url(int width, int height) const;

    friend bool operator==(const Artwork&, const Artwork&) = default;
};

}  // namespace lorvane::platform
