// The application's music player, simulated on the continuous clock and silent: no protected
// stream can be played on this platform, so the player keeps the queue, the status and the
// position exactly as a real one would and lets the clock move through the songs.
//
// Where a real player is free to choose, this one:
// - counts the position from where it was set while playing; an entry ends after its song's
//   duration (180 s without one) and the next starts at 0;
// - at the end of the queue pauses on the last entry at its end; play then restarts that entry,
//   and so does skipping next there; skipping back on the first entry seeks to 0;
// - fills a station's queue through the music service layer, four songs at first and four more
//   whenever two or fewer follow the current one; live radio too, since no stream can be played
//   here: the service chooses its songs as for any station that no artist or song seeds;
// - fails play only when there is nothing to play, a station that gives no songs included.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsync/TaskScope.h"
#include "Platform/player/PlayerQueue.h"
#include "Platform/player/StationTracksSource.h"

namespace lorvane::platform {

class SystemMusicPlayer {
public:
    enum class PlaybackStatus { stopped, playing, paused };

    static constexpr double defaultSongLength = 180;
    static constexpr int stationBatch = 4;
    static constexpr std::size_t stationRefillAt = 2;

    SystemMusicPlayer(async::Executor& executor, async::ContinuousClock& clock, StationTracksSource& stations);
    ~SystemMusicPlayer();
    SystemMusicPlayer(const SystemMusicPlayer&) = delete;
    SystemMusicPlayer& operator=(const SystemMusicPlayer&) = delete;

    const std::shared_ptr<PlayerQueue>& queue() const { return queue_; }
    // Installs a new queue, stopped at the start of its first entry.
    void setQueue(std::shared_ptr<PlayerQueue> queue);

    PlaybackStatus playbackStatus() const { return status_; }
    // Seconds into the current entry.
    double playbackTime() const;
    void setPlaybackTime(double seconds);

    // Fails with PlayerError emptyQueue when there is nothing to play.
    async::Task<void> play();
    async::Task<void> prepareToPlay();
    void pause();
    void stop();
    async::Task<void> skipToNextEntry();
    async::Task<void> skipToPreviousEntry();

    // Calls the handler once, from the executor, after the next change of the status, the
    // current entry or the entry list (a new queue included).
    void observeOnce(std::function<void()> handler);

private:
    double entryLength(const PlayerQueueEntry& entry) const;
    void queueDidChange(PlayerQueue::Change change);
    void anchor(double position);
    void armTimer();
    void entryDidEnd();
    void endOfQueue();
    async::Task<void> fillStation(std::shared_ptr<PlayerQueue> queue);
    void refillStationIfLow();
    void changed();

    async::Executor& executor_;
    async::ContinuousClock& clock_;
    StationTracksSource& stations_;
    std::shared_ptr<PlayerQueue> queue_;
    PlaybackStatus status_ = PlaybackStatus::stopped;
    double anchorPosition_ = 0;
    async::Instant anchorInstant_;
    bool atEnd_ = false;
    std::uint64_t timerGeneration_ = 0;
    async::TaskHandle<void> timer_;
    bool filling_ = false;
    std::vector<std::function<void()>> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    async::TaskScope scope_;
};

}  // namespace lorvane::platform
