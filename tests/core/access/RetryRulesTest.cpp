// The retry, back-off and throttle rules as tables of cases.
#include <chrono>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "LorvaneCore/access/ImportPacing.h"
#include "LorvaneCore/access/ImportThrottle.h"
#include "LorvaneCore/access/InteractiveRetry.h"

namespace lorvane {
namespace retry_rules_test {
namespace {

using namespace std::chrono_literals;
using Failure = InteractiveRetry::Failure;
using Duration = async::Duration;
using std::nullopt;

std::optional<Duration> secs(double seconds) {
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds));
}

TEST(InteractiveRetryTest, NextDelayAppliesTheWaitTheAttemptLimitAndTheBudget) {
    struct Row {
        Failure failure;
        int attempt;
        Duration elapsed;
        std::optional<Duration> expected;
    };
    const Row rows[] = {
        {Failure::refused(503), 1, 0s, 1s},
        {Failure::refused(503), 2, 0s, 2s},
        {Failure::refused(503), 3, 0s, nullopt},
        {Failure::refused(503), 0, 0s, nullopt},
        {Failure::refused(429, 8), 1, 0s, 8s},
        {Failure::refused(429, 9), 1, 0s, nullopt},
        {Failure::refused(500, 0), 1, 0s, 0s},
        {Failure::refused(502, -5), 1, 0s, 1s},
        {Failure::refused(504, std::numeric_limits<std::int64_t>::max()), 1, 0s, nullopt},
        {Failure::refused(501), 1, 0s, nullopt},
        {Failure::refused(404), 1, 0s, nullopt},
        {Failure::refused(404), 2, 0s, nullopt},
        {Failure::other(), 1, 0s, nullopt},
        {Failure::other(), 2, 0s, nullopt},
        {Failure::connection(URLError::Case::timedOut), 2, 7500ms, 2s},
        {Failure::connection(URLError::Case::timedOut), 2, 8500ms, nullopt},
        {Failure::connection(URLError::Case::timedOut), 2, 8s, 2s},
        {Failure::connection(URLError::Case::networkConnectionLost), 1, 0s, 1s},
        {Failure::connection(URLError::Case::cannotConnectToHost), 1, 0s, 1s},
        {Failure::connection(URLError::Case::notConnectedToInternet), 1, 0s, nullopt},
        {Failure::refused(500), 1, 9500ms, nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("attempt " + std::to_string(row.attempt) + " row " + std::to_string(&row - rows));
        EXPECT_EQ(InteractiveRetry::nextDelay(row.failure, row.attempt, row.elapsed), row.expected);
    }
}

TEST(InteractiveRetryTest, DelayAloneIgnoresTheAttemptLimitAndTheBudget) {
    EXPECT_EQ(InteractiveRetry::delay(Failure::refused(503), 5), secs(2));
    EXPECT_EQ(InteractiveRetry::delay(Failure::refused(429, 3), 7), secs(3));
}

TEST(InteractiveRetryTest, FailuresAreEqualByCaseAndPayload) {
    EXPECT_EQ(Failure::refused(429, 3), Failure::refused(429, 3));
    EXPECT_NE(Failure::refused(429, 3), Failure::refused(429));
    EXPECT_NE(Failure::refused(429), Failure::refused(503));
    EXPECT_EQ(Failure::connection(URLError::Case::timedOut), Failure::connection(URLError::Case::timedOut));
    EXPECT_NE(Failure::connection(URLError::Case::timedOut), Failure::other());
}

TEST(ImportPacingTest, RetryableStatusesAreExactlyRateLimitsAndTheFourServerErrors) {
    for (std::int64_t status : {429, 500, 502, 503, 504}) {
        EXPECT_TRUE(ImportPacing::isRetryableStatus(status)) << status;
    }
    for (std::int64_t status : {0, 200, 400, 401, 403, 404, 428, 430, 501, 505, 599}) {
        EXPECT_FALSE(ImportPacing::isRetryableStatus(status)) << status;
    }
}

TEST(ImportPacingTest, DelayBacksOffExponentiallyAndCapsRetryAfter) {
    struct Row {
        std::int64_t status;
        std::optional<std::int64_t> retryAfter;
        int attempt;
        std::optional<Duration> expected;
    };
    const Row rows[] = {
        {503, nullopt, 1, 2s},
        {503, nullopt, 2, 4s},
        {503, nullopt, 3, 8s},
        {503, nullopt, 0, nullopt},
        {503, nullopt, 4, nullopt},
        {429, 120, 1, 60s},
        {502, 30, 2, 30s},
        {500, 0, 3, 0s},
        {504, -4, 2, 4s},
        {429, std::numeric_limits<std::int64_t>::max(), 1, 60s},
        {404, nullopt, 1, nullopt},
        {501, 5, 1, nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(&row - rows));
        EXPECT_EQ(ImportPacing::delay(row.status, row.retryAfter, row.attempt), row.expected);
    }
}

TEST(ImportPacingTest, RetryAfterSecondsReadsOnlyWholeNonNegativeNumbers) {
    struct Row {
        std::optional<std::string> header;
        std::optional<std::int64_t> expected;
    };
    const Row rows[] = {
        {"120", 120},
        {" 7 ", 7},
        {"\t7\t", 7},
        {"\u00a07\u3000", 7},  // other space separators are trimmed too
        {"+7", 7},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"9223372036854775808", nullopt},
        {"-9223372036854775808", nullopt},
        {"-1", nullopt},
        {"1.5", nullopt},
        {"7\n", nullopt},
        {"\r7", nullopt},
        {"", nullopt},
        {"   ", nullopt},
        {"+", nullopt},
        {"-", nullopt},
        {"+-7", nullopt},
        {"7 7", nullopt},
        {"Wed, 21 Oct 2015 07:28:00 GMT", nullopt},
        {nullopt, nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.header ? "\"" + *row.header + "\"" : "no header");
        const auto header = row.header ? std::optional<std::string_view>(*row.header) : nullopt;
        EXPECT_EQ(ImportPacing::retryAfterSeconds(header), row.expected);
    }
}

TEST(ImportThrottleTest, RateLimitWaitsEscalateUntilReset) {
    ImportThrottle throttle;
    std::vector<Duration> waits;
    for (int i = 0; i < 4; ++i) {
        waits.push_back(throttle.delay(nullopt));
    }
    EXPECT_EQ(waits, (std::vector<Duration>{15s, 30s, 60s, 60s}));
    EXPECT_EQ(throttle.consecutiveThrottles, 4);
    throttle.reset();
    EXPECT_EQ(throttle, ImportThrottle{});
    EXPECT_EQ(throttle.delay(nullopt), 15s);
}

TEST(ImportThrottleTest, RetryAfterReplacesTheWaitButStillCountsTheRefusal) {
    ImportThrottle throttle;
    EXPECT_EQ(throttle.delay(5), 5s);
    EXPECT_EQ(throttle.consecutiveThrottles, 1);
    EXPECT_EQ(throttle.delay(nullopt), 30s);
    EXPECT_EQ(throttle.delay(600), 60s);
    EXPECT_EQ(throttle.delay(-1), 60s);
    EXPECT_EQ(throttle.consecutiveThrottles, 4);
}

TEST(ImportThrottleTest, CountersClearApartAndGivingUpStartsAtTheThirdExhaustedRead) {
    ImportThrottle throttle{2, 0};
    const bool expected[] = {false, false, false, true, true};
    for (int exhausted = 0; exhausted <= 4; ++exhausted) {
        EXPECT_EQ(throttle.exhaustedInARow, exhausted);
        EXPECT_EQ(throttle.shouldGiveUp(), expected[exhausted]) << exhausted;
        throttle.recordExhausted();
    }
    throttle.clearThrottles();
    EXPECT_EQ(throttle, (ImportThrottle{0, 5}));
    throttle.consecutiveThrottles = 2;
    throttle.clearExhausted();
    EXPECT_EQ(throttle, (ImportThrottle{2, 0}));
}

}  // namespace
}  // namespace retry_rules_test
}  // namespace lorvane
