// Restoring, moving and checkpointing the saved session.
#include "Lorvane/playback/SavedSession.h"

#include <chrono>

#include <QPointer>

#include "Lorvane/storage/StoreFailureLog.h"

namespace lorvane {

SavedSession::SavedSession(PlaybackSessionStore& store, const async::ContinuousClock& clock, const WallClock& wallClock,
                           Log log)
    : store_(store), clock_(clock), wallClock_(wallClock), log_(std::move(log)) {
    // The store is only referenced here and may report a late write after this object is gone, so
    // the callback holds a guarded pointer and checks it first.
    QPointer<SavedSession> self(this);
    store_.didFail = [self](std::exception_ptr error) {
        if (!self) return;
        // The failed write did not count as a checkpoint. With no last time, checkpointDue() is
        // true and the next checkpoint is written without waiting out the interval.
        self->lastCheckpoint.reset();
        if (self->didFail) self->didFail(std::move(error));
    };
}

void SavedSession::setRestored(std::optional<PlaybackSession> session) {
    // An equal session changes nothing and emits no signal.
    if (restored_ == session) return;
    restored_ = std::move(session);
    emit restoredChanged();
}

std::optional<PlaybackSession> SavedSession::restore() {
    std::optional<PlaybackSession> session;
    try {
        session = store_.load();
    } catch (...) {
        const std::string error = StoreFailureLog::errorText(std::current_exception());
        try {
            if (const std::optional<std::string> aside = store_.setAside()) {
                log_.error("Saved queue unreadable, set aside as %{public}s: error=%{public}s", *aside, error);
            } else {
                log_.error("Saved queue unreadable, not kept: error=%{public}s", error);
            }
        } catch (...) {
            // The damaged session stays where it is; the next launch meets it once more.
            log_.error("Saved queue unreadable and left in place: error=%{public}s aside=%{public}s", error,
                       StoreFailureLog::errorText(std::current_exception()));
        }
        return std::nullopt;
    }
    // False both when nothing was stored and when the session has a current entry. Only a queue
    // without one sets the flag, which later lets queueEmptied() clear it from the store.
    keepsQueueNotStarted_ = session && !session->queue.currentEntryID;
    if (session && !keepsQueueNotStarted_) setRestored(session);
    return session;
}

void SavedSession::replaceQueue(const QueueState& queue) {
    if (!restored_) return;
    PlaybackSession session(queue, restored_->resumePosition(), wallClock_.now());
    // Checked first because save() refuses an invalid session. A save that throws goes to the
    // caller and leaves restored_ as it was, since the pending session is replaced only
    // afterwards.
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

bool SavedSession::checkpointDue(bool force) const {
    return force || !lastCheckpoint ||
           std::chrono::duration<double>(clock_.now() - *lastCheckpoint).count() >= checkpointInterval;
}

void SavedSession::checkpoint(const QueueState& queue, bool force, double position) {
    if (!checkpointDue(force)) return;
    // Read before the save, but stored in lastCheckpoint only after the save returned. A save that
    // throws therefore leaves the old time, and the next call is still due.
    async::Instant now = clock_.now();
    if (!queue.currentEntryID) {
        // Built without playing: its songs are all still to come.
        if (queue.entries.empty()) return;
        store_.save(PlaybackSession(queue, 0, wallClock_.now()));
        keepsQueueNotStarted_ = true;
        lastCheckpoint = now;
        return;
    }
    store_.save(PlaybackSession(queue, position, wallClock_.now()));
    keepsQueueNotStarted_ = false;
    lastCheckpoint = now;
}

void SavedSession::queueEmptied() {
    if (!keepsQueueNotStarted_) return;
    // If clearing throws, the flag stays set and a later call tries again. After success the time
    // is dropped too, so the next queue is saved at once.
    store_.clear();
    keepsQueueNotStarted_ = false;
    lastCheckpoint.reset();
}

}  // namespace lorvane
