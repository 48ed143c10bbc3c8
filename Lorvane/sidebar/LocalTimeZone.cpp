// The local offset from UTC at a given moment, daylight saving included.
#include "Lorvane/sidebar/LocalTimeZone.h"

#include <QDateTime>

#include <cmath>

namespace lorvane {

int LocalTimeZone::secondsFromGMT(Date date) const {
    const double seconds = date.timeIntervalSince1970();
    if (!std::isfinite(seconds)) return 0;
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds))).offsetFromUtc();
}

}  // namespace lorvane
