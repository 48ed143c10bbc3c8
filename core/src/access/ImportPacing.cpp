// Background read rules: retryable statuses, exponential back-off and the "Retry-After" reader.
#include "LorvaneCore/access/ImportPacing.h"

#include <algorithm>
#include <limits>
#include <string>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

// Holds the stateless rules for repeating background reads: which statuses are worth repeating,
// how long to wait, and how a "Retry-After" header becomes seconds. A header value read by
// retryAfterSeconds can be passed to delay, which prefers it to its own doubling back-off and caps
// it.
bool ImportPacing::isRetryableStatus(std::int64_t status) {
    return std::find(retryableStatuses.begin(), retryableStatuses.end(), status) != retryableStatuses.end();
}

std::optional<ImportPacing::Duration> ImportPacing::delay(std::int64_t status,
                                                          std::optional<std::int64_t> retryAfterSeconds,
                                                          int attempt) {
    if (!isRetryableStatus(status) || attempt < 1 || attempt > maximumRetries) {
        return std::nullopt;
    }
    if (!retryAfterSeconds || *retryAfterSeconds < 0) {
        // Doubles with each attempt: attempts 1, 2 and 3 wait 1, 2 and 4 times the base delay. The
        // attempt check above also keeps the shift in range.
        return baseDelay * (1 << (attempt - 1));
    }
    return cappedSeconds(*retryAfterSeconds, maximumRetryAfter);
}

ImportPacing::Duration ImportPacing::cappedSeconds(std::int64_t seconds, Duration cap) {
    const auto capSeconds = std::chrono::duration_cast<std::chrono::seconds>(cap).count();
    // Compared as plain seconds before any conversion, so a huge value cannot overflow the
    // duration.
    if (seconds >= capSeconds) {
        return cap;
    }
    return std::chrono::seconds(std::max<std::int64_t>(seconds, 0));
}

namespace {

// A whole decimal integer with at most one leading sign, nothing else; none when it does not fit.
std::optional<std::int64_t> parseSignedInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // Accumulated as a negative number, whose range reaches the minimum of the type.
    constexpr std::int64_t minimum = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Tests whether the next step would pass the minimum. At -922337203685477580 a digit 8
        // still fits and gives exactly the minimum, while a 9 is rejected.
        if (value < (minimum + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (negative) {
        return value;
    }
    // The minimum has no positive counterpart, so negating it would overflow.
    if (value == minimum) {
        return std::nullopt;
    }
    return -value;
}

}  // namespace

// " 120 " gives 120, while a negative number or the header's date form gives none, which makes
// delay fall back to its back-off.
std::optional<std::int64_t> ImportPacing::retryAfterSeconds(std::optional<std::string_view> header) {
    if (!header) {
        return std::nullopt;
    }
    const std::string trimmed = text::trimmingWhitespace(*header);
    const auto value = parseSignedInteger(trimmed);
    if (!value || *value < 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace lorvane
