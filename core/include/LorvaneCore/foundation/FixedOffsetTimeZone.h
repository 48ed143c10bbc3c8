// A time zone with one offset from UTC all year (UTC itself, or a zone without daylight time).
#pragma once

#include "LorvaneCore/foundation/TimeZone.h"

namespace lorvane {

class FixedOffsetTimeZone final : public TimeZone {
public:
    explicit FixedOffsetTimeZone(int secondsFromGMT = 0) : secondsFromGMT_(secondsFromGMT) {}

    int secondsFromGMT(Date) const override { return secondsFromGMT_; }

private:
    int secondsFromGMT_;
};

}  // namespace lorvane
