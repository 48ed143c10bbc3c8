// Restoring, moving and checkpointing the saved session.
#include "Lorvane/playback/SavedSession.h"

#include <chrono>

#include <QPointer>

namespace lorvane {

SavedSession::SavedSession(PlaybackSessionStore& store, const async::ContinuousClock& clock, const WallClock& wallClock)
    : store_(store), clock_(clock), wallClock_(wallClock) {
    QPointer<SavedSession> self(this);
    store_.didFail = [self](std::exception_ptr error) {
        if (!self) return;
        self->lastCheckpoint.reset();
        if (self->didFail) self->didFail(std::move(error));
    };
}

void SavedSession::setRestored(std::optional<PlaybackSession> session) {
    if (restored_ == session) return;
    restored_ = std::move(session);
    emit restoredChanged();
}

std::optional<PlaybackSession> SavedSession::restore() {
    std::optional<PlaybackSession> session;
    try {
        session = store_.load();
    } catch (...) {
        try {
            store_.clear();
        } catch (...) {
            // The damaged session stays; the next launch meets it once more.
        }
        return std::nullopt;
    }
    if (session) setRestored(session);
    return session;
}

void SavedSession::replaceQueue(const QueueState& queue) {
    if (!restored_) return;
    PlaybackSession session(queue, restored_->resumePosition(), wallClock_.now());
    if (session.isValid()) {
        store_.save(session);
        setRestored(std::move(session));
        return;
    }
    try {
        store_.clear();
    } catch (...) {
        // Nothing pending is left to resume either way.
    }
    setRestored(std::nullopt);
}

void SavedSession::checkpoint(const QueueState& queue, bool force, double position) {
    async::Instant now = clock_.now();
    if (!force && lastCheckpoint &&
        std::chrono::duration<double>(now - *lastCheckpoint).count() < checkpointInterval) {
        return;
    }
    store_.save(PlaybackSession(queue, position, wallClock_.now()));
    lastCheckpoint = now;
}

}  // namespace lorvane
