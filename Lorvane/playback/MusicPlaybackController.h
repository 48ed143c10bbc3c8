// The one bridge to the system player: mirrors its state into observed fields, runs every
// command that changes it on one serial chain guarded by an epoch, hands it a moving window of
// the application queue, and maps its entries back to the application's entries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <QObject>
#include <QPointer>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneAsync/TaskScope.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/QueueEntry.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/playback/PlaybackError.h"
#include "Lorvane/playback/PlaybackCatalog.h"
#include "Lorvane/playback/PlaybackListeningHistory.h"
#include "Platform/player/SystemMusicPlayer.h"

namespace lorvane {

// Keeps a copy of the system player's state for the interface and is the place where commands
// reach that player. Commands are enqueued as operations, each carrying the epoch of its
// scheduling, and run one after another; reset replaces the epoch to invalidate them all at once.
// The observed fields change through assign, which signals real changes only. Nothing touches the
// player before the first command or seek activates the controller, so until then the fields hold
// their starting values or the station given to showStation.
class MusicPlaybackController final : public QObject {
    Q_OBJECT

public:
    // A chain operation: runs with the epoch it was scheduled in, and may fail.
    using Operation = std::function<async::Task<void>(UUID epoch)>;

    // The references are kept rather than copied, so what they name must outlive the controller.
    // The record function may be empty; it is tested before it is called.
    struct Environment {
        async::Executor& executor;
        async::ContinuousClock& clock;
        const WallClock& wallClock;
        platform::SystemMusicPlayer& player;
        PlaybackListeningHistory::Record record;
    };

    MusicPlaybackController(PlaybackCatalog& catalog, Environment environment);
    ~MusicPlaybackController() override;

    // Observed fields.
    const std::optional<Track>& nowPlaying() const { return nowPlaying_; }
    bool isPlaying() const { return isPlaying_; }
    double playbackTime() const { return playbackTime_; }
    double playbackDuration() const { return playbackDuration_; }
    // The player's position now; playbackTime is its value at the last observation.
    double currentPlaybackTime() const;
    // Tells two plays of the same song apart: ListeningRecorder closes its session when this
    // changes, even if the track's id does not.
    const std::optional<UUID>& currentEntryID() const { return currentEntryID_; }
    bool isStation() const { return isStation_; }
    bool isPreparing() const { return isPreparing_; }
    const std::vector<Track>& stationUpcoming() const { return stationUpcoming_; }
    // Snapshot mode shows a station without playing it.
    void showStation(std::vector<Track> upcoming);

    std::function<void()> didUpdate;
    std::function<void(const PlaybackError&)> didFail;

    PlaybackListeningHistory& listeningHistory() { return listeningHistory_; }
    const std::vector<QueueEntry>& desired() const { return desired_; }
    const std::vector<QueueEntry>& managed() const { return managed_; }
    // Set by reset and by a toggle that finds the player playing, at the moment of the call rather
    // than when the chain reaches the command.
    Date lastCommandAt() const { return lastCommandAt_; }
    bool isActivated() const { return isActivated_; }
    // True while a command is waiting or running; the newest command clears it when it ends.
    bool hasTail() const { return tail_.has_value(); }

    // May be called before activation; the value is then kept for the queue that activation
    // configures.
    void setAffectsListeningHistory(bool enabled);
    // Completes when the operation has ended, and throws either a cancellation or a PlaybackError,
    // into which other exceptions are turned. With preparing set, isPreparing is true from the
    // operation's turn, not from the call, until it ends. An operation must not await enqueue
    // itself: the new command would wait for the running one, which would be waiting for it.
    async::Task<void> enqueue(bool preparing, Operation operation);
    async::Task<void> togglePlayPause();
    // Returns at once and reports no failure. Does nothing on a station or for a number that is
    // not finite.
    void seek(double seconds);
    // Takes effect at once instead of waiting its turn on the chain, and does nothing before
    // activation.
    void reset();

    // Queue commands.
    async::Task<void> playQueue(QueueState queue, bool startsPlaying);
    async::Task<void> playStation(MusicResource station);
    async::Task<void> step(int offset);
    async::Task<void> playEntry(UUID entryID);
    // Chain operations that Playback enqueues itself.
    async::Task<void> insertAfterCurrent(UUID epoch, std::vector<Track> tracks);
    async::Task<void> resume(UUID epoch, double seconds);
    async::Task<void> updateQueue(UUID epoch, QueueState queue);

    void cancelExpansion();
    void expandIfNeeded();
    // Runs after activation, a player change, a finished command and a reset, and every two
    // seconds during playback, so it has to be cheap and repeatable.
    void refresh();

signals:
    void nowPlayingChanged();
    void isPlayingChanged();
    void playbackTimeChanged();
    void playbackDurationChanged();
    void currentEntryIDChanged();
    void isStationChanged();
    void isPreparingChanged();
    void stationUpcomingChanged();
    // The player's position was set rather than played on to: a seek, or a resumed session.
    void playbackTimeJumped();

private:
    void activate();
    void observePlayer();
    // Keeps one timer loop alive while isPlaying_ is true and cancels it otherwise. Calling it
    // again during playback does not start a second loop.
    void updateProgressTask();
    void releaseTail(const UUID& commandID);
    void finishCommand(const UUID& epoch);
    async::Task<void> runCommand(std::optional<async::TaskHandle<void>> previous, UUID epoch, bool preparing,
                                 Operation operation);
    void checkEpoch(const UUID& epoch) const;
    async::Task<void> runEntry(Operation operation);
    // Enqueues operation with the player queue's growth stopped; growth resumes however it ends.
    async::Task<void> enqueuePausingExpansion(bool preparing, Operation operation);
    void configureQueue(platform::PlayerQueue& queue);

    void rebuildOccurrenceMap(const std::vector<platform::PlayerQueueEntry>& entries);
    void refreshStationUpcoming(const std::vector<platform::PlayerQueueEntry>& entries,
                                const std::optional<platform::PlayerQueueEntry>& current);
    void resolveNowPlaying(const platform::PlayerSong* song);

    async::Task<void> replacePlayerQueue(UUID epoch, QueueState queue, bool startsPlaying);
    async::Task<std::vector<platform::PlayerQueueEntry>> makePlayerEntries(std::vector<QueueEntry> window, UUID epoch,
                                                                           std::optional<UUID> generation);
    async::Task<void> installPlayerQueue(std::vector<QueueEntry> window,
                                         std::vector<platform::PlayerQueueEntry> entries, UUID start, UUID epoch,
                                         bool startsPlaying);
    static void requireUniqueEntryIDs(const std::vector<QueueEntry>& entries);
    async::Task<void> runExpansion(UUID generation);
    async::Task<void> expandPlayerQueue(UUID epoch, UUID generation);
    async::Task<void> startStation(UUID epoch, MusicResource resource);
    async::Task<void> performStep(UUID epoch, int offset);
    async::Task<void> jump(UUID entryID, UUID epoch, bool startsPlaying);
    std::vector<platform::PlayerQueueEntry> reusePlayerEntries(const std::vector<QueueEntry>& window,
                                                               const std::vector<platform::PlayerQueueEntry>& fresh) const;

    // Observed fields notify only when the value really changes.
    template <class T>
    void assign(T& field, T value, void (MusicPlaybackController::*signal)()) {
        // A position refreshed to the same value, as 42 over 42 during a pause, signals nothing.
        // NaN never equals itself and would signal each time, so it should be filtered out before
        // it gets here.
        if (field == value) return;
        // Stored before the signal, so a slot that reads the field back gets the new value.
        field = std::move(value);
        emit(this->*signal)();
    }
    void setNowPlaying(std::optional<Track> value);
    void setIsPlaying(bool value) { assign(isPlaying_, value, &MusicPlaybackController::isPlayingChanged); }
    void setPlaybackTime(double value) { assign(playbackTime_, value, &MusicPlaybackController::playbackTimeChanged); }
    void setPlaybackDuration(double value) {
        assign(playbackDuration_, value, &MusicPlaybackController::playbackDurationChanged);
    }
    void setCurrentEntryID(std::optional<UUID> value) {
        assign(currentEntryID_, value, &MusicPlaybackController::currentEntryIDChanged);
    }
    void setIsStation(bool value) { assign(isStation_, value, &MusicPlaybackController::isStationChanged); }
    void setIsPreparing(bool value) { assign(isPreparing_, value, &MusicPlaybackController::isPreparingChanged); }
    void setStationUpcoming(std::vector<Track> value) {
        assign(stationUpcoming_, std::move(value), &MusicPlaybackController::stationUpcomingChanged);
    }
    bool playerIsPlaying() const;

    std::optional<Track> nowPlaying_;
    bool isPlaying_ = false;
    double playbackTime_ = 0;
    // Also the upper limit of a seek, where 0 means no limit.
    double playbackDuration_ = 0;
    std::optional<UUID> currentEntryID_;
    bool isStation_ = false;
    bool isPreparing_ = false;
    std::vector<Track> stationUpcoming_;

    PlaybackCatalog& catalog_;
    async::Executor& executor_;
    async::ContinuousClock& clock_;
    const WallClock& wallClock_;
    platform::SystemMusicPlayer& player_;
    PlaybackListeningHistory listeningHistory_;
    // Stays true through a reset, which configures and observes the new queue itself.
    bool isActivated_ = false;
    // The newest command on the chain, which the next one waits for. Empty when nothing is waiting
    // or running.
    std::optional<async::TaskHandle<void>> tail_;
    // Names the command that tail_ belongs to and is set and cleared with it, so an older command
    // that ends can tell the tail is no longer its own.
    std::optional<UUID> tailID_;
    std::optional<async::TaskHandle<void>> progressTask_;
    // Commands carry a copy of this value; a copy that differs from it belongs to a time before
    // the last reset.
    UUID epoch_ = UUID::random();
    // Renewed by each observePlayer call; a callback holding an older token returns without
    // refreshing.
    UUID observationToken_ = UUID::random();
    // Describes the queue now in the player, together with the two maps below, so reset empties
    // all three when it installs an empty queue.
    std::vector<QueueEntry> managed_;
    std::unordered_map<std::string, UUID> occurrenceByPlayerID_;
    std::unordered_map<UUID, platform::PlayerQueueEntry> playerEntries_;
    std::vector<QueueEntry> desired_;
    UUID expansionGeneration_ = UUID::random();
    std::optional<async::TaskHandle<void>> expansionTask_;
    bool expansionFailed_ = false;
    Date lastCommandAt_ = Date(-63114076800.0);
    // Declared last and so destroyed first, before the fields that the progress loop and the seeks
    // use.
    async::TaskScope tasks_;
};

}  // namespace lorvane
