// Where a local calendar day begins, for zones whose offset may change during the day.
#include "LorvaneCore/foundation/TimeZone.h"

#include <array>
#include <cmath>
#include <optional>

namespace lorvane {

namespace {

constexpr double secondsPerDay = 86400;

double localMidnight(double localSeconds) { return std::floor(localSeconds / secondsPerDay) * secondsPerDay; }

}  // namespace

Date TimeZone::startOfDay(Date date) const {
    const double instant = date.timeIntervalSinceReferenceDate();
    const double midnight = localMidnight(instant + secondsFromGMT(date));
    const double naive = midnight - secondsFromGMT(date);
    // The offset in force at the start of the day is one of these unless the zone changes its
    // offset twice within one day.
    const std::array<int, 3> offsets{secondsFromGMT(date), secondsFromGMT(Date(naive)),
                                     secondsFromGMT(Date(naive - secondsPerDay))};
    std::optional<double> earliest;
    for (const int offset : offsets) {
        const double candidate = midnight - offset;
        const double local = candidate + secondsFromGMT(Date(candidate));
        // The candidate must fall on this day, at or after its midnight (when midnight is
        // skipped, the candidate from the earlier offset is the first instant after the skip).
        if (local < midnight || local >= midnight + secondsPerDay) continue;
        if (!earliest || candidate < *earliest) earliest = candidate;
    }
    return Date(earliest.value_or(naive));
}

}  // namespace lorvane
