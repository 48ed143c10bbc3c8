// The rules of reads a person waits for: few attempts, short waits, a small overall budget.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <variant>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

struct InteractiveRetry {
    using Duration = async::Duration;

    static constexpr int maximumAttempts = 3;
    static constexpr std::array<Duration, 2> delays{std::chrono::seconds(1), std::chrono::seconds(2)};
    static constexpr Duration maximumRetryAfter = std::chrono::seconds(8);
    static constexpr Duration budget = std::chrono::seconds(10);
    static constexpr std::array<URLError::Case, 3> retryableConnectionCodes{
        URLError::Case::timedOut, URLError::Case::networkConnectionLost, URLError::Case::cannotConnectToHost};

    // The classified failure of one attempt.
    class Failure {
    public:
        struct Refused {
            std::int64_t status;
            std::optional<std::int64_t> retryAfterSeconds;
            bool operator==(const Refused&) const = default;
        };
        struct Connection {
            URLError::Case code;
            bool operator==(const Connection&) const = default;
        };
        struct Other {
            bool operator==(const Other&) const = default;
        };
        using Payload = std::variant<Refused, Connection, Other>;

        static Failure refused(std::int64_t status, std::optional<std::int64_t> retryAfterSeconds = std::nullopt) {
            return Failure(Refused{status, retryAfterSeconds});
        }
        static Failure connection(URLError::Case code) { return Failure(Connection{code}); }
        static Failure other() { return Failure(Other{}); }

        const Payload& payload() const { return payload_; }
        bool operator==(const Failure&) const = default;

    private:
        explicit Failure(Payload payload) : payload_(payload) {}
        Payload payload_;
    };

    // The wait before repeating after the attempt-th failure, or none when it is not worth
    // repeating; the attempt limit and the budget are not looked at.
    static std::optional<Duration> delay(const Failure& failure, int attempt);

    // What the read loop asks after each failed attempt: attempt counts the attempts made so far,
    // elapsed runs from the start of the first one. None means stop.
    static std::optional<Duration> nextDelay(const Failure& failure, int attempt, Duration elapsed);
};

}  // namespace lorvane
