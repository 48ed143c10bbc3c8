// Escalating rate-limit waits.
#include "LorvaneCore/access/ImportThrottle.h"

#include <algorithm>

namespace lorvane {

// Picks the wait after a throttled answer: each call moves one step along throttleDelays and then
// stays on the last step, while a non-negative wait named by the server takes its place, capped at
// maximumRetryAfter.
ImportPacing::Duration ImportThrottle::delay(std::optional<std::int64_t> retryAfterSeconds) {
    const auto last = static_cast<std::int64_t>(ImportPacing::throttleDelays.size()) - 1;
    const auto escalated = ImportPacing::throttleDelays[static_cast<std::size_t>(std::min(consecutiveThrottles, last))];
    // The step also advances when the server's own wait is returned, so a later call without one
    // continues further along the table.
    ++consecutiveThrottles;
    if (retryAfterSeconds && *retryAfterSeconds >= 0) {
        return ImportPacing::cappedSeconds(*retryAfterSeconds, ImportPacing::maximumRetryAfter);
    }
    return escalated;
}

}  // namespace lorvane
