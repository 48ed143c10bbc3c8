// Reads std::chrono's system clock; the only place the wall time enters the program.
#include "Platform/SystemWallClock.h"

#include <chrono>

namespace lorvane::platform {

Date SystemWallClock::now() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Date::fromTimeIntervalSince1970(std::chrono::duration<double>(sinceEpoch).count());
}

}  // namespace lorvane::platform
