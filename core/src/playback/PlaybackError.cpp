// The texts of the player's errors.
#include "LorvaneCore/playback/PlaybackError.h"

namespace lorvane {

// `operationFailed` leaves the switch for the general text, which also covers a value outside the
// enumerators. With no default label, a compiler can warn when a new case has no text.
std::string PlaybackError::description() const {
    switch (case_) {
    case Case::emptyQueue: return "Add songs to the queue before playing.";
    case Case::invalidQueue: return "The queue changed. Please try again.";
    case Case::entryUnavailable: return "This queue entry is no longer available.";
    case Case::stationQueueUnavailable: return "Apple controls this station's upcoming songs.";
    case Case::currentEntryRemoved: return "Keep the playing song in the queue while reordering.";
    case Case::operationFailed: break;
    }
    return "Playback could not be updated. Please try again.";
}

}  // namespace lorvane
