// The monotonic clock tasks sleep on: instants that keep counting through system suspend, and
// cancellable sleeps. Always injected; the program uses the system clock, tests a manual one.
#pragma once

#include <chrono>

#include "LorvaneAsync/Task.h"

namespace lorvane::async {

using Duration = std::chrono::nanoseconds;

// Marks instants of a ContinuousClock apart from every other time point type.
struct ContinuousInstantTag {
    using duration = Duration;
};
using Instant = std::chrono::time_point<ContinuousInstantTag, Duration>;

class ContinuousClock {
public:
    ContinuousClock() = default;
    ContinuousClock(const ContinuousClock&) = delete;
    ContinuousClock& operator=(const ContinuousClock&) = delete;
    virtual ~ContinuousClock() = default;

    virtual Instant now() const = 0;

    // Sleeps until deadline; returns at once when it has passed. A cancelled sleep throws
    // CancellationError at once, also when the task is cancelled while it sleeps.
    virtual Task<void> sleepUntil(Instant deadline) = 0;

    // Sleeps for duration (any std::chrono duration, rounded up to nanoseconds) from now.
    template <class Rep, class Period>
    Task<void> sleep(std::chrono::duration<Rep, Period> duration) {
        return sleepUntil(now() + std::chrono::ceil<Duration>(duration));
    }
};

}  // namespace lorvane::async
