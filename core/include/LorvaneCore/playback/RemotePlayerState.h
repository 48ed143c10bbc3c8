// The player state as remote callers read it, with its four-character codes.
#pragma once

#include <array>
#include <cstdint>

#include "LorvaneCore/playback/RemoteCommand.h"

namespace lorvane {

enum class RemotePlayerState { playing, paused, stopped };

struct RemotePlayerStates {
    static constexpr std::array allCases{RemotePlayerState::playing, RemotePlayerState::paused,
                                         RemotePlayerState::stopped};

    static constexpr std::uint32_t code(RemotePlayerState state) {
        switch (state) {
        case RemotePlayerState::playing: return fourCharCode("kPSP");
        // Differs from the playing code only in the case of its last letter: 0x6B505370 here,
        // 0x6B505350 there.
        case RemotePlayerState::paused: return fourCharCode("kPSp");
        // Leaves the switch for the return below it, so a value outside the three cases also
        // yields the stopped code.
        case RemotePlayerState::stopped: break;
        }
        return fourCharCode("kPSS");
    }

    // Playing wins over an empty player: make(true, false) is playing, and hasSomethingToPlay only
    // separates paused from stopped.
    static constexpr RemotePlayerState make(bool isPlaying, bool hasSomethingToPlay) {
        if (isPlaying) return RemotePlayerState::playing;
        return hasSomethingToPlay ? RemotePlayerState::paused : RemotePlayerState::stopped;
    }
};

}  // namespace lorvane
