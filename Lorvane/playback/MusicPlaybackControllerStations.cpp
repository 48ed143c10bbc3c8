// Stations, songs added to a station, next and previous, jumping to an entry, resuming at a
// position, and following the application queue's edits without interrupting the song.
#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneCore/playback/QueueWindow.h"
#include "Lorvane/playback/MusicPlaybackController.h"

namespace lorvane {

using Stage = PlaybackHistoryDiagnostic::Stage;

async::Task<void> MusicPlaybackController::playStation(MusicResource station) {
    Operation operation = [this, station](UUID epoch) { return startStation(epoch, station); };
    co_await runEntry(std::move(operation));
}

async::Task<void> MusicPlaybackController::step(int offset) {
    Operation operation = [this, offset](UUID epoch) { return performStep(epoch, offset); };
    co_await runEntry(std::move(operation));
}

async::Task<void> MusicPlaybackController::playEntry(UUID entryID) {
    Operation operation = [this, entryID](UUID epoch) { return jump(entryID, epoch, true); };
    co_await runEntry(std::move(operation));
}

// The station is loaded before anything is cleared, so a failed lookup leaves the current queue
// and its expansion state alone.
async::Task<void> MusicPlaybackController::startStation(UUID epoch, MusicResource resource) {
    platform::PlayerStation station = co_await catalog_.station(resource);
    checkEpoch(epoch);
    cancelExpansion();
    desired_.clear();
    managed_.clear();
    // With managed_ already empty this clears both maps, so no entry of the former queue can be
    // matched against the station's.
    rebuildOccurrenceMap({});
    // Set before the player gets the station, so that a refresh neither maps its entries nor
    // starts an expansion.
    setIsStation(true);
    std::shared_ptr<platform::PlayerQueue> queue = platform::PlayerQueue::make(station);
    configureQueue(*queue);
    player_.setQueue(queue);
    listeningHistory_.observe(*player_.queue(), Stage::installed, std::nullopt);
    observePlayer();
    co_await player_.play();
    checkEpoch(epoch);
    listeningHistory_.observe(*player_.queue(), Stage::ready, playerIsPlaying());
}

async::Task<void> MusicPlaybackController::insertAfterCurrent(UUID epoch, std::vector<Track> tracks) {
    if (!isStation_) throw PlaybackError(PlaybackError::Case::stationQueueUnavailable);
    // Each song goes directly behind the current entry, pushing earlier ones back, so the list is
    // walked in reverse: for A, B, C the inserts are C, B, A and the songs play as A, B, C.
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it) {
        platform::PlayerSong song = co_await catalog_.song(*it);
        // Checked before the insert, as the queue may have been replaced while the song was
        // loading.
        checkEpoch(epoch);
        player_.queue()->insertAfterCurrentEntry(std::move(song));
        checkEpoch(epoch);
    }
}

// Steps through desired_, which can reach beyond the window the player holds. In a station, or
// when there is no entry at that offset, the player's own skip is used, and an offset of 0 or less
// goes back.
async::Task<void> MusicPlaybackController::performStep(UUID epoch, int offset) {
    refresh();
    if (!isStation_) {
        if (std::optional<UUID> target = QueueWindow::entryID(desired_, currentEntryID_, offset)) {
            // Passes on the present playing state, so a step while paused stays paused.
            co_await jump(*target, epoch, playerIsPlaying());
            co_return;
        }
    }
    if (offset >= 1) {
        co_await player_.skipToNextEntry();
    } else {
        co_await player_.skipToPreviousEntry();
    }
    checkEpoch(epoch);
}

// Looks the entry up in the whole application queue. One the player already holds is made current
// in place; any other gets a new window starting at it, while desired_ stays as it is.
async::Task<void> MusicPlaybackController::jump(UUID entryID, UUID epoch, bool startsPlaying) {
    refresh();
    if (isStation_) throw PlaybackError(PlaybackError::Case::entryUnavailable);
    if (std::none_of(desired_.begin(), desired_.end(), [&](const QueueEntry& entry) { return entry.id == entryID; })) {
        throw PlaybackError(PlaybackError::Case::entryUnavailable);
    }
    auto known = playerEntries_.find(entryID);
    if (known != playerEntries_.end()) {
        player_.queue()->setCurrentEntry(known->second);
        if (startsPlaying) co_await player_.play();
        checkEpoch(epoch);
        co_return;
    }
    std::vector<QueueEntry> window = QueueWindow::initial(desired_, entryID);
    std::vector<platform::PlayerQueueEntry> entries = co_await makePlayerEntries(window, epoch, std::nullopt);
    // The refresh at the top may have started an expansion for the old window, and its batch must
    // not be appended to the new one.
    cancelExpansion();
    co_await installPlayerQueue(std::move(window), std::move(entries), entryID, epoch, startsPlaying);
}

async::Task<void> MusicPlaybackController::resume(UUID epoch, double seconds) {
    // A negative or NaN position starts from 0, since both fail the comparison.
    player_.setPlaybackTime(seconds >= 0 ? seconds : 0);
    emit playbackTimeJumped();
    co_await player_.play();
    checkEpoch(epoch);
}

// Looks known entries up again, because the refresh after loading may have rebuilt playerEntries_
// since the fresh list was made. Keeping the player's own entry, and so its id, is what lets the
// current song go on undisturbed.
std::vector<platform::PlayerQueueEntry> MusicPlaybackController::reusePlayerEntries(
    const std::vector<QueueEntry>& window, const std::vector<platform::PlayerQueueEntry>& fresh) const {
    std::vector<platform::PlayerQueueEntry> merged;
    for (std::size_t i = 0; i < window.size() && i < fresh.size(); ++i) {
        auto known = playerEntries_.find(window[i].id);
        merged.push_back(known != playerEntries_.end() ? known->second : fresh[i]);
    }
    return merged;
}

async::Task<void> MusicPlaybackController::updateQueue(UUID epoch, QueueState queue) {
    if (isStation_) throw PlaybackError(PlaybackError::Case::stationQueueUnavailable);
    requireUniqueEntryIDs(queue.entries);
    refresh();
    // Without an entry of its own the player has nothing to keep playing: the edited queue's
    // current entry anchors the new window, and no current entry is restored afterwards, so an
    // edit made after the queue ended still applies.
    bool anchoredOnPlayer = currentEntryID_.has_value();
    std::optional<UUID> anchor = anchoredOnPlayer ? currentEntryID_ : queue.currentEntryID;
    if (!anchor) throw PlaybackError(PlaybackError::Case::entryUnavailable);
    auto inQueue = [&](const UUID& id) {
        return std::any_of(queue.entries.begin(), queue.entries.end(),
                           [&](const QueueEntry& entry) { return entry.id == id; });
    };
    if (!inQueue(*anchor)) throw PlaybackError(PlaybackError::Case::currentEntryRemoved);
    std::vector<QueueEntry> window = QueueWindow::initial(queue.entries, *anchor);
    std::vector<platform::PlayerQueueEntry> fresh = co_await makePlayerEntries(window, epoch, std::nullopt);
    // The player may have moved to another song during the lookups, so the current entry is read
    // again before anything is replaced.
    refresh();
    std::optional<UUID> current = currentEntryID_;
    bool currentInWindow = current && std::any_of(window.begin(), window.end(),
                                                  [&](const QueueEntry& entry) { return entry.id == *current; });
    // If the window starts at B and the player has meanwhile reached C, the edit goes on only if C
    // is in the window. If the player had an entry before and has none now, it is refused; if it
    // had none at either point, it goes on.
    if (current ? !currentInWindow : anchoredOnPlayer) throw PlaybackError(PlaybackError::Case::invalidQueue);
    std::vector<platform::PlayerQueueEntry> merged = reusePlayerEntries(window, fresh);
    // Position and playing state are read before setEntries, since the player may change both when
    // its list is replaced.
    double position = player_.playbackTime();
    bool wasPlaying = playerIsPlaying();
    cancelExpansion();
    desired_ = std::move(queue.entries);
    managed_ = std::move(window);
    rebuildOccurrenceMap(merged);
    player_.queue()->setEntries(merged);
    // Without a current entry in the player there is no position to restore, and the new list
    // alone completes the edit.
    if (!current) co_return;
    auto target = playerEntries_.find(*current);
    if (target == playerEntries_.end()) co_return;
    std::optional<platform::PlayerQueueEntry> playing = player_.queue()->currentEntry();
    // If the player is still on the right entry, nothing more is touched: setting the entry or the
    // time again could interrupt the song.
    if (playing && playing->id == target->second.id) co_return;
    // The player has left the song, so the entry is selected first and the saved position applied
    // to it. Playback resumes only if it was running before the edit.
    player_.queue()->setCurrentEntry(target->second);
    player_.setPlaybackTime(position);
    if (wasPlaying) {
        co_await player_.play();
        checkEpoch(epoch);
    }
}

}  // namespace lorvane
