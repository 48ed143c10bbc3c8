// The rubber band over a song list as a state machine: idle, banding (a checkpoint of the
// selection before the band and the band's rectangle), or rejected until the drag ends. Each
// change recomputes the selection from the checkpoint, so rows the band leaves return to how
// they were.
#pragma once

#include <optional>
#include <vector>

#include "Lorvane/navigation/TrackSelectionCheckpoint.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "LorvaneCore/navigation/TrackMarqueePoint.h"
#include "LorvaneCore/navigation/TrackMarqueePolicy.h"
#include "LorvaneCore/navigation/TrackMarqueeRect.h"

namespace lorvane {

class TrackMarquee {
public:
    enum class Phase { idle, banding, rejected };
    // A press moved less than this, in a straight line, is a click, not a band.
    static constexpr double minimumDistance = 3;

    // Whether the pointer went far enough from the press for a band to begin.
    static bool startsBand(TrackMarqueePoint press, TrackMarqueePoint current);

    explicit TrackMarquee(MarqueeSelectionTarget& selection) : selection_(selection) {}

    // A change of the drag, with the row frames laid out now.
    void update(TrackMarqueePoint start, TrackMarqueePoint current, bool additive,
                const TrackMarqueePolicy::RowFrames& frames, const std::vector<TrackSelectionID>& ordered);
    // The drag ended: what the band selected stays.
    void reset();
    // Puts the selection from before the band back; with rejectRest the drag's further changes
    // are ignored until it ends.
    void cancel(bool rejectRest);
    // Escape: handled only while a band runs.
    bool escape();

    Phase phase() const;
    const std::optional<TrackMarqueeRect>& rectangle() const { return rectangle_; }
    const std::optional<TrackSelectionCheckpoint>& checkpoint() const { return checkpoint_; }

private:
    MarqueeSelectionTarget& selection_;
    std::optional<TrackSelectionCheckpoint> checkpoint_;
    std::optional<TrackMarqueeRect> rectangle_;
    bool rejectedStart_ = false;
};

}  // namespace lorvane
