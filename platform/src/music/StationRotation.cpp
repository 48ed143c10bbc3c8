// The turn of each station's songs.
#include "Platform/music/StationRotation.h"

#include <algorithm>
#include <unordered_set>

namespace lorvane::platform {

// Hands out a station's songs in turn, wrapping round at the end, so each ask continues where the
// last one stopped. The first ask awaits the read and stores its list; later asks are served from
// that list until the station is dropped to make room for newer ones.
async::Task<std::vector<PlayerSong>> StationRotation::songs(PlayerStation station, int count, Read read) {
    if (count <= 0) co_return std::vector<PlayerSong>{};
    if (!contains(station.id)) {
        std::vector<PlayerSong> all = co_await read();
        // Nothing to play is not kept, so a later ask reads again.
        if (all.empty()) co_return all;
        // A read for the same station that ended meanwhile keeps its turn.
        if (!contains(station.id)) set(station.id, std::move(all));
    }
    co_return next(station.id, count);
}

void StationRotation::set(const std::string& stationID, std::vector<PlayerSong> songs) {
    std::unordered_set<std::string> seen;
    // insert reports false for an id already seen, so the first of each set of duplicates stays.
    std::erase_if(songs, [&](const PlayerSong& song) { return !seen.insert(song.id).second; });
    // Stations are dropped in the order they were first stored, not by last use. Storing a known
    // station again restarts its turn but keeps its place.
    if (!rotations_.contains(stationID)) {
        order_.push_back(stationID);
        if (order_.size() > stationLimit) {
            rotations_.erase(order_.front());
            order_.pop_front();
        }
    }
    rotations_[stationID] = Rotation{std::move(songs), 0};
}

std::vector<PlayerSong> StationRotation::next(const std::string& stationID, int count) {
    std::vector<PlayerSong> answer;
    auto found = rotations_.find(stationID);
    if (found == rotations_.end() || count <= 0) return answer;
    Rotation& rotation = found->second;
    const std::size_t size = rotation.songs.size();
    // Capped at the list size, so one answer never wraps onto its own start. With 5 songs, next at
    // 3 and count 4, it gives indexes 3, 4, 0, 1 and leaves next at 2.
    const std::size_t taken = std::min(size, static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < taken; ++k) answer.push_back(rotation.songs[(rotation.next + k) % size]);
    if (size > 0) rotation.next = (rotation.next + taken) % size;
    return answer;
}

}  // namespace lorvane::platform
