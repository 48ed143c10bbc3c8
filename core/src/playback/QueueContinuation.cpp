// The end-of-queue rules.
#include "LorvaneCore/playback/QueueContinuation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lorvane {

// Judges whether playback that stopped has run off the end of its queue, and finds the song to
// continue from. A Moment fixes the playing state and the seconds left at one time; shouldContinue
// later sets it against the present.
QueueContinuation::Moment::Moment(bool isPlaying, bool isLastEntry, std::optional<double> duration, double position)
    : isPlaying(isPlaying), isLastEntry(isLastEntry) {
    // Written as !(x > 0) so that a NaN duration also ends up as infinity, which does not read as
    // close to the end.
    if (!duration || !(*duration > 0) || !std::isfinite(position)) {
        remaining = std::numeric_limits<double>::infinity();
        return;
    }
    double left = *duration - position;
    remaining = (std::isnan(left) || left < 0) ? 0 : left;
}

bool QueueContinuation::isLastEntry(const QueueState& queue) {
    return queue.currentEntry().has_value() && queue.upcomingEntries().empty();
}

std::optional<Track> QueueContinuation::seedTrack(const QueueState& queue,
                                                  const std::function<bool(const Track&)>& allowed) {
    if (queue.entries.empty() || !queue.currentEntryID) return std::nullopt;
    auto current = std::find_if(queue.entries.begin(), queue.entries.end(),
                                [&](const QueueEntry& entry) { return entry.id == *queue.currentEntryID; });
    if (current == queue.entries.end()) return std::nullopt;
    // Reversing from current + 1 starts on the current entry itself and walks to the front, so
    // upcoming entries are not considered.
    for (auto it = std::make_reverse_iterator(current + 1); it != queue.entries.rend(); ++it) {
        if (it->track.id.kind == ResourceKind::song && allowed(it->track)) return it->track;
    }
    return std::nullopt;
}

bool QueueContinuation::shouldContinue(const Moment& previous, bool isPlayingNow, double secondsSinceCommand,
                                       double secondsSinceMoment) {
    if (!(previous.isPlaying && previous.isLastEntry)) return false;
    // With 5 seconds left and 3 elapsed, 2 is compared with endThreshold.
    if (!(previous.remaining - std::min(secondsSinceMoment, elapsedCap) <= endThreshold)) return false;
    if (std::isnan(secondsSinceMoment)) return false;
    if (!(secondsSinceCommand > commandQuietPeriod)) return false;
    return !isPlayingNow;
}

}  // namespace lorvane
