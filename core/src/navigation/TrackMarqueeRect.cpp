// The rubber-band rectangle from a drag's two points, and its validity test.
#include "LorvaneCore/navigation/TrackMarqueeRect.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

// The drag may go in any direction: from (30, 40) to (10, 60) gives x 10, y 40, width 20 and
// height 20.
std::optional<TrackMarqueeRect> TrackMarqueeRect::spanning(TrackMarqueePoint start, TrackMarqueePoint current) {
    // The differences are tested as well as the points, because two finite values far enough apart
    // can overflow to infinity when subtracted.
    const double dx = current.x - start.x;
    const double dy = current.y - start.y;
    const bool finite = std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(current.x) &&
                        std::isfinite(current.y) && std::isfinite(dx) && std::isfinite(dy);
    if (!finite) return std::nullopt;
    return TrackMarqueeRect{std::min(start.x, current.x), std::min(start.y, current.y), std::abs(dx), std::abs(dy)};
}

bool TrackMarqueeRect::isValid() const {
    // Zero width or height is valid. The far edges must be finite too, since the overlap and
    // containment tests compute them.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) && width >= 0 &&
           height >= 0 && std::isfinite(x + width) && std::isfinite(y + height);
}

}  // namespace lorvane
