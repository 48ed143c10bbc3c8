// The wall clock: the current Date, always injected so the core never reads the time itself.
#pragma once

#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual Date now() const = 0;
};

// A wall clock that moves only when told: tests set or advance it.
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(Date start = Date(0)) : now_(start) {}

    Date now() const override { return now_; }
    void set(Date date) { now_ = date; }
    void advance(double seconds) { now_ = now_.addingTimeInterval(seconds); }

private:
    Date now_;
};

}  // namespace lorvane
