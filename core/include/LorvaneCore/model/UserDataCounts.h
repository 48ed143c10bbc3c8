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

    // One figure alone, counted as the whole count counts it: a view showing only that figure
    // (the sidebar's open tab) walks only what it counts.
    static std::int64_t applePlaylistsIn(const UserSnapshot& snapshot);
    static std::int64_t playlistsIn(const UserSnapshot& snapshot);
    static std::int64_t preferencesIn(const UserSnapshot& snapshot, TrackAffinity affinity);
    static std::int64_t restingIn(const UserSnapshot& snapshot, Date now);

    bool operator==(const UserDataCounts&) const = default;
};

}  // namespace lorvane
