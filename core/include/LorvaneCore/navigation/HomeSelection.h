// The four short lists of the home page, picked from the user's own data: pins, local
// playlists, recently opened resources, and songs from the favourites and the listening
// history, one per recording.
#pragma once

#include <cstdint>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/PinnedResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

struct HomeSelection {
    static constexpr std::int64_t pinLimit = 8;
    static constexpr std::int64_t playlistLimit = 6;
    static constexpr std::int64_t recentLimit = 10;
    static constexpr std::int64_t trackLimit = 12;

    HomeSelection() = default;
    // `recent` in the order the page model keeps it.
    HomeSelection(const UserSnapshot& snapshot, const std::vector<MusicResource>& recent, Date now);
    // The same reading the preferences through `index`, built from the snapshot's preferences.
    HomeSelection(const UserSnapshot& snapshot, const TrackPreferenceIndex& index,
                  const std::vector<MusicResource>& recent, Date now);

    // Liked songs that are not resting (newest like first), then songs of the history that are
    // neither disliked nor resting (newest first), one per recording, at most `limit`.
    static std::vector<Track> tracksFor(const UserSnapshot& snapshot, Date now, std::int64_t limit);
    // The same reading the preferences through `index`, built from the snapshot's preferences:
    // a caller that keeps the index pays for it once per preferences list, not once per call.
    static std::vector<Track> tracksFor(const UserSnapshot& snapshot, const TrackPreferenceIndex& index, Date now,
                                        std::int64_t limit);

    // Newest pin first.
    std::vector<PinnedResource> pins;
    std::vector<LocalPlaylist> playlists;
    std::vector<MusicResource> recent;
    std::vector<Track> tracks;

    bool operator==(const HomeSelection&) const = default;
};

}  // namespace lorvane
