// The rubber-band rectangle of a drag over a song list, in the list's coordinates.
#pragma once

#include <optional>

#include "LorvaneCore/navigation/TrackMarqueePoint.h"

namespace lorvane {

struct TrackMarqueeRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    static constexpr TrackMarqueeRect zero() { return {}; }

    // The rectangle spanned by a drag; none when a coordinate or the span is not finite, so a
    // corrupt pointer position never shows a rectangle.
    static std::optional<TrackMarqueeRect> spanning(TrackMarqueePoint start, TrackMarqueePoint current);

    // Finite numbers, no negative size, and finite far edges.
    bool isValid() const;

    bool operator==(const TrackMarqueeRect&) const = default;
};

}  // namespace lorvane
