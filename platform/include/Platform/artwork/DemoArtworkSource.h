// DemoArtworkSource: the demo catalog's covers, drawn in-process: each URL gets its own
// deterministic picture (one per cover, whatever size asks for it), and nothing ever goes to the
// network.
#pragma once

#include <string>

#include "Platform/artwork/ArtworkSource.h"

namespace lorvane::platform {

class DemoArtworkSource final : public ArtworkSource {
public:
    // The side of every demo cover in pixels.
    static constexpr int coverSide = 320;

    async::Task<std::optional<std::string>> fetch(URL url) override;
    ArtworkCacheUsage responseCacheUsage() const override { return {}; }
    void clearResponses() override {}

    // The cover of url as an uncompressed BMP file: two colours and a stripe angle taken from
    // a hash of the address without its last segment (the size asked for), so every size of one
    // cover gives the same bytes.
    static std::string cover(const URL& url);
};

}  // namespace lorvane::platform
