// The messages of refused remote commands.
#include "LorvaneCore/playback/RemoteRefusal.h"

namespace lorvane {

std::string RemoteRefusal::message() const {
    if (case_ == Case::noAccess) return "Lorvane cannot play Apple Music right now.";
    return "Lorvane has nothing to play.";
}

}  // namespace lorvane
