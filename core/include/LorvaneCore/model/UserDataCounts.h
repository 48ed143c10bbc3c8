// The figures of the user's data shown in the sidebar's activity tabs and the preferences.
#pragma once

#include <cstdint>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

struct UserDataCounts {
    UserDataCounts() = default;
    // Library resources count by the kind of their identifier only (songs and stations count
    // nowhere); a song rests while its restingUntil is later than `now`, whatever its affinity.
    UserDataCounts(const UserSnapshot& snapshot, Date now);

    std::int64_t songs = 0;
    std::int64_t albums = 0;
    std::int64_t artists = 0;
    std::int64_t applePlaylists = 0;
    std::int64_t localPlaylists = 0;
    std::int64_t liked = 0;
    std::int64_t disliked = 0;
    std::int64_t resting = 0;
    std::int64_t history = 0;
    std::int64_t pins = 0;

    std::int64_t playlists() const { return applePlaylists + localPlaylists; }

    bool operator==(const UserDataCounts&) const = default;
};

}  // namespace lorvane
