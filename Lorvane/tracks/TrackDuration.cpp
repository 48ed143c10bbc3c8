// The m:ss text of a duration.
#include "Lorvane/tracks/TrackDuration.h"

#include <cmath>

namespace lorvane {

QString formatTrackDuration(double seconds) {
    // Checked before the cast: converting NaN or infinity to an integer is undefined.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    const auto whole = static_cast<long long>(std::min(seconds, 86400.0));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace lorvane
