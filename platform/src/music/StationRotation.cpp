// The turn of each station's songs.
#include "Platform/music/StationRotation.h"

#include <algorithm>
#include <unordered_set>

namespace lorvane::platform {

void StationRotation::set(const std::string& stationID, std::vector<PlayerSong> songs) {
    std::unordered_set<std::string> seen;
    std::erase_if(songs, [&](const PlayerSong& song) { return !seen.insert(song.id).second; });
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
    const std::size_t taken = std::min(size, static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < taken; ++k) answer.push_back(rotation.songs[(rotation.next + k) % size]);
    if (size > 0) rotation.next = (rotation.next + taken) % size;
    return answer;
}

}  // namespace lorvane::platform
