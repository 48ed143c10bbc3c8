// The controller's chain, activation, consent, transport, reset and the observation of the
// player.
#include "Lorvane/playback/MusicPlaybackController.h"

#include <chrono>
#include <cmath>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

using Stage = PlaybackHistoryDiagnostic::Stage;
using platform::SystemMusicPlayer;

// Builds a controller that stores what it is given and leaves the player untouched until activate
// configures the player's queue and starts observing it. From then on a command travels from
// enqueue to runCommand, which waits for the command before it, runs the operation and ends with a
// refresh of the observed fields. Player changes and a two-second timer during playback lead to
// the same refresh. reset works outside that chain: it replaces the epoch, so commands scheduled
// earlier end as cancelled when they next check it.
MusicPlaybackController::MusicPlaybackController(PlaybackCatalog& catalog, Environment environment)
    : catalog_(catalog), executor_(environment.executor), clock_(environment.clock),
      wallClock_(environment.wallClock), player_(environment.player),
      listeningHistory_(std::move(environment.record)), tasks_(environment.executor) {}

MusicPlaybackController::~MusicPlaybackController() = default;

void MusicPlaybackController::setNowPlaying(std::optional<Track> value) {
    assign(nowPlaying_, std::move(value), &MusicPlaybackController::nowPlayingChanged);
}

void MusicPlaybackController::showStation(std::vector<Track> upcoming) {
    setIsStation(true);
    setStationUpcoming(std::move(upcoming));
}

// Asks the player itself, because isPlaying_ is as old as the last observation.
bool MusicPlaybackController::playerIsPlaying() const {
    return player_.playbackStatus() == SystemMusicPlayer::PlaybackStatus::playing;
}

// For operations to call after a wait: a reset during the wait has changed the epoch, and going on
// would act on the queue that reset installed.
void MusicPlaybackController::checkEpoch(const UUID& epoch) const {
    if (async::isCancelled() || epoch != epoch_) throw async::CancellationError();
}

// The setting is made on a queue object, so a new queue needs it too, as reset does for its empty
// one. The record pairs the wanted value with the one read back.
void MusicPlaybackController::configureQueue(platform::PlayerQueue& queue) {
    queue.setAffectsListeningHistory(listeningHistory_.isEnabled);
    if (listeningHistory_.record) {
        listeningHistory_.record(PlaybackHistoryDiagnostic{Stage::configured, listeningHistory_.isEnabled, queue.affectsListeningHistory(),
                                  std::nullopt});
    }
}

void MusicPlaybackController::activate() {
    if (isActivated_) return;
    // Set first, because observePlayer returns at once while this is false.
    isActivated_ = true;
    configureQueue(*player_.queue());
    observePlayer();
    refresh();
}

void MusicPlaybackController::setAffectsListeningHistory(bool enabled) {
    listeningHistory_.isEnabled = enabled;
    // Stays empty before activation: the value is then only stored, and activate applies it
    // through configureQueue.
    std::optional<bool> applied;
    if (isActivated_) {
        player_.queue()->setAffectsListeningHistory(enabled);
        applied = player_.queue()->affectsListeningHistory();
    }
    if (listeningHistory_.record) listeningHistory_.record(PlaybackHistoryDiagnostic{Stage::consent, enabled, applied, std::nullopt});
}

async::Task<void> MusicPlaybackController::enqueue(bool preparing, Operation operation) {
    activate();
    // The old tail is read and the new one stored with no suspension in between, so commands line
    // up: with A running, B waits for A and C waits for B.
    std::optional<async::TaskHandle<void>> previous = tail_;
    UUID epoch = epoch_;
    UUID commandID = UUID::random();
    auto body = [this, previous, epoch, preparing, operation]() {
        return runCommand(previous, epoch, preparing, operation);
    };
    async::TaskHandle<void> task = async::spawn(executor_, body);
    tail_ = task;
    tailID_ = commandID;
    std::exception_ptr failure;
    try {
        co_await task.value();
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike, so a failed command does not linger as the tail.
    releaseTail(commandID);
    if (!failure) co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const async::CancellationError&) {
        throw;
    } catch (const PlaybackError&) {
        throw;
    } catch (...) {
        throw PlaybackError(PlaybackError::Case::operationFailed);
    }
}

void MusicPlaybackController::releaseTail(const UUID& commandID) {
    // If B was enqueued while A ran, the tail is B's when A ends and must stay, or the next
    // command would not wait for B.
    if (tailID_ == commandID) {
        tail_.reset();
        tailID_.reset();
    }
}

async::Task<void> MusicPlaybackController::runCommand(std::optional<async::TaskHandle<void>> previous, UUID epoch,
                                                      bool preparing, Operation operation) {
    if (previous) {
        try {
            co_await previous->value();
        } catch (...) {
            // A predecessor's outcome does not hold up the chain.
        }
    }
    // Checked after the wait, since a reset may have come while the predecessor ran; the operation
    // then never starts.
    if (async::isCancelled() || epoch != epoch_) throw async::CancellationError();
    if (preparing) setIsPreparing(true);
    std::exception_ptr failure;
    try {
        co_await operation(epoch);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The operation may have set the player going again after reset stopped it. Later commands
        // still wait for this one, so the stop cannot hit theirs.
        if (epoch != epoch_) player_.stop();
        finishCommand(epoch);
        std::rethrow_exception(failure);
    }
    finishCommand(epoch);
}

void MusicPlaybackController::finishCommand(const UUID& epoch) {
    // reset has already cleared the preparing flag and refreshed, so a command from an older epoch
    // leaves the state alone.
    if (epoch != epoch_) return;
    setIsPreparing(false);
    refresh();
}

async::Task<void> MusicPlaybackController::togglePlayPause() {
    if (playerIsPlaying()) lastCommandAt_ = wallClock_.now();
    Operation operation = [this](UUID epoch) -> async::Task<void> {
        // The inner coroutine takes its values as parameters, which are copied into its frame;
        // captures would live in the lambda object and could be gone when it resumes.
        return [](MusicPlaybackController* self, UUID epoch) -> async::Task<void> {
            // Decided when the command's turn comes, so the second of two quick toggles sees what
            // the first one did.
            if (self->playerIsPlaying()) {
                self->player_.pause();
                co_return;
            }
            co_await self->player_.play();
            self->checkEpoch(epoch);
        }(this, epoch);
    };
    co_await enqueuePausingExpansion(false, std::move(operation));
}

double MusicPlaybackController::currentPlaybackTime() const {
    if (!isActivated_) return playbackTime_;
    double time = player_.playbackTime();
    // A NaN, infinite or negative position from the player counts as the start.
    return std::isfinite(time) && time >= 0 ? time : 0;
}

void MusicPlaybackController::seek(double seconds) {
    if (!std::isfinite(seconds) || isStation_) return;
    activate();
    // enqueue takes the epoch when the spawned task runs, which may be after a reset. Comparing it
    // with the epoch of the call drops a seek meant for the earlier queue.
    UUID epochAtCall = epoch_;
    QPointer<MusicPlaybackController> self(this);
    auto body = [self, epochAtCall, seconds]() -> async::Task<void> {
        if (!self) co_return;
        MusicPlaybackController* controller = self.data();
        Operation operation = [controller, epochAtCall, seconds](UUID epoch) -> async::Task<void> {
            return [](MusicPlaybackController* controller, UUID epoch, UUID epochAtCall,
                      double seconds) -> async::Task<void> {
                if (epoch != epochAtCall) throw async::CancellationError();
                double duration = controller->playbackDuration_;
                // With a duration of 200, a seek to 250 goes to 200 and one to -5 goes to 0. A
                // duration of 0 sets no upper limit.
                double target = (duration > 0 && duration < seconds) ? duration : seconds;
                controller->player_.setPlaybackTime(target < 0 ? 0 : target);
                emit controller->playbackTimeJumped();
                co_return;
            }(controller, epoch, epochAtCall, seconds);
        };
        try {
            co_await controller->enqueue(false, std::move(operation));
        } catch (...) {
            // A seek that cannot run is dropped.
        }
    };
    tasks_.spawn(body);
}

void MusicPlaybackController::reset() {
    if (!isActivated_) return;
    lastCommandAt_ = wallClock_.now();
    // Replaced before anything is cancelled or stopped, so a command that wakes up because of it
    // already finds its epoch outdated.
    epoch_ = UUID::random();
    cancelExpansion();
    desired_.clear();
    // The cancelled task stays as the tail, so a command enqueued after the reset still waits for
    // it to end.
    if (tail_) tail_->cancel();
    player_.stop();
    std::shared_ptr<platform::PlayerQueue> queue = platform::PlayerQueue::make(std::vector<platform::PlayerSong>{});
    configureQueue(*queue);
    player_.setQueue(queue);
    listeningHistory_.observe(*player_.queue(), Stage::installed, std::nullopt);
    observePlayer();
    managed_.clear();
    occurrenceByPlayerID_.clear();
    playerEntries_.clear();
    setIsStation(false);
    setIsPreparing(false);
    refresh();
}

void MusicPlaybackController::observePlayer() {
    if (!isActivated_) return;
    observationToken_ = UUID::random();
    UUID token = observationToken_;
    QPointer<MusicPlaybackController> self(this);
    player_.observeOnce([self, token] {
        if (!self || self->observationToken_ != token) return;
        // Observes again before reading the player, so a change during the refresh falls under the
        // new observation. The new token also silences callbacks left from earlier ones.
        self->observePlayer();
        self->refresh();
    });
}

void MusicPlaybackController::updateProgressTask() {
    if (isPlaying_) {
        // The loop can end by itself while its handle is kept, so a finished handle does not count
        // as running.
        if (progressTask_ && !progressTask_->isFinished()) return;
        auto body = [this]() -> async::Task<void> {
            while (true) {
                async::checkCancellation();
                co_await clock_.sleep(std::chrono::seconds(2));
                if (!isPlaying_) co_return;
                refresh();
            }
        };
        progressTask_ = tasks_.spawn(body);
        return;
    }
    if (progressTask_) progressTask_->cancel();
    progressTask_.reset();
}

}  // namespace lorvane
