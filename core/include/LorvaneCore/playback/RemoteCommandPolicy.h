// Turns a remote command and the player's facts into the action to take.
#pragma once

#include "LorvaneCore/playback/RemoteAction.h"
#include "LorvaneCore/playback/RemoteCommand.h"
#include "LorvaneCore/playback/RemotePlayerFacts.h"

namespace lorvane {

struct RemoteCommandPolicy {
    // Back further into a song than this restarts it.
    static constexpr double restartThreshold = 3.0;

    static RemoteAction action(RemoteCommand command, const RemotePlayerFacts& facts);
};

}  // namespace lorvane
