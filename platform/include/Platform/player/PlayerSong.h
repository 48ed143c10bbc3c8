// A song as the music service layer hands it to the player: its identifier text and the details
// the player and the now-playing display read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane::platform {

struct PlayerSong {
    std::string id{};
    std::string title{};
    std::string artistName{};
    std::string albumTitle{};
    // Seconds; the player plays a song without one for its default length.
    std::optional<double> duration{};
    std::optional<URL> artworkURL{};
    std::optional<std::string> isrc{};
    std::optional<std::int64_t> trackNumber{};
    std::optional<std::int64_t> discNumber{};
    // The song's artists when that relationship was loaded.
    std::optional<std::vector<MusicResource>> artists{};

    bool operator==(const PlayerSong&) const = default;
};

}  // namespace lorvane::platform
