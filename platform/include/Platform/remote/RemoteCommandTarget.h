// What the desktop remote control drives: the application's remote commands and the state and
// song it reports. The playback area's remote control answers these.
#pragma once

#include <optional>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/playback/RemoteCommand.h"
#include "LorvaneCore/playback/RemotePlayerState.h"

namespace lorvane::platform {

class RemoteCommandTarget {
public:
    virtual ~RemoteCommandTarget() = default;
    // Waits until the application is ready, then acts; fails only with a RemoteRefusal.
    virtual async::Task<void> perform(RemoteCommand command) = 0;
    virtual RemotePlayerState playerState() const = 0;
    virtual std::optional<Track> shownTrack() const = 0;
    // The position in the shown song, seconds, read from the player at each call.
    virtual double position() const = 0;
    // Whether the command would be carried out now rather than refused.
    virtual bool allows(RemoteCommand command) const = 0;
    // Waits until the application is ready.
    virtual async::Task<void> ready() = 0;
    // Whether the shown song's position can be moved: a playable song with a length.
    virtual bool canSeek() const = 0;
    // Moves the shown song's position to `seconds`, as the now-playing bar's scrubber does. True
    // when it moved at once; false when the player moves it and announces the jump itself.
    virtual bool seek(double seconds) = 0;
};

}  // namespace lorvane::platform
