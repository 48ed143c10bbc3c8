// Remote commands on the playback model, held until start-up is over.
#include "Lorvane/playback/RemoteControl.h"

#include "LorvaneCore/playback/RemoteCommandPolicy.h"
#include "Lorvane/playback/Playback.h"

namespace lorvane {

// The flag is set before anyone resumes, so a caller that arrives during the loop passes straight
// through ready(). The list is swapped into a local because resumed code may run at once, and the
// loop must not walk a vector that can change under it.
void RemoteControl::markReady() {
    isReady_ = true;
    std::vector<async::Continuation<void>> waiting;
    waiting.swap(waiting_);
    for (const async::Continuation<void>& caller : waiting) caller.resume();
}

// Gathered anew at each call. A queue with entries counts as something to play even when no track
// is displayed, matching toggle(), which then starts its first entry.
RemotePlayerFacts RemoteControl::facts() const {
    return RemotePlayerFacts{
        .isPlaying = playback_.player().isPlaying(),
        .hasSomethingToPlay = playback_.displayedTrack().has_value() || !playback_.queue().entries.empty(),
        .canPlay = playback_.canPlay(),
        .position = playback_.displayedPosition(),
    };
}

RemotePlayerState RemoteControl::playerState() const {
    RemotePlayerFacts now = facts();
    return RemotePlayerStates::make(now.isPlaying, now.hasSomethingToPlay);
}

std::optional<Track> RemoteControl::shownTrack() const {
    return playback_.displayedTrack();
}

double RemoteControl::position() const {
    return playback_.livePosition();
}

// Asks the same policy with the same facts as perform(), so the two agree as long as the player's
// state does not change in between.
bool RemoteControl::allows(RemoteCommand command) const {
    return RemoteCommandPolicy::action(command, facts()).kind != RemoteAction::Kind::refuse;
}

// Until markReady() the caller is suspended and its continuation kept in waiting_; afterwards this
// returns without suspending.
async::Task<void> RemoteControl::ready() {
    if (isReady_) co_return;
    auto wait = [this](async::Continuation<void> caller) { waiting_.push_back(std::move(caller)); };
    co_await async::withContinuation<void>(wait);
}

bool RemoteControl::canSeek() const {
    const std::optional<Track> track = shownTrack();
    // A station's songs run as the station plays them.
    return track && track->duration && *track->duration > 0 && !playback_.player().isStation() && playback_.canPlay();
}

bool RemoteControl::seek(double seconds) {
    // A restored session not yet played moves its saved position at once; a playing song moves
    // when the player gets to it.
    const bool atOnce = playback_.session().restored().has_value();
    playback_.seek(seconds);
    return atOnce;
}

async::Task<void> RemoteControl::perform(RemoteCommand command) {
    co_await ready();
    // The facts are read after the wait, so a command held during start-up is judged by the state
    // at its release, not at its arrival.
    RemoteAction action = RemoteCommandPolicy::action(command, facts());
    switch (action.kind) {
    case RemoteAction::Kind::pause:
    // Both kinds use the same toggle, which looks at isPlaying() itself to choose between pausing
    // and starting.
    case RemoteAction::Kind::resume: co_await playback_.remoteTogglePlayPause(); break;
    case RemoteAction::Kind::keepPlaying: break;
    case RemoteAction::Kind::next: co_await playback_.next(); break;
    case RemoteAction::Kind::restart:
        // A station is not seeked, in line with canSeek(), so its restart goes through previous().
        if (playback_.player().isStation()) {
            co_await playback_.previous();
        } else {
            playback_.seek(0);
        }
        break;
    case RemoteAction::Kind::previous: co_await playback_.previous(); break;
    // Relies on the policy filling in the refusal whenever the kind is refuse.
    case RemoteAction::Kind::refuse: throw RemoteRefusal(*action.refusal);
    }
}

}  // namespace lorvane
