// The two-threshold freshness rule of cached answers; "now" is always passed in.
#pragma once

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/CacheFreshness.h"

namespace lorvane {

struct CachePolicy {
    // Normalised so that 0 <= freshFor <= retainFor; a later assignment is not normalised again.
    CachePolicy(double freshFor, double retainFor);

    CacheFreshness freshness(Date stored, Date now) const;

    double freshFor;
    double retainFor;

    bool operator==(const CachePolicy&) const = default;
};

}  // namespace lorvane
