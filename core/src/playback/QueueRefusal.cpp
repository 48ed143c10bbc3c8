// The texts of the queue requests the playback model turns down.
#include "LorvaneCore/playback/QueueRefusal.h"

namespace lorvane {

std::string QueueRefusal::description() const {
    if (case_ == Case::excludedFromAutomaticPlayback) {
        return "This song is excluded from automatic playback. You can still play it directly.";
    }
    return "Skip the current song before removing it from the queue.";
}

}  // namespace lorvane
