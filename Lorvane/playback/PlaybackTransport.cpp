// Play/Pause, Next, Previous and Seek, and the session restored at launch, which they move and
// start until playback takes over.
#include <cmath>

#include "LorvaneCore/playback/QueueWindow.h"
#include "Lorvane/playback/Playback.h"

namespace lorvane {

// A player error is handed to fail() and swallowed here, so a caller awaiting this task sees it
// end normally.
async::Task<void> Playback::togglePlayer() {
    try {
        co_await player_.togglePlayPause();
    } catch (...) {
        fail(std::current_exception());
    }
}

// The first case that applies decides. Pausing comes before the access check, so a playing song
// can still be paused when canPlay() is false. After that come the restored session, the displayed
// track, the front of a queue that was built but not started, and last the page.
async::Task<void> Playback::toggle(std::function<async::Task<void>()> playPageFromStart, bool fromRemote) {
    if (player_.isPlaying()) {
        co_await togglePlayer();
        co_return;
    }
    if (!canPlay()) {
        explainAccess();
        co_return;
    }
    if (session_.restored()) {
        Operation operation = [this]() { return startRestoredSession(); };
        co_await scheduleAndWait(std::move(operation));
        co_return;
    }
    if (displayedTrack()) {
        co_await togglePlayer();
        co_return;
    }
    if (!queue_.entries.empty()) {
        co_await playEntry(queue_.entries.front().id);
        co_return;
    }
    // A remote command with nothing displayed and an empty queue ends here without effect.
    // remoteTogglePlayPause() passes no page function, so both conditions must hold before the
    // call.
    if (!fromRemote && playPageFromStart) co_await playPageFromStart();
}

async::Task<void> Playback::togglePlayPause(std::function<async::Task<void>()> playPageFromStart) {
    co_await toggle(std::move(playPageFromStart), false);
}

async::Task<void> Playback::remoteTogglePlayPause() {
    co_await toggle(nullptr, true);
}

async::Task<void> Playback::startRestoredSession() {
    // A copy, because the task suspends twice below and still needs this queue afterwards, even if
    // the pending session has been changed meanwhile.
    std::optional<PlaybackSession> restored = session_.restored();
    if (!restored) co_return;
    double position = restored->resumePosition();
    std::exception_ptr failure;
    try {
        co_await player_.playQueue(restored->queue, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(failure);
        co_return;
    }
    // The position is captured by value, since the operation is handed to the player. The queue
    // has to be loaded by then, which is why playQueue() is awaited first.
    MusicPlaybackController::Operation resume = [this, position](UUID epoch) { return player_.resume(epoch, position); };
    try {
        co_await player_.enqueue(false, std::move(resume));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        fail(failure);
        co_return;
    }
    // Reached only when both the load and the resume succeeded. Each failure returns above with
    // the session still pending, so the next toggle can try again.
    session_.setRestored(std::nullopt);
    setQueue(restored->queue);
    saveSession(true);
}

async::Task<void> Playback::next() {
    if (!canPlay()) {
        explainAccess();
        co_return;
    }
    // True means the step was dealt with on the pending session and the player must not step as
    // well.
    if (stepRestoredSession(1)) co_return;
    bool onLastPlayingEntry =
        player_.isPlaying() && !player_.isStation() && queue_.currentEntry() && queue_.upcomingEntries().empty();
    bool continued = false;
    // On the last entry of a playing queue that is not a station, queueEnd_ gets the first chance.
    // If it continues the music, stepping too would move one entry too far.
    if (onLastPlayingEntry && queueEnd_) continued = co_await queueEnd_->continueAtEnd();
    if (continued) co_return;
    try {
        co_await player_.step(1);
    } catch (...) {
        fail(std::current_exception());
    }
}

async::Task<void> Playback::previous() {
    if (!canPlay()) {
        explainAccess();
        co_return;
    }
    if (stepRestoredSession(-1)) co_return;
    emit goingBack();
    try {
        co_await player_.step(-1);
    } catch (...) {
        fail(std::current_exception());
    }
}

// Returns false when no session is pending, which sends next() and previous() on to the player.
// When there is no entry at the offset it returns true with nothing moved, so the player is left
// alone there too.
bool Playback::stepRestoredSession(int offset) {
    std::optional<PlaybackSession> restored = session_.restored();
    if (!restored) return false;
    std::optional<UUID> target = QueueWindow::entryID(queue_.entries, queue_.currentEntryID, offset);
    if (!target) return true;
    try {
        // The step is made on a copy and saved before the members change. If select() or save()
        // throws, queue_ and the pending session still agree on the old entry. The new entry
        // starts at position 0.
        QueueState copy = queue_;
        copy.select(*target);
        PlaybackSession moved(copy, 0, wallClock_.now());
        session_.store().save(moved);
        session_.setRestored(std::move(moved));
        setQueue(std::move(copy));
    } catch (...) {
        fail(std::current_exception());
    }
    return restored->isValid();
}

// Without access this does nothing and explains nothing, unlike next() and previous(). A pending
// session only has its saved position moved, with negative values raised to 0: -5 is stored as 0.
void Playback::seek(double seconds) {
    if (!canPlay()) return;
    const std::optional<PlaybackSession>& restored = session_.restored();
    if (!restored) {
        player_.seek(seconds);
        return;
    }
    // Infinity would pass the comparison below and be stored as a position, so values that are not
    // finite leave the session as it was.
    if (!std::isfinite(seconds)) return;
    PlaybackSession moved(restored->queue, seconds >= 0 ? seconds : 0, wallClock_.now());
    try {
        session_.store().save(moved);
        session_.setRestored(std::move(moved));
    } catch (...) {
        fail(std::current_exception());
    }
}

}  // namespace lorvane
