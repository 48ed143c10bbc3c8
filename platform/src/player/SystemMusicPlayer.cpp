// The simulated player: position on the continuous clock, entries ending by timers, stations
// filled ahead from the music service layer.
#include "Platform/player/SystemMusicPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "LorvaneAsync/Spawn.h"
#include "Platform/player/PlayerError.h"

namespace lorvane::platform {

namespace {

// Rounds up to a whole tick, so a timer never wakes just before the position it was set for.
async::Duration seconds(double value) {
    return std::chrono::ceil<async::Duration>(std::chrono::duration<double>(value));
}

}  // namespace

SystemMusicPlayer::SystemMusicPlayer(async::Executor& executor, async::ContinuousClock& clock,
                                     StationTracksSource& stations)
    : executor_(executor), clock_(clock), stations_(stations), queue_(std::make_shared<PlayerQueue>()),
      anchorInstant_(clock.now()), scope_(executor) {
    queue_->setChangeHook([this](PlayerQueue::Change change) { queueDidChange(change); });
}

// The queue is shared and can outlive the player, so its hook, which holds this, is removed.
// Fetches still in progress hold their own reference to the alive flag and read it before they
// touch the player.
SystemMusicPlayer::~SystemMusicPlayer() {
    *alive_ = false;
    if (queue_) queue_->setChangeHook(nullptr);
}

// A missing, infinite, zero or negative duration falls back to the default, so the timer gets a
// finite, positive length.
double SystemMusicPlayer::entryLength(const PlayerQueueEntry& entry) const {
    const PlayerSong* song = entry.song();
    if (song && song->duration && std::isfinite(*song->duration) && *song->duration > 0) return *song->duration;
    return defaultSongLength;
}

// The old queue is unhooked first, or its later edits would still reset this player. A null queue
// is replaced by an empty one, so queue_ can be dereferenced everywhere else. The new queue starts
// stopped at 0.
void SystemMusicPlayer::setQueue(std::shared_ptr<PlayerQueue> queue) {
    if (queue_) queue_->setChangeHook(nullptr);
    queue_ = queue ? std::move(queue) : std::make_shared<PlayerQueue>();
    queue_->setChangeHook([this](PlayerQueue::Change change) { queueDidChange(change); });
    status_ = PlaybackStatus::stopped;
    atEnd_ = false;
    anchor(0);
    changed();
}

// The position is not ticked forward but worked out on demand: anchored at 30 s and playing for 12
// s, it reads 42 s. It is capped at the entry's length because the end timer can run a little
// late.
double SystemMusicPlayer::playbackTime() const {
    double position = anchorPosition_;
    if (status_ == PlaybackStatus::playing) {
        position += std::chrono::duration<double>(clock_.now() - anchorInstant_).count();
    }
    if (std::optional<PlayerQueueEntry> entry = queue_->currentEntry()) {
        position = std::min(position, entryLength(*entry));
    }
    return position;
}

// A position past the end is accepted: reads are capped at the entry's length, and if the player
// is playing the timer is due at once. Observers are not told of a seek.
void SystemMusicPlayer::setPlaybackTime(double seconds) {
    atEnd_ = false;
    anchor(std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0);
}

// Every jump in position goes with a new timer, since the old deadline was worked out from the old
// anchor.
void SystemMusicPlayer::anchor(double position) {
    anchorPosition_ = position;
    anchorInstant_ = clock_.now();
    armTimer();
}

async::Task<void> SystemMusicPlayer::prepareToPlay() {
    std::shared_ptr<PlayerQueue> queue = queue_;
    if (queue->station() && queue->entries().empty()) co_await fillStation(queue);
    // setQueue() can run while the fetch is suspended; the local pointer keeps the old queue alive
    // and shows that it was replaced.
    if (queue != queue_) co_return;
    if (queue->entries().empty()) throw PlayerError(PlayerError::Case::emptyQueue);
    if (!queue->currentIndex()) queue->moveTo(0);
}

async::Task<void> SystemMusicPlayer::play() {
    std::shared_ptr<PlayerQueue> queue = queue_;
    co_await prepareToPlay();
    if (queue != queue_) co_return;
    if (status_ == PlaybackStatus::playing) co_return;
    // Read before the status changes. Paused at 42 s for 10 s, a read after the switch to playing
    // would count the pause and give 52 s. After the end of the queue the last entry starts again
    // from 0.
    double position = atEnd_ ? 0 : playbackTime();
    atEnd_ = false;
    status_ = PlaybackStatus::playing;
    anchor(position);
    changed();
}

void SystemMusicPlayer::pause() {
    if (status_ != PlaybackStatus::playing) return;
    // Also read before the status changes, as the time since the anchor counts only while playing.
    double position = playbackTime();
    status_ = PlaybackStatus::paused;
    anchor(position);
    changed();
}

void SystemMusicPlayer::stop() {
    bool wasStopped = status_ == PlaybackStatus::stopped;
    status_ = PlaybackStatus::stopped;
    atEnd_ = false;
    anchor(0);
    if (!wasStopped) changed();
}

async::Task<void> SystemMusicPlayer::skipToNextEntry() {
    std::shared_ptr<PlayerQueue> queue = queue_;
    std::optional<std::size_t> index = queue->currentIndex();
    // On a station's last entry more songs are fetched before the skip. With 10 entries and index
    // 9, 9 + 1 >= 10 holds. A failed fetch reaches the caller, unlike one in the background
    // refill.
    if (queue->station() && !queue->entries().empty() && index && *index + 1 >= queue->entries().size()) {
        co_await fillStation(queue);
        if (queue != queue_) co_return;
        // Read again, because the current entry can have moved during the fetch.
        index = queue->currentIndex();
    }
    if (!index) co_return;
    if (*index + 1 < queue->entries().size()) {
        queue->moveTo(*index + 1);
        co_return;
    }
    endOfQueue();
}

async::Task<void> SystemMusicPlayer::skipToPreviousEntry() {
    std::optional<std::size_t> index = queue_->currentIndex();
    if (!index) co_return;
    if (*index == 0) {
        setPlaybackTime(0);
        co_return;
    }
    queue_->moveTo(*index - 1);
}

// Each handler is called for one change only; to hear of the next one it must register again.
void SystemMusicPlayer::observeOnce(std::function<void()> handler) {
    observers_.push_back(std::move(handler));
}

// Only a new current entry resets the position and looks at the station's supply. Other edits
// leave the timer running.
void SystemMusicPlayer::queueDidChange(PlayerQueue::Change change) {
    if (change == PlayerQueue::Change::currentEntry) {
        atEnd_ = false;
        anchor(0);
        refillStationIfLow();
    }
    changed();
}

// Replaces the end timer, and leaves none unless an entry is playing. Raising the generation makes
// any earlier timer stale: should its sleep still finish, the numbers differ and it does nothing.
void SystemMusicPlayer::armTimer() {
    ++timerGeneration_;
    if (timer_) timer_.cancel();
    timer_ = {};
    if (status_ != PlaybackStatus::playing) return;
    std::optional<PlayerQueueEntry> entry = queue_->currentEntry();
    if (!entry) return;
    double length = entryLength(*entry);
    async::Instant deadline = anchorInstant_ + seconds(std::max(length - anchorPosition_, 0.0));
    std::uint64_t generation = timerGeneration_;
    auto body = [this, deadline, generation]() -> async::Task<void> {
        co_await clock_.sleepUntil(deadline);
        if (generation == timerGeneration_) entryDidEnd();
    };
    timer_ = scope_.spawn(body);
}

void SystemMusicPlayer::entryDidEnd() {
    std::optional<std::size_t> index = queue_->currentIndex();
    if (!index) return;
    if (*index + 1 < queue_->entries().size()) {
        queue_->moveTo(*index + 1);
        return;
    }
    endOfQueue();
}

// Rests paused at the last entry's full length, with atEnd_ set so that play() starts over. The
// status is changed before armTimer(), which then only clears the old timer.
void SystemMusicPlayer::endOfQueue() {
    std::optional<PlayerQueueEntry> entry = queue_->currentEntry();
    if (!entry) return;
    bool wasPlaying = status_ == PlaybackStatus::playing;
    status_ = PlaybackStatus::paused;
    atEnd_ = true;
    anchorPosition_ = entryLength(*entry);
    anchorInstant_ = clock_.now();
    armTimer();
    if (wasPlaying) changed();
}

async::Task<void> SystemMusicPlayer::fillStation(std::shared_ptr<PlayerQueue> queue) {
    if (!queue->station()) co_return;
    // Copied before the wait, since alive_ itself cannot be read once the player is gone.
    std::shared_ptr<bool> alive = alive_;
    std::vector<PlayerSong> songs = co_await stations_.stationTracks(*queue->station(), stationBatch);
    if (!*alive) co_return;
    queue->appendStationSongs(songs);
}

void SystemMusicPlayer::refillStationIfLow() {
    std::shared_ptr<PlayerQueue> queue = queue_;
    // One refill runs at a time. Its own append can select a first entry and so lead back here,
    // where filling_ stops a second fetch.
    if (filling_ || !queue->station() || !queue->currentIndex()) return;
    // The entries after the current one: 10 entries at index 7 leave 10 - 7 - 1 = 2.
    std::size_t following = queue->entries().size() - *queue->currentIndex() - 1;
    if (following > stationRefillAt) return;
    filling_ = true;
    std::shared_ptr<bool> alive = alive_;
    auto body = [this, queue, alive]() -> async::Task<void> {
        try {
            co_await fillStation(queue);
        } catch (...) {
            // A failed refill leaves the station's queue as it was; the next entry change retries.
        }
        if (*alive) filling_ = false;
    };
    scope_.spawn(body);
}

void SystemMusicPlayer::changed() {
    std::vector<std::function<void()>> observers;
    // The list is emptied before any handler is posted, so a handler that registers again waits
    // for the next change. Posting also keeps handlers from running in the middle of a player
    // update.
    observers.swap(observers_);
    for (std::function<void()>& observer : observers) executor_.post(std::move(observer));
}

}  // namespace lorvane::platform
