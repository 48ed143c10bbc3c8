// StationRotation: the songs each station plays, handed out a few at a time in turn and started
// over when they run out, so a station keeps playing however long it is listened to.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "Platform/player/PlayerSong.h"

namespace lorvane::platform {

class StationRotation {
public:
    // Stations remembered at once; the one set longest ago is forgotten first.
    static constexpr std::size_t stationLimit = 32;

    bool contains(const std::string& stationID) const { return rotations_.contains(stationID); }
    // A song listed twice is kept once, where it first appears.
    void set(const std::string& stationID, std::vector<PlayerSong> songs);
    // At most count songs after the ones handed out last, never one song twice in one answer.
    std::vector<PlayerSong> next(const std::string& stationID, int count);

private:
    struct Rotation {
        std::vector<PlayerSong> songs;
        std::size_t next = 0;
    };
    std::map<std::string, Rotation> rotations_;
    std::deque<std::string> order_;
};

}  // namespace lorvane::platform
