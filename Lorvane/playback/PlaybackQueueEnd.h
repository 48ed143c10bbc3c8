// PlaybackQueueEnd: what takes over when the user skips past the last song of the queue.
#pragma once

#include "LorvaneAsync/Task.h"

namespace lorvane {

class PlaybackQueueEnd {
public:
    virtual ~PlaybackQueueEnd() = default;
    // True when something else now plays, so the player must not step on.
    virtual async::Task<bool> continueAtEnd() = 0;
};

}  // namespace lorvane
