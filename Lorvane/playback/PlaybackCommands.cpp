// The play operations, the one edit path of the queue, and the rule that keeps disliked and
// resting songs out of automatic playback.
#include <algorithm>
#include <memory>

#include "LorvaneCore/model/QueueError.h"
#include "LorvaneCore/playback/QueueRefusal.h"
#include "Lorvane/playback/Playback.h"

namespace lorvane {

// Each play command wraps its work in an Operation that playWhenAllowed queues once access
// permits, while addTracks, removeEntry and pruneAfterTasteChange schedule theirs without that
// check and without waiting. Queue commands call the player first and replace queue_ and the saved
// session only after it succeeds, so a failed player call leaves the shown queue as it was.
// Changes to the existing queue go through editQueue, which works on a copy.
// allowsAutomaticPlayback is the shared taste test: a song without a preference passes, and one
// with a preference is judged against the clock at the moment of asking.
bool Playback::allowsAutomaticPlayback(const Track& song) const {
    const TrackPreference* preference = taste_.recordings().preference(song, userData_.snapshot());
    if (!preference) return true;
    return preference->isAvailable(wallClock_.now());
}

Track Playback::withKnownIdentity(const Track& song) const {
    return taste_.recordings().withKnownIdentity(song, userData_.snapshot());
}

async::Task<void> Playback::playQueue(QueueState queue) {
    // The queue is captured by value because the operation runs later, after this function has
    // returned its task.
    Operation operation = [this, queue]() { return playQueueCommand(queue, false); };
    return playWhenAllowed(std::move(operation));
}

async::Task<void> Playback::playShuffled(QueueState queue) {
    Operation operation = [this, queue]() { return playQueueCommand(queue, true); };
    return playWhenAllowed(std::move(operation));
}

async::Task<void> Playback::playWhenAllowed(Operation command, std::function<void()> beforeScheduling) {
    // Checked before anything is queued, so a refused command leaves the chain alone and
    // beforeScheduling does not run.
    if (!canPlay()) {
        explainAccess();
        co_return;
    }
    if (beforeScheduling) beforeScheduling();
    co_await scheduleAndWait(std::move(command));
}

async::Task<void> Playback::playQueueCommand(QueueState queue, bool shuffled) {
    std::exception_ptr failure;
    try {
        co_await player_.playQueue(queue, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(failure);
        co_return;
    }
    // The flag never reaches the player, which gets the same call either way; a shuffled start
    // only ends without syncCurrentEntry.
    if (shuffled) {
        session_.setRestored(std::nullopt);
        setQueue(std::move(queue));
        saveSession(true);
        co_return;
    }
    setQueue(std::move(queue));
    session_.setRestored(std::nullopt);
    saveSession(true);
    syncCurrentEntry();
}

async::Task<void> Playback::playEntry(UUID entryID) {
    Operation operation = [this, entryID]() { return playEntryCommand(entryID); };
    return playWhenAllowed(std::move(operation));
}

async::Task<void> Playback::playEntryCommand(UUID entryID) {
    std::exception_ptr failure;
    // A player that already holds a current entry of a normal queue can jump to the entry; one
    // that is idle or on a station must first be handed the whole queue with that entry selected.
    if (player_.currentEntryID() && !player_.isStation()) {
        try {
            co_await player_.playEntry(entryID);
        } catch (...) {
            failure = std::current_exception();
        }
    } else {
        QueueState copy = queue_;
        try {
            copy.select(entryID);
        } catch (...) {
            fail(std::current_exception());
            co_return;
        }
        try {
            co_await player_.playQueue(copy, true);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        fail(failure);
        co_return;
    }
    // Selected afresh from queue_, since the queue may have changed while the player was awaited;
    // storing the earlier copy would undo such a change.
    QueueState selected = queue_;
    try {
        selected.select(entryID);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    queue_ = std::move(selected);
    emit queueChanged();
    session_.setRestored(std::nullopt);
    syncCurrentEntry();
    saveSession(true);
}

async::Task<void> Playback::playLocalPlaylist(UUID entryID, UUID playlistID) {
    Operation operation = [this, entryID, playlistID]() { return playLocalPlaylistCommand(entryID, playlistID); };
    return playWhenAllowed(std::move(operation));
}

async::Task<void> Playback::playLocalPlaylistCommand(UUID entryID, UUID playlistID) {
    // Looked up when the command runs, not when it was asked for. The snapshot is held for the
    // whole command because the iterators below point into it. A missing snapshot, playlist or
    // entry ends the command without an error.
    std::shared_ptr<const UserSnapshot> snapshot = userData_.snapshot();
    if (!snapshot) co_return;
    auto playlist = std::find_if(snapshot->playlists.begin(), snapshot->playlists.end(),
                                 [&](const LocalPlaylist& candidate) { return candidate.id == playlistID; });
    if (playlist == snapshot->playlists.end()) co_return;
    auto entry = std::find_if(playlist->entries.begin(), playlist->entries.end(),
                              [&](const QueueEntry& candidate) { return candidate.id == entryID; });
    if (entry == playlist->entries.end()) co_return;
    // The start is passed as an index: the third entry of the playlist gives 2.
    QueueState queue = QueueState::playingFrom(playlist->entries, entry - playlist->entries.begin(),
                                               [this](const Track& track) { return allowsAutomaticPlayback(track); });
    // Called directly because this already runs inside the serial chain; going through playQueue
    // would wait for a command queued behind this one.
    co_await playQueueCommand(std::move(queue), false);
}

async::Task<void> Playback::playStation(MusicResource station) {
    Operation operation = [this, station]() { return playStationCommand(station); };
    std::function<void()> willStart = [this] { emit stationStarting(); };
    return playWhenAllowed(std::move(operation), std::move(willStart));
}

async::Task<void> Playback::playStationCommand(MusicResource station) {
    // Set before the player is asked, so the station is already known while it starts, and taken
    // back if starting fails.
    setStationResource(station);
    std::exception_ptr failure;
    try {
        co_await player_.playStation(station);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        setStationResource(std::nullopt);
        fail(failure);
        co_return;
    }
    // A station leaves the app's own queue empty, so the stored session is cleared instead of
    // saved.
    setQueue(QueueState());
    try {
        session_.store().clear();
    } catch (...) {
        setStationResource(std::nullopt);
        fail(std::current_exception());
        co_return;
    }
    session_.setRestored(std::nullopt);
    session_.lastCheckpoint.reset();
}

async::Task<void> Playback::editQueue(Edit edit) {
    // Shared: the player's command chain copies its operation several times, and a long queue
    // copied with each would cost more than the edit itself.
    auto edited = std::make_shared<QueueState>(queue_);
    // The edit works on the copy, so one that throws is reported and changes neither the player
    // nor queue_.
    try {
        edit(*edited);
    } catch (...) {
        fail(std::current_exception());
        co_return;
    }
    // With nothing desired in the player, or with a station on, the player is left alone and just
    // the app's queue and session change.
    if (!player_.desired().empty() && !player_.isStation()) {
        player_.cancelExpansion();
        MusicPlaybackController::Operation update = [this, edited](UUID epoch) {
            return player_.updateQueue(epoch, *edited);
        };
        std::exception_ptr failure;
        try {
            co_await player_.enqueue(true, std::move(update));
        } catch (...) {
            failure = std::current_exception();
        }
        // Comes before the failure check so that expansion, cancelled above, gets its chance to
        // resume after a failed update too.
        player_.expandIfNeeded();
        if (failure) {
            fail(failure);
            co_return;
        }
    }
    setQueue(std::move(*edited));
    // A failure here is reported but does not end the command: the player already has the edited
    // queue, so the sync and save still follow.
    try {
        session_.replaceQueue(queue_);
        if (queue_.entries.empty()) session_.queueEmptied();
    } catch (...) {
        fail(std::current_exception());
    }
    syncCurrentEntry();
    saveSession(true);
}

void Playback::addTracks(std::vector<Track> songs, std::optional<UUID> before) {
    if (songs.empty()) return;
    // All or nothing: one excluded song among ten refuses the batch, and none is added.
    for (const Track& song : songs) {
        if (!allowsAutomaticPlayback(song)) {
            fail(std::make_exception_ptr(QueueRefusal(QueueRefusal::Case::excludedFromAutomaticPlayback)));
            return;
        }
    }
    // On a station the songs go in after the current one, and before is ignored.
    if (player_.isStation()) {
        emit choseForStation(songs);
        Operation operation = [this, songs]() -> async::Task<void> {
            // The coroutine is a lambda without captures: captures live in the lambda object,
            // which may be gone when the coroutine resumes, while parameters are kept in its own
            // frame.
            return [](Playback* self, std::vector<Track> songs) -> async::Task<void> {
                MusicPlaybackController::Operation insert = [self, songs](UUID epoch) {
                    return self->player_.insertAfterCurrent(epoch, songs);
                };
                std::exception_ptr failure;
                try {
                    co_await self->player_.enqueue(false, std::move(insert));
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure) self->fail(failure);
            }(this, songs);
        };
        schedule(std::move(operation));
        return;
    }
    Edit insertTracks = [songs, before](QueueState& queue) {
        // Inserting each song before the same entry keeps their order: A then B before X gives A,
        // B, X. Each gets a fresh id, so a song may appear twice.
        for (const Track& song : songs) queue.insertBefore(QueueEntry{UUID::random(), song}, before);
    };
    Operation operation = [this, insertTracks]() { return editQueue(insertTracks); };
    schedule(std::move(operation));
}

void Playback::removeEntry(UUID entryID) {
    // Refused at once, with nothing scheduled.
    if (queue_.currentEntryID == entryID) {
        fail(std::make_exception_ptr(QueueRefusal(QueueRefusal::Case::currentEntryInUse)));
        return;
    }
    Edit remove = [entryID](QueueState& queue) { queue.remove(entryID); };
    Operation operation = [this, remove]() { return editQueue(remove); };
    schedule(std::move(operation));
}

void Playback::pruneExcludedEntries(QueueState& queue) const {
    queue.keepUpcoming([this](const Track& track) { return allowsAutomaticPlayback(track); });
}

void Playback::pruneAfterTasteChange() {
    if (player_.isStation()) return;
    // Taste is read when the edit runs, so a further change made while it waits is taken into
    // account.
    Edit prune = [this](QueueState& queue) { pruneExcludedEntries(queue); };
    Operation operation = [this, prune]() { return editQueue(prune); };
    schedule(std::move(operation));
}

}  // namespace lorvane
