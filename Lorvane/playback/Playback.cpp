// The playback model: its chain of commands, following the player, saving the session, the
// now-playing values and the reset.
#include "Lorvane/playback/Playback.h"

#include <algorithm>

#include <QPointer>

#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/AssignChanged.h"
#include "LorvaneCore/playback/PlaybackPosition.h"
#include "Lorvane/storage/StoreFailureLog.h"

namespace lorvane {

Playback::Playback(Parts parts)
    : userData_(parts.userData), taste_(parts.taste), session_(parts.session), player_(parts.player),
      recorder_(parts.recorder), executor_(parts.executor), wallClock_(parts.wallClock), access_(parts.access),
      errors_(parts.errors), log_("Playback", parts.logSink) {
    QPointer<Playback> self(this);
    recorder_.artworkSources = [self] { return self ? self->artworkSourceTracks() : std::vector<Track>(); };
    player_.didUpdate = [self] {
        if (self) self->playerDidUpdate();
    };
    player_.didFail = [self](const PlaybackError& error) {
        if (self) self->playerDidFail(error);
    };
    session_.didFail = [self](std::exception_ptr error) {
        if (self) self->fail(std::move(error));
    };
}

Playback::~Playback() = default;

void Playback::setQueue(QueueState queue) {
    if (queue_ == queue) return;
    queue_ = std::move(queue);
    emit queueChanged();
}

void Playback::setStationResource(std::optional<MusicResource> station) {
    assignChanged(*this, stationResource_, std::move(station), &Playback::stationResourceChanged);
}

void Playback::setPreviewTrack(std::optional<Track> track) {
    assignChanged(*this, previewTrack_, std::move(track), &Playback::previewTrackChanged);
}

void Playback::setCurrentInPlace(const UUID& entryID) {
    queue_.currentEntryID = entryID;
    emit queueChanged();
}

void Playback::fail(std::exception_ptr error) const {
    log_.error("Playback command failed: error=%{public}s", StoreFailureLog::errorText(error));
    errors_.presentError(std::move(error));
}

async::TaskHandle<void> Playback::schedule(Operation operation) {
    std::optional<async::TaskHandle<void>> previous = queueTask_;
    UUID id = UUID::random();
    UUID generation = access_.authorizationGeneration();
    queueTaskID_ = id;
    auto body = [this, previous, generation, id, operation]() {
        return runScheduled(previous, generation, id, operation);
    };
    async::TaskHandle<void> task = async::spawn(executor_, body);
    queueTask_ = task;
    return task;
}

async::Task<void> Playback::runScheduled(std::optional<async::TaskHandle<void>> previous, UUID generation, UUID id,
                                         Operation operation) {
    if (previous) {
        try {
            co_await previous->value();
        } catch (...) {
            // The chain's commands report their own failures.
        }
    }
    if (access_.authorizationGeneration() == generation) {
        try {
            co_await operation();
        } catch (...) {
            // Only a reset's cancellation ends a command here; it passes silently.
        }
    }
    if (queueTaskID_ == id) queueTask_.reset();
}

async::Task<void> Playback::scheduleAndWait(Operation operation) {
    async::TaskHandle<void> task = schedule(std::move(operation));
    co_await task.value();
}

void Playback::playerDidUpdate() {
    bool force = recorder_.sample(player_);
    followPlayerEntry(player_.currentEntryID());
    saveSession(force);
    emit observed();
}

void Playback::playerDidFail(const PlaybackError& error) {
    fail(std::make_exception_ptr(error));
}

void Playback::followPlayerEntry(const std::optional<UUID>& entryID) {
    if (!entryID || entryID == queue_.currentEntryID) return;
    bool known = std::any_of(queue_.entries.begin(), queue_.entries.end(),
                             [&](const QueueEntry& entry) { return entry.id == *entryID; });
    if (known) setCurrentInPlace(*entryID);
}

void Playback::syncCurrentEntry() {
    std::optional<UUID> entryID = player_.currentEntryID();
    if (!entryID) return;
    bool known = std::any_of(queue_.entries.begin(), queue_.entries.end(),
                             [&](const QueueEntry& entry) { return entry.id == *entryID; });
    if (known) setCurrentInPlace(*entryID);
}

std::vector<Track> Playback::artworkSourceTracks() const {
    std::vector<Track> tracks;
    for (const QueueEntry& entry : queue_.entries) tracks.push_back(entry.track);
    if (page_) tracks.insert(tracks.end(), page_->tracks().begin(), page_->tracks().end());
    return tracks;
}

void Playback::saveSession(bool force) {
    if (access_.isSampleMode()) return;
    if (session_.restored()) return;
    if (player_.isStation()) return;
    // A queue built without playing has no current entry and is kept all the same; an empty
    // queue, or a current entry that names none of the queue's, is no queue to keep.
    if (queue_.entries.empty() || (queue_.currentEntryID && !queue_.currentEntry())) return;
    // A change of taste whose prune has not had its turn yet (a quit right after a rest, or while
    // the player is busy) saves the queue as the prune will leave it: the next start never brings
    // back a song the user kept out.
    std::optional<QueueState> pruned;
    if (session_.checkpointDue(force)) pruned = withoutExcludedUpcoming(queue_);
    try {
        session_.checkpoint(pruned ? *pruned : queue_, force, player_.playbackTime());
    } catch (...) {
        fail(std::current_exception());
    }
}

std::optional<QueueState> Playback::withoutExcludedUpcoming(const QueueState& queue) const {
    QueueState pruned = queue;
    pruneExcludedEntries(pruned);
    if (pruned.entries.size() == queue.entries.size()) return std::nullopt;
    return pruned;
}

void Playback::restoreSavedQueue() {
    std::optional<PlaybackSession> session = session_.restore();
    if (!session) return;
    QueueState queue = std::move(session->queue);
    // A rest or dislike saved moments before the process was killed outlives the queue's
    // checkpoint that would have followed it: the songs it keeps out leave before anything shows
    // or plays the queue, and the stored session with them. Asking of a song builds the lookup of
    // preferences on the main loop before the start's preparation does: only when a song is kept out.
    const Date now = wallClock_.now();
    const auto& preferences = userData_.snapshot()->preferences;
    const bool anyKeptOut = std::any_of(preferences.begin(), preferences.end(),
                                        [now](const TrackPreference& preference) { return !preference.isAvailable(now); });
    if (anyKeptOut) {
        if (std::optional<QueueState> pruned = withoutExcludedUpcoming(queue)) {
            queue = std::move(*pruned);
            try {
                session_.replaceQueue(queue);
            } catch (...) {
                fail(std::current_exception());
            }
        }
    }
    setQueue(std::move(queue));
}

std::optional<Track> Playback::displayedTrack() const {
    if (previewTrack_) return previewTrack_;
    if (player_.nowPlaying()) return player_.nowPlaying();
    if (const std::optional<PlaybackSession>& restored = session_.restored()) {
        if (std::optional<QueueEntry> current = restored->queue.currentEntry()) return current->track;
    }
    return std::nullopt;
}

double Playback::displayedPosition() const {
    if (const std::optional<PlaybackSession>& restored = session_.restored()) {
        return PlaybackPosition::shown(restored->resumePosition(), displayedDuration());
    }
    return PlaybackPosition::shown(player_.playbackTime(), displayedDuration());
}

double Playback::livePosition() const {
    if (const std::optional<PlaybackSession>& restored = session_.restored()) {
        return PlaybackPosition::shown(restored->resumePosition(), displayedDuration());
    }
    return PlaybackPosition::shown(player_.currentPlaybackTime(), displayedDuration());
}

double Playback::displayedDuration() const {
    if (previewTrack_ && previewTrack_->duration) return *previewTrack_->duration;
    if (const std::optional<PlaybackSession>& restored = session_.restored()) {
        std::optional<QueueEntry> current = restored->queue.currentEntry();
        if (current && current->track.duration) return *current->track.duration;
    }
    return player_.playbackDuration();
}

void Playback::reset() {
    if (queueTask_) queueTask_->cancel();
    queueTaskID_ = UUID::random();
    recorder_.reset();
    setPreviewTrack(std::nullopt);
    player_.reset();
    session_.store().clear();
    session_.setRestored(std::nullopt);
    session_.lastCheckpoint.reset();
}

void Playback::showSampleStation(MusicResource station, std::vector<Track> songs) {
    setStationResource(std::move(station));
    player_.showStation(std::move(songs));
}

}  // namespace lorvane
