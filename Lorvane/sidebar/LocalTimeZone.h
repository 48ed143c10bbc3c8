// The desktop's own time zone, for grouping the listening history by local day.
#pragma once

#include "LorvaneCore/foundation/TimeZone.h"

namespace lorvane {

class LocalTimeZone final : public TimeZone {
public:
    int secondsFromGMT(Date date) const override;
};

}  // namespace lorvane
