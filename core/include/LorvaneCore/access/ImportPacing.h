// The rules of background Apple Music reads: which refusals are worth repeating, the pause between
// two starts, the back-off after a server error and how a "Retry-After" header is read.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "LorvaneAsync/ContinuousClock.h"

namespace lorvane {

struct ImportPacing {
    using Duration = async::Duration;

    static constexpr Duration pagePause = std::chrono::milliseconds(400);
    static constexpr std::array<std::int64_t, 5> retryableStatuses{429, 500, 502, 503, 504};
    static constexpr std::array<Duration, 3> throttleDelays{std::chrono::seconds(15), std::chrono::seconds(30),
                                                            std::chrono::seconds(60)};
    static constexpr int maximumRetries = 3;
    static constexpr int maximumAttempts = 4;
    static constexpr Duration baseDelay = std::chrono::seconds(2);
    static constexpr Duration maximumRetryAfter = std::chrono::seconds(60);

    static bool isRetryableStatus(std::int64_t status);

    // The wait after the attempt-th failed background read refused with status; none when the
    // status is not worth repeating or the repeats are used up.
    static std::optional<Duration> delay(std::int64_t status, std::optional<std::int64_t> retryAfterSeconds,
                                         int attempt);

    // The whole, non-negative seconds of a "Retry-After" header; its date form counts as none.
    static std::optional<std::int64_t> retryAfterSeconds(std::optional<std::string_view> header);

    // The given seconds as a wait of at most cap; the seconds are compared first, so no header
    // value can overflow the duration.
    static Duration cappedSeconds(std::int64_t seconds, Duration cap);
};

}  // namespace lorvane
