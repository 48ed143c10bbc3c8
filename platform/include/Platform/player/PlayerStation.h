// A station as the player plays it: Apple chooses its songs, live radio's as any other's.
#pragma once

#include <string>

namespace lorvane::platform {

struct PlayerStation {
    std::string id;
    std::string name;

    bool operator==(const PlayerStation&) const = default;
};

}  // namespace lorvane::platform
