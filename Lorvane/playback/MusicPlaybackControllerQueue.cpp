// Handing the application queue to the player: the first window, the player entries read
// from the catalog, installing a new player queue, and growing it four entries at a time.
#include <unordered_set>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/playback/QueueWindow.h"
#include "Lorvane/playback/MusicPlaybackController.h"

namespace lorvane {

using Stage = PlaybackHistoryDiagnostic::Stage;

// Stamps lastCommandAt_ before the operation is enqueued, so time spent inside enqueue does not
// shift it.
async::Task<void> MusicPlaybackController::runEntry(Operation operation) {
    lastCommandAt_ = wallClock_.now();
    co_await enqueuePausingExpansion(true, std::move(operation));
}

// Stops the running expansion before the operation and looks for a new batch afterwards, on
// success and failure alike. The exception is held until expandIfNeeded has run, because
// rethrowing inside the catch would leave a still valid queue without its expansion.
async::Task<void> MusicPlaybackController::enqueuePausingExpansion(bool preparing, Operation operation) {
    cancelExpansion();
    std::exception_ptr failure;
    try {
        co_await enqueue(preparing, std::move(operation));
    } catch (...) {
        failure = std::current_exception();
    }
    expandIfNeeded();
    if (failure) std::rethrow_exception(failure);
}

async::Task<void> MusicPlaybackController::playQueue(QueueState queue, bool startsPlaying) {
    // The closure holds its own copy of the queue, and replacePlayerQueue takes its arguments by
    // value, so neither the caller's QueueState nor the closure has to outlive the returned task.
    Operation operation = [this, queue, startsPlaying](UUID epoch) {
        return replacePlayerQueue(epoch, queue, startsPlaying);
    };
    co_await runEntry(std::move(operation));
}

// Entry ids key playerEntries_ and are what occurrenceByPlayerID_ maps to, so a repeated id would
// merge two positions into one. Ids A, B, A throw at the third entry; the same track may appear
// twice under different ids.
void MusicPlaybackController::requireUniqueEntryIDs(const std::vector<QueueEntry>& entries) {
    std::unordered_set<UUID> ids;
    ids.reserve(entries.size());
    for (const QueueEntry& entry : entries) {
        if (!ids.insert(entry.id).second) throw PlaybackError(PlaybackError::Case::invalidQueue);
    }
}

// Does everything that depends on the input or the catalog before assigning desired_, so a bad
// queue or a failed song lookup leaves the previous application queue in place.
async::Task<void> MusicPlaybackController::replacePlayerQueue(UUID epoch, QueueState queue, bool startsPlaying) {
    requireUniqueEntryIDs(queue.entries);
    UUID start;
    // The queue's current entry wins; without one, playback starts at the first entry, and only a
    // queue with neither counts as empty.
    if (queue.currentEntryID) {
        start = *queue.currentEntryID;
    } else if (!queue.entries.empty()) {
        start = queue.entries.front().id;
    } else {
        throw PlaybackError(PlaybackError::Case::emptyQueue);
    }
    std::vector<QueueEntry> window = QueueWindow::initial(queue.entries, start);
    if (window.empty()) throw PlaybackError(PlaybackError::Case::entryUnavailable);
    std::vector<platform::PlayerQueueEntry> entries = co_await makePlayerEntries(window, epoch, std::nullopt);
    // Cancelled again although enqueuePausingExpansion already did so: a refresh during the
    // catalog lookups ends in expandIfNeeded and may have started a batch for the old queue.
    cancelExpansion();
    desired_ = std::move(queue.entries);
    co_await installPlayerQueue(std::move(window), std::move(entries), start, epoch, startsPlaying);
}

// Returns exactly one player entry per window entry, in the same order, since callers pair the two
// lists by index. Commands pass no generation; an expansion passes its own, so that
// cancelExpansion stops it between songs.
async::Task<std::vector<platform::PlayerQueueEntry>> MusicPlaybackController::makePlayerEntries(
    std::vector<QueueEntry> window, UUID epoch, std::optional<UUID> generation) {
    std::vector<platform::PlayerQueueEntry> result;
    result.reserve(window.size());
    for (const QueueEntry& entry : window) {
        auto known = playerEntries_.find(entry.id);
        if (known != playerEntries_.end()) {
            auto managed = std::find_if(managed_.begin(), managed_.end(),
                                        [&](const QueueEntry& candidate) { return candidate.id == entry.id; });
            // A known id is reused only while it still names the same track in managed_. Otherwise
            // the player's existing entry would play a different song from the one the queue
            // shows.
            if (managed == managed_.end() || managed->track.id != entry.track.id) {
                throw PlaybackError(PlaybackError::Case::invalidQueue);
            }
            result.push_back(known->second);
            continue;
        }
        platform::PlayerSong song = co_await catalog_.song(entry.track);
        // Both checks follow the await because a newer command or a cancelled expansion can
        // overtake this coroutine while the catalog answers.
        checkEpoch(epoch);
        if (generation && *generation != expansionGeneration_) throw async::CancellationError();
        result.push_back(platform::PlayerQueueEntry::forSong(std::move(song)));
    }
    co_return result;
}

async::Task<void> MusicPlaybackController::installPlayerQueue(std::vector<QueueEntry> window,
                                                              std::vector<platform::PlayerQueueEntry> entries,
                                                              UUID start, UUID epoch, bool startsPlaying) {
    // The player queue is built from the songs alone, with no start position passed along, so the
    // entry to start with has to be the window's first.
    if (window.empty() || window.front().id != start) throw PlaybackError(PlaybackError::Case::entryUnavailable);
    std::vector<platform::PlayerSong> songs;
    for (const platform::PlayerQueueEntry& entry : entries) {
        if (const platform::PlayerSong* song = entry.song()) songs.push_back(*song);
    }
    // Entries without a song were skipped above, so 5 window entries giving 4 songs are refused
    // here, before managed_ changes and positions stop lining up.
    if (songs.size() != window.size()) throw PlaybackError(PlaybackError::Case::invalidQueue);
    managed_ = std::move(window);
    setIsStation(false);
    std::shared_ptr<platform::PlayerQueue> queue = platform::PlayerQueue::make(std::move(songs));
    configureQueue(*queue);
    // Only songs went into the new queue, so the map is built from the queue's own entries and not
    // from those passed in. This happens before setQueue, so that a refresh can already resolve
    // the current entry.
    rebuildOccurrenceMap(queue->entries());
    player_.setQueue(queue);
    listeningHistory_.observe(*player_.queue(), Stage::installed, std::nullopt);
    observePlayer();
    if (startsPlaying) {
        co_await player_.play();
    } else {
        co_await player_.prepareToPlay();
    }
    checkEpoch(epoch);
    listeningHistory_.observe(*player_.queue(), Stage::ready, playerIsPlaying());
}

// The new generation makes a running expansion fail its own comparisons even where the task's
// cancellation goes unnoticed. Clearing expansionFailed_ lets the next expandIfNeeded try again
// after an earlier failure.
void MusicPlaybackController::cancelExpansion() {
    expansionGeneration_ = UUID::random();
    expansionFailed_ = false;
    if (expansionTask_) expansionTask_->cancel();
    expansionTask_.reset();
}

// Starts at most one batch at a time: a stored task, a station or an earlier failure blocks it.
// Since refresh calls this too, without the failure flag a broken lookup would be retried on each
// refresh.
void MusicPlaybackController::expandIfNeeded() {
    if (isStation_ || expansionFailed_ || expansionTask_) return;
    if (QueueWindow::nextBatch(desired_, managed_, currentEntryID_).empty()) return;
    UUID generation = expansionGeneration_;
    QPointer<MusicPlaybackController> self(this);
    auto body = [self, generation]() -> async::Task<void> {
        if (!self) co_return;
        co_await self->runExpansion(generation);
    };
    expansionTask_ = tasks_.spawn(body);
}

async::Task<void> MusicPlaybackController::runExpansion(UUID generation) {
    Operation operation = [this, generation](UUID epoch) { return expandPlayerQueue(epoch, generation); };
    std::exception_ptr failure;
    try {
        co_await enqueue(false, std::move(operation));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A cancelled or superseded expansion ends silently. A real failure is reported once and
        // blocks further batches until cancelExpansion clears the flag.
        const bool cancelled = async::isCancellationError(failure);
        if (!cancelled && expansionGeneration_ == generation) {
            expansionFailed_ = true;
            if (didFail) didFail(PlaybackError(PlaybackError::Case::operationFailed));
        }
    }
    // After a cancellation expansionTask_ may already hold a newer task, which an unconditional
    // reset would drop.
    if (expansionGeneration_ == generation) expansionTask_.reset();
}

async::Task<void> MusicPlaybackController::expandPlayerQueue(UUID epoch, UUID generation) {
    if (expansionGeneration_ != generation) throw async::CancellationError();
    // The batch is computed again when the operation runs, as the current entry may have moved
    // since expandIfNeeded looked.
    std::vector<QueueEntry> batch = QueueWindow::nextBatch(desired_, managed_, currentEntryID_);
    if (batch.empty()) co_return;
    std::vector<platform::PlayerQueueEntry> entries = co_await makePlayerEntries(batch, epoch, generation);
    if (expansionGeneration_ != generation) throw async::CancellationError();
    // Brings the maps and current entry up to date with the player before its list is read and
    // extended.
    refresh();
    std::vector<platform::PlayerQueueEntry> extended = player_.queue()->entries();
    extended.insert(extended.end(), entries.begin(), entries.end());
    // managed_ and the player's list grow by the same batch, so index i still means the same
    // entry: 6 managed entries and a batch of 4 give 10 on both sides. The map is rebuilt before
    // setEntries so that the new ids resolve at once.
    managed_.insert(managed_.end(), batch.begin(), batch.end());
    rebuildOccurrenceMap(extended);
    player_.queue()->setEntries(std::move(extended));
}

}  // namespace lorvane
