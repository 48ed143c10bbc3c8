// StationRotation: the songs each station plays, handed out a few at a time in turn and started
// over when they run out, so a station keeps playing however long it is listened to.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "Platform/player/PlayerSong.h"
#include "Platform/player/PlayerStation.h"

namespace lorvane::platform {

class StationRotation {
public:
    // Stations remembered at once; the one set longest ago is forgotten first.
    static constexpr std::size_t stationLimit = 32;

    // Reads every song of a station's turn.
    using Read = std::function<async::Task<std::vector<PlayerSong>>()>;

    // The station's next count songs, read once per station (read again while a read found
    // nothing). Errors of the read are thrown. The rotation outlives the task.
    async::Task<std::vector<PlayerSong>> songs(PlayerStation station, int count, Read read);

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
