// The session restored at launch until playback takes it over, and the checkpoints of the
// queue, at most one every 30 seconds unless forced: a running queue, or one built without
// playing, which is kept as it is.
#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QObject>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/playback/PlaybackSession.h"
#include "Lorvane/playback/PlaybackSessionStore.h"

namespace lorvane {

class SavedSession final : public QObject {
    Q_OBJECT

public:
    static constexpr double checkpointInterval = 30;

    // `log` hears of a stored session that could not be read.
    SavedSession(PlaybackSessionStore& store, const async::ContinuousClock& clock, const WallClock& wallClock,
                 Log log = Log("Playback", nullptr));

    const std::optional<PlaybackSession>& restored() const { return restored_; }
    void setRestored(std::optional<PlaybackSession> session);
    PlaybackSessionStore& store() { return store_; }
    std::optional<async::Instant> lastCheckpoint;

    // The stored session, or none. A session that fails to load is set aside, said in one log
    // line, and not met again. A queue that was stored before it played (no current entry) is
    // returned without becoming the pending session: there is nothing to resume.
    std::optional<PlaybackSession> restore();
    // Moves the pending session along with an edit, or drops it when the edit leaves no valid
    // session.
    void replaceQueue(const QueueState& queue);
    // Whether a checkpoint now would be written.
    bool checkpointDue(bool force) const;
    // A queue without a current entry is stored as it is, at position 0; an empty one is not.
    void checkpoint(const QueueState& queue, bool force, double position);
    // The user's edit left the queue empty: a queue stored before it played goes with it. Nothing
    // else is cleared: a queue emptied otherwise (access lost) leaves the stored one for the next
    // start, as a played one is left.
    void queueEmptied();

    // A save that failed after it was handed on; the next checkpoint saves at once.
    std::function<void(std::exception_ptr)> didFail;

signals:
    void restoredChanged();

private:
    PlaybackSessionStore& store_;
    const async::ContinuousClock& clock_;
    const WallClock& wallClock_;
    Log log_;
    std::optional<PlaybackSession> restored_;
    // The store holds a queue not started, restored or checkpointed here.
    bool keepsQueueNotStarted_ = false;
};

}  // namespace lorvane
