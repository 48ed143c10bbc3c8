// ArtworkSource: where the artwork pipeline gets a picture's bytes: the artwork host over HTTPS,
// or the demo's own covers made in-process. The composition root picks one.
#pragma once

#include <optional>
#include <string>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/artwork/CacheMetrics.h"
#include "LorvaneCore/foundation/URL.h"

namespace lorvane::platform {

class ArtworkSource {
public:
    ArtworkSource() = default;
    ArtworkSource(const ArtworkSource&) = delete;
    ArtworkSource& operator=(const ArtworkSource&) = delete;
    virtual ~ArtworkSource() = default;

    // The bytes of the picture at url (a trusted address); none when the answer breaks the
    // download rules. A transport fault or a time-out throws; so does cancellation. Main thread.
    virtual async::Task<std::optional<std::string>> fetch(URL url) = 0;

    // The response cache's usage; its decoded-bytes figure is left 0.
    virtual ArtworkCacheUsage responseCacheUsage() const = 0;
    // Drops every cached response, in memory and on disk.
    virtual void clearResponses() = 0;
};

}  // namespace lorvane::platform
