// Freshness of cached answers by age, with a date in the future counting as just stored.
#include "LorvaneCore/model/CachePolicy.h"

namespace lorvane {

namespace {

// Not-a-number fails every comparison, so each test is written to let it fall to the floor.
double atLeast(double value, double floor) {
    return value >= floor ? value : floor;
}

}  // namespace

CachePolicy::CachePolicy(double freshFor, double retainFor)
    : freshFor(atLeast(freshFor, 0)), retainFor(atLeast(retainFor, this->freshFor)) {}

CacheFreshness CachePolicy::freshness(Date stored, Date now) const {
    double age = now.timeIntervalSince(stored);
    if (age < 0) age = 0;  // stored "in the future": treat as just stored
    if (age < freshFor) return CacheFreshness::fresh;
    if (age < retainFor) return CacheFreshness::stale;
    return CacheFreshness::expired;
}

}  // namespace lorvane
