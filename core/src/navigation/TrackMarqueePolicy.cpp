// Rubber-band hit rules: where a drag may start and which rows its rectangle hits.
#include "LorvaneCore/navigation/TrackMarqueePolicy.h"

#include <algorithm>
#include <cmath>

namespace lorvane {

namespace TrackMarqueePolicy {

namespace {

// The left and top edges belong to the frame, the right and bottom ones do not. A frame at 0 with
// width 10 holds 0 but not 10, so a point on the border of two touching rows lies in one of them.
bool frameContains(const TrackMarqueeRect& frame, double px, double py) {
    return frame.x <= px && px < frame.x + frame.width && frame.y <= py && py < frame.y + frame.height;
}

// Strict comparisons mean that sharing an edge is no overlap: spans 0 to 10 and 10 to 20 give 10 >
// 10, which is false.
bool overlaps(const TrackMarqueeRect& a, const TrackMarqueeRect& b) {
    return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
           std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

}  // namespace

// A drag may begin only outside every row. Rows with an invalid frame are ignored and do not block
// it.
bool canBegin(const RowFrames& frames, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    return std::none_of(frames.begin(), frames.end(), [&](const auto& row) {
        return row.second.isValid() && frameContains(row.second, x, y);
    });
}

std::unordered_set<TrackSelectionID> hits(const RowFrames& frames, const std::unordered_set<TrackSelectionID>& base,
                                          bool additive, const TrackMarqueeRect& rect) {
    // An additive drag starts from `base` and only adds to it, so an invalid or empty rectangle
    // still returns `base` whole.
    std::unordered_set<TrackSelectionID> result = additive ? base : std::unordered_set<TrackSelectionID>{};
    if (!rect.isValid() || rect.width == 0 || rect.height == 0) return result;
    for (const auto& [id, frame] : frames) {
        if (frame.isValid() && overlaps(frame, rect)) result.insert(id);
    }
    return result;
}

}  // namespace TrackMarqueePolicy

}  // namespace lorvane
