// The program's continuous clock: CLOCK_BOOTTIME, which keeps counting while the machine
// sleeps, with sleeps on precise Qt timers of the main loop.
#pragma once

#include "LorvaneAsync/ContinuousClock.h"

namespace lorvane::async {

class SystemContinuousClock final : public ContinuousClock {
public:
    Instant now() const override;

    // The timer lives inside the sleeping task and dies with it. It runs a minute at most and is
    // re-armed until the deadline has passed on CLOCK_BOOTTIME, so long sleeps and sleeps through
    // a system suspend end on time.
    Task<void> sleepUntil(Instant deadline) override;
};

}  // namespace lorvane::async
