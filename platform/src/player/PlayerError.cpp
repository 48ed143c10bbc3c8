// The simulated player's refusals.
#include "Platform/player/PlayerError.h"

namespace lorvane::platform {

std::string PlayerError::description() const {
    if (case_ == Case::emptyQueue) return "Nothing is queued to play.";
    return "Only a station's queue takes songs after its current entry.";
}

}  // namespace lorvane::platform
