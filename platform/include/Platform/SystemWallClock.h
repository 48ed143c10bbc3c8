// The real wall clock: the system's current time as a Date.
#pragma once

#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane::platform {

class SystemWallClock final : public WallClock {
public:
    Date now() const override;
};

}  // namespace lorvane::platform
