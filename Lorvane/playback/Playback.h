// The application's own play queue and the one entry point of every playback command: the
// commands run one after another on a serial chain, those that may start playback first ask
// for access, and every failure goes to the error sink.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>

#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/Track.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/playback/ListeningRecorder.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/playback/PlaybackPage.h"
#include "Lorvane/playback/PlaybackQueueEnd.h"
#include "Lorvane/playback/PlaybackTaste.h"
#include "Lorvane/playback/PlaybackUserData.h"
#include "Lorvane/playback/SavedSession.h"
#include "Lorvane/storage/ErrorSink.h"

namespace lorvane {

class Playback final : public QObject {
    Q_OBJECT

public:
    using Operation = std::function<async::Task<void>()>;
    using Edit = std::function<void(QueueState&)>;

    struct Parts {
        PlaybackUserData& userData;
        PlaybackTaste& taste;
        SavedSession& session;
        MusicPlaybackController& player;
        ListeningRecorder& recorder;
        async::Executor& executor;
        const WallClock& wallClock;
        const AccessState& access;
        ErrorSink& errors;
        // Where a failure shown to the user is also written; none writes nothing.
        std::shared_ptr<LogSink> logSink = nullptr;
    };

    // Commands pass the access gate only while access can play; a command scheduled under an
    // older authorization generation never runs. Installs itself on the player and the recorder.
    explicit Playback(Parts parts);
    ~Playback() override;

    const QueueState& queue() const { return queue_; }
    void setQueue(QueueState queue);
    MusicPlaybackController& player() { return player_; }
    SavedSession& session() { return session_; }
    ListeningRecorder& recorder() { return recorder_; }
    const std::optional<MusicResource>& stationResource() const { return stationResource_; }
    // A song shown as now playing in place of the player's (a preview), until a reset.
    const std::optional<Track>& previewTrack() const { return previewTrack_; }
    void setPreviewTrack(std::optional<Track> track);

    bool canPlay() const { return access_.canPlay(); }
    // Asks whoever shows the access state to say why nothing plays.
    void explainAccess() { emit accessExplanationRequested(); }
    // The songs on the open page count as artwork sources too; none until one is given. The
    // page outlives the playback or is taken back first.
    void setPage(const PlaybackPage* page) { page_ = page; }
    // What runs when "next" leaves the last song; without one the player just steps on. The
    // queue end outlives the playback or is taken back first.
    void setQueueEnd(PlaybackQueueEnd* end) { queueEnd_ = end; }

    async::TaskHandle<void> schedule(Operation operation);
    void saveSession(bool force);
    // Fails when the stored session cannot be cleared; the recorder and player are reset first.
    void reset();
    std::optional<Track> displayedTrack() const;
    double displayedPosition() const;
    // The displayed position read from the player itself rather than its last observed value.
    double livePosition() const;
    double displayedDuration() const;
    std::vector<Track> artworkSourceTracks() const;
    void playerDidUpdate();
    void playerDidFail(const PlaybackError& error);
    void followPlayerEntry(const std::optional<UUID>& entryID);
    void syncCurrentEntry();
    void showSampleStation(MusicResource station, std::vector<Track> songs);

    // Play operations, queue edits and exclusion.
    bool allowsAutomaticPlayback(const Track& song) const;
    // The song with the identity the user's library knows for it, for comparisons that see only
    // tracks: a library album's songs are read without their catalog twins' ids.
    Track withKnownIdentity(const Track& song) const;
    async::Task<void> playQueue(QueueState queue);
    async::Task<void> playShuffled(QueueState queue);
    async::Task<void> playEntry(UUID entryID);
    async::Task<void> playLocalPlaylist(UUID entryID, UUID playlistID);
    async::Task<void> playStation(MusicResource station);
    async::Task<void> editQueue(Edit edit);
    void addTracks(std::vector<Track> songs, std::optional<UUID> before);
    void removeEntry(UUID entryID);
    void pruneExcludedEntries(QueueState& queue) const;
    // The user's taste changed: the songs still to come that it now keeps out of automatic
    // playback leave the queue as one edit, so the player, the queue shown and the saved session
    // lose them together. A station's songs are left to the station.
    void pruneAfterTasteChange();

    // Transport and the restored session.
    async::Task<void> togglePlayPause(std::function<async::Task<void>()> playPageFromStart);
    async::Task<void> remoteTogglePlayPause();
    async::Task<void> next();
    async::Task<void> previous();
    void seek(double seconds);
    async::Task<void> startRestoredSession();
    // Takes up the session the last run saved, without the songs still to come that the user's
    // taste now keeps out of automatic playback.
    void restoreSavedQueue();
    bool stepRestoredSession(int offset);

signals:
    void queueChanged();
    void stationResourceChanged();
    void previewTrackChanged();
    // The player told something new, after the queue and the session followed it.
    void observed();
    // The songs a station command chose to play.
    void choseForStation(const std::vector<Track>& songs);
    // Before "previous" moves back.
    void goingBack();
    // Before a station starts.
    void stationStarting();
    // A command could not run because access does not allow playing.
    void accessExplanationRequested();

private:
    async::Task<void> runScheduled(std::optional<async::TaskHandle<void>> previous, UUID generation, UUID id,
                                   Operation operation);
    async::Task<void> scheduleAndWait(Operation operation);
    // Runs command in the command chain and waits for it, once access allows playing; anything
    // beforeScheduling does happens only then, before the command is queued.
    async::Task<void> playWhenAllowed(Operation command, std::function<void()> beforeScheduling = nullptr);
    void fail(std::exception_ptr error) const;
    // The queue as a prune after a change of taste leaves it, when that prune removes any of its
    // songs still to come; none when it would remove nothing.
    std::optional<QueueState> withoutExcludedUpcoming(const QueueState& queue) const;
    void setStationResource(std::optional<MusicResource> station);
    void setCurrentInPlace(const UUID& entryID);
    async::Task<void> togglePlayer();
    async::Task<void> playQueueCommand(QueueState queue, bool shuffled);
    async::Task<void> playEntryCommand(UUID entryID);
    async::Task<void> playLocalPlaylistCommand(UUID entryID, UUID playlistID);
    async::Task<void> playStationCommand(MusicResource station);
    async::Task<void> toggle(std::function<async::Task<void>()> playPageFromStart, bool fromRemote);

    PlaybackUserData& userData_;
    PlaybackTaste& taste_;
    SavedSession& session_;
    MusicPlaybackController& player_;
    ListeningRecorder& recorder_;
    async::Executor& executor_;
    const WallClock& wallClock_;
    const AccessState& access_;
    ErrorSink& errors_;
    Log log_;
    const PlaybackPage* page_ = nullptr;
    PlaybackQueueEnd* queueEnd_ = nullptr;
    QueueState queue_;
    std::optional<async::TaskHandle<void>> queueTask_;
    UUID queueTaskID_ = UUID::random();
    std::optional<MusicResource> stationResource_;
    std::optional<Track> previewTrack_;
};

}  // namespace lorvane
