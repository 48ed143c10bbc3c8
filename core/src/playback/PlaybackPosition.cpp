// The shown position, held within the song's length.
#include "LorvaneCore/playback/PlaybackPosition.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

double PlaybackPosition::shown(double position, double length) {
    if (!std::isfinite(length) || length <= 0 || std::isnan(position)) return 0;
    return std::clamp(position, 0.0, length);
}

}  // namespace lorvane
