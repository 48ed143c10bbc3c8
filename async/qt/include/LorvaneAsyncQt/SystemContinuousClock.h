// The program's continuous clock: CLOCK_BOOTTIME, which keeps counting while the machine
// sleeps, with sleeps on precise Qt timers of the main loop.
#pragma once

#include "LorvaneAsync/ContinuousClock.h"

namespace lorvane::async {

class SystemContinuousClock final : public ContinuousClock {
public:
    Instant now() const override;

    // The timer lives inside the sleeping task and dies with it. A timer that fires before the
    // deadline (rounding to milliseconds, or a system sleep the timer did not count) is re-armed.
    Task<void> sleepUntil(Instant deadline) override;
};

}  // namespace lorvane::async
