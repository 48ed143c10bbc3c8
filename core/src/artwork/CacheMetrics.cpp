// The cache figures' arithmetic.
#include "LorvaneCore/artwork/CacheMetrics.h"

#include <algorithm>
#include <limits>

namespace lorvane {

// Adds the three byte counts, taking a negative count as 0 and stopping at the largest 64-bit
// value instead of overflowing.
std::int64_t ArtworkCacheUsage::total() const {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    std::int64_t sum = 0;
    for (std::int64_t part : {responseDiskBytes, responseMemoryBytes, decodedBytes}) {
        part = std::max<std::int64_t>(part, 0);
        // Comparing with the room that is left avoids computing a sum that could itself overflow.
        sum = part > largest - sum ? largest : sum + part;
    }
    return sum;
}

}  // namespace lorvane
