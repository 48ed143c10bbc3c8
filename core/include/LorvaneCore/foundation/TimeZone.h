// A time zone as the core needs one: the offset from UTC at an instant, and where calendar days
// begin. The platform layer supplies the user's zone; the core reads no zone database itself.
#pragma once

#include "LorvaneCore/foundation/Date.h"

namespace lorvane {

class TimeZone {
public:
    virtual ~TimeZone() = default;

    // Seconds to add to UTC to get the local time at `date` (3600 for UTC+1).
    virtual int secondsFromGMT(Date date) const = 0;

    // The first instant of the local calendar day that holds `date`. When the clock is turned
    // back over midnight this is the earlier midnight; when midnight is skipped it is the first
    // instant after the skip.
    Date startOfDay(Date date) const;
};

}  // namespace lorvane
