// Interactive read rules: which failures are repeated, after how long, within which budget.
#include "LorvaneCore/access/InteractiveRetry.h"

#include <algorithm>

#include "LorvaneCore/access/ImportPacing.h"

namespace lorvane {

namespace {

// Decides whether a failed interactive read is repeated and how long to wait first. nextDelay is
// the gate: it admits attempts 1 and 2, asks delay for the wait that fits the failure, and drops
// that wait when it would overrun the budget. delay visits the failure's payload with one lambda
// for each kind, joined by Overloaded into a single visitor. An empty result means that the read
// is not repeated.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace

std::optional<InteractiveRetry::Duration> InteractiveRetry::delay(const Failure& failure, int attempt) {
    // Attempts count from 1, so attempt 1 reads the first delay and attempt 2 the second; clamping
    // keeps other numbers inside the table.
    const Duration base = delays[static_cast<std::size_t>(std::clamp(attempt, 1, 2) - 1)];
    return std::visit(
        Overloaded{
            [&](const Failure::Refused& refused) -> std::optional<Duration> {
                if (!ImportPacing::isRetryableStatus(refused.status)) {
                    return std::nullopt;
                }
                if (!refused.retryAfterSeconds || *refused.retryAfterSeconds < 0) {
                    return base;
                }
                const auto limit = std::chrono::duration_cast<std::chrono::seconds>(maximumRetryAfter).count();
                // A server wait over the limit gives up instead of being cut down to it, unlike
                // the import waits; a wait of exactly the limit is honoured.
                if (*refused.retryAfterSeconds > limit) {
                    return std::nullopt;
                }
                return std::chrono::seconds(*refused.retryAfterSeconds);
            },
            [&](const Failure::Connection& connection) -> std::optional<Duration> {
                const bool retryable = std::find(retryableConnectionCodes.begin(), retryableConnectionCodes.end(),
                                                 connection.code) != retryableConnectionCodes.end();
                return retryable ? std::optional<Duration>(base) : std::nullopt;
            },
            [](const Failure::Other&) -> std::optional<Duration> { return std::nullopt; },
        },
        failure.payload());
}

std::optional<InteractiveRetry::Duration> InteractiveRetry::nextDelay(const Failure& failure, int attempt,
                                                                      Duration elapsed) {
    if (attempt != 1 && attempt != 2) {
        return std::nullopt;
    }
    const auto wait = delay(failure, attempt);
    // The wait is charged before it is spent: elapsed time plus wait may equal the budget but not
    // exceed it.
    if (!wait || elapsed + *wait > budget) {
        return std::nullopt;
    }
    return wait;
}

}  // namespace lorvane
