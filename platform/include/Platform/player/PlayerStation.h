// A station as the player plays it: Apple chooses its songs; live radio is one endless stream.
#pragma once

#include <string>

namespace lorvane::platform {

struct PlayerStation {
    std::string id;
    std::string name;
    bool isLive = false;

    bool operator==(const PlayerStation&) const = default;
};

}  // namespace lorvane::platform
