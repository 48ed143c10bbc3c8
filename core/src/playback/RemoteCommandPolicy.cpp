// The remote command policy: pausing always works, everything else needs access and music.
#include "LorvaneCore/playback/RemoteCommandPolicy.h"

namespace lorvane {

// Turns a remote command and the player's state into one action or a refusal, through tests whose
// order matters: the earlier ones settle cases the switch then need not handle.
RemoteAction RemoteCommandPolicy::action(RemoteCommand command, const RemotePlayerFacts& facts) {
    using Kind = RemoteAction::Kind;
    if (command == RemoteCommand::playPause && facts.isPlaying) return RemoteAction::of(Kind::pause);
    if (!facts.canPlay) return RemoteAction::refuse(RemoteRefusal::Case::noAccess);
    if (!facts.isPlaying && !facts.hasSomethingToPlay) return RemoteAction::refuse(RemoteRefusal::Case::nothingToPlay);
    switch (command) {
    // Reached just when nothing is playing, since the first test took the other case.
    case RemoteCommand::playPause: return RemoteAction::of(Kind::resume);
    case RemoteCommand::play: return RemoteAction::of(facts.isPlaying ? Kind::keepPlaying : Kind::resume);
    case RemoteCommand::nextTrack: return RemoteAction::of(Kind::next);
    case RemoteCommand::backTrack: break;
    }
    // A position exactly at restartThreshold still goes to the previous track.
    return RemoteAction::of(facts.position > restartThreshold ? Kind::restart : Kind::previous);
}

}  // namespace lorvane
