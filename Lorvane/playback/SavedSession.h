// The session restored at launch until playback takes it over, and the checkpoints of the
// running queue, at most one every 30 seconds unless forced.
#pragma once

#include <exception>
#include <functional>
#include <optional>

#include <QObject>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/playback/PlaybackSession.h"
#include "Lorvane/playback/PlaybackSessionStore.h"

namespace lorvane {

class SavedSession final : public QObject {
    Q_OBJECT

public:
    static constexpr double checkpointInterval = 30;

    SavedSession(PlaybackSessionStore& store, const async::ContinuousClock& clock, const WallClock& wallClock);

    const std::optional<PlaybackSession>& restored() const { return restored_; }
    void setRestored(std::optional<PlaybackSession> session);
    PlaybackSessionStore& store() { return store_; }
    std::optional<async::Instant> lastCheckpoint;

    // The stored session, or none; a session that fails to load is cleared and forgotten.
    std::optional<PlaybackSession> restore();
    // Moves the pending session along with an edit, or drops it when the edit leaves no valid
    // session.
    void replaceQueue(const QueueState& queue);
    void checkpoint(const QueueState& queue, bool force, double position);

    // A save that failed after it was handed on; the next checkpoint saves at once.
    std::function<void(std::exception_ptr)> didFail;

signals:
    void restoredChanged();

private:
    PlaybackSessionStore& store_;
    const async::ContinuousClock& clock_;
    const WallClock& wallClock_;
    std::optional<PlaybackSession> restored_;
};

}  // namespace lorvane
