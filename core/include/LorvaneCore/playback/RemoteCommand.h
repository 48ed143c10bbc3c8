// The four remote playback commands and their four-character codes: unsigned 32-bit numbers
// whose bytes, most significant first, are the four characters ('PlPs' is 0x506C5073).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lorvane {

constexpr std::uint32_t fourCharCode(std::string_view text) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

enum class RemoteCommand { playPause, play, nextTrack, backTrack };

struct RemoteCommands {
    static constexpr std::array allCases{RemoteCommand::playPause, RemoteCommand::play, RemoteCommand::nextTrack,
                                         RemoteCommand::backTrack};
    // The commands' event class; nothing dispatches on it.
    static constexpr std::uint32_t eventClass = fourCharCode("hook");

    static constexpr std::uint32_t eventCode(RemoteCommand command) {
        switch (command) {
        case RemoteCommand::playPause: return fourCharCode("PlPs");
        case RemoteCommand::play: return fourCharCode("Play");
        case RemoteCommand::nextTrack: return fourCharCode("Next");
        case RemoteCommand::backTrack: break;
        }
        return fourCharCode("Back");
    }

    // None for any code but the four.
    static constexpr std::optional<RemoteCommand> fromEventCode(std::uint32_t code) {
        for (RemoteCommand command : allCases) {
            if (eventCode(command) == code) return command;
        }
        return std::nullopt;
    }
};

}  // namespace lorvane
