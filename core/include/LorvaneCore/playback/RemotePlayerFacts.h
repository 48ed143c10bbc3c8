// What a remote command's decision needs to know about the player.
#pragma once

namespace lorvane {

struct RemotePlayerFacts {
    bool isPlaying = false;
    // A song is displayed as now playing, or the queue holds an entry.
    bool hasSomethingToPlay = false;
    bool canPlay = false;
    // The displayed position, seconds.
    double position = 0;

    bool operator==(const RemotePlayerFacts&) const = default;
};

}  // namespace lorvane
