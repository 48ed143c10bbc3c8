// The process's refusal counters: escalating waits for rate limits that come in a row, and the
// count of background reads that used up their repeats in a row.
#pragma once

#include <cstdint>
#include <optional>

#include "LorvaneCore/access/ImportPacing.h"

namespace lorvane {

struct ImportThrottle {
    std::int64_t consecutiveThrottles = 0;
    std::int64_t exhaustedInARow = 0;

    // The wait after a rate-limit refusal: 15 s, 30 s, then 60 s as refusals come in a row, or
    // a usable Retry-After capped at 60 s. Every call counts one more refusal.
    ImportPacing::Duration delay(std::optional<std::int64_t> retryAfterSeconds);

    void reset() { *this = ImportThrottle{}; }
    void clearThrottles() { consecutiveThrottles = 0; }
    void clearExhausted() { exhaustedInARow = 0; }
    void recordExhausted() { ++exhaustedInARow; }
    // From the third exhausted read in a row on.
    bool shouldGiveUp() const { return exhaustedInARow > 2; }

    bool operator==(const ImportThrottle&) const = default;
};

}  // namespace lorvane
