// The rubber band's transitions.
#include "Lorvane/tracks/TrackMarquee.h"

#include <cmath>

namespace lorvane {

// Takes the selection's checkpoint once, at a drag's first accepted change, and works from it at
// each later one; reset must follow the drag's end, or the next drag inherits the checkpoint or
// the refusal.
bool TrackMarquee::startsBand(TrackMarqueePoint press, TrackMarqueePoint current) {
    // Moves of 2 across and 2 down give about 2.83, still a click; 3 straight across is enough.
    return std::hypot(current.x - press.x, current.y - press.y) >= minimumDistance;
}

void TrackMarquee::update(TrackMarqueePoint start, TrackMarqueePoint current, bool additive,
                          const TrackMarqueePolicy::RowFrames& frames, const std::vector<TrackSelectionID>& ordered) {
    if (rejectedStart_) return;
    if (!checkpoint_) {
        // A band never starts on a row (the row takes that press) nor at a corrupt position.
        if (!TrackMarqueePolicy::canBegin(frames, start.x, start.y)) {
            rejectedStart_ = true;
            return;
        }
        checkpoint_ = selection_.beginBand();
    }
    const auto band = TrackMarqueeRect::spanning(start, current);
    // The checkpoint is kept, so the phase is banding even while no rectangle exists yet.
    if (!band) return;
    rectangle_ = band;
    const auto hits = TrackMarqueePolicy::hits(frames, checkpoint_->selection.selected, additive, *band);
    selection_.applyMarquee(hits, ordered, *checkpoint_);
}

void TrackMarquee::reset() {
    checkpoint_.reset();
    rectangle_.reset();
    rejectedStart_ = false;
}

void TrackMarquee::cancel(bool rejectRest) {
    const bool banding = checkpoint_.has_value();
    if (banding) selection_.restoreCheckpoint(*checkpoint_);
    reset();
    // Set after reset, which clears it; with no band running, an earlier refusal ends here too.
    if (banding && rejectRest) rejectedStart_ = true;
}

bool TrackMarquee::escape() {
    if (!checkpoint_) return false;
    cancel(true);
    return true;
}

TrackMarquee::Phase TrackMarquee::phase() const {
    if (checkpoint_) return Phase::banding;
    return rejectedStart_ ? Phase::rejected : Phase::idle;
}

}  // namespace lorvane
