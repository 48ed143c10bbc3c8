// A point of a rubber-band drag over a song list (y grows downwards).
#pragma once

namespace lorvane {

struct TrackMarqueePoint {
    double x = 0;
    double y = 0;

    static constexpr TrackMarqueePoint zero() { return {}; }
    bool operator==(const TrackMarqueePoint&) const = default;
};

}  // namespace lorvane
