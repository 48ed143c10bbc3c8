// CacheMetrics: the cache figures shown in the preferences, built whole at each refresh from the
// catalog cache's statistics and the artwork caches' usage.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

// What the artwork caches hold at one moment, in bytes.
struct ArtworkCacheUsage {
    std::int64_t responseDiskBytes = 0;
    std::int64_t responseMemoryBytes = 0;
    std::int64_t decodedBytes = 0;

    // The three together; a negative figure (a cache that cannot tell) counts as 0, and the sum
    // stops at the largest value instead of wrapping.
    std::int64_t total() const;

    bool operator==(const ArtworkCacheUsage&) const = default;
};

struct CacheMetrics {
    std::int64_t catalogEntries = 0;
    std::int64_t catalogBytes = 0;
    std::int64_t imageBytes = 0;
    std::optional<Date> oldestEntryDate;
    std::optional<std::string> countryCode;

    bool operator==(const CacheMetrics&) const = default;
};

}  // namespace lorvane
