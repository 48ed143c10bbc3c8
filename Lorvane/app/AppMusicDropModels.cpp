// The queue move of a drop, on Playback's command chain.
#include "Lorvane/app/AppMusicDropModels.h"

namespace lorvane {

void AppMusicDropModels::moveQueueEntry(const UUID& entryID, const std::optional<UUID>& before) {
    Playback& playback = playback_;
    Playback::Edit move = [entryID, before](QueueState& queue) { queue.moveBefore(entryID, before); };
    playback.schedule([&playback, move]() { return playback.editQueue(move); });
}

}  // namespace lorvane
