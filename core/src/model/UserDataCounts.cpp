// Counting the user's data.
#include "LorvaneCore/model/UserDataCounts.h"

#include <algorithm>

namespace lorvane {

// Counts the contents of a user snapshot at one moment. The constructor takes list sizes directly,
// gets the filtered counts from the static helpers and tallies albums and artists in its body. The
// liked, disliked and resting counts are separate passes over the same preferences, and nothing
// here drops an entry from one because another counted it.
UserDataCounts::UserDataCounts(const UserSnapshot& snapshot, Date now)
    : songs(static_cast<std::int64_t>(snapshot.library.size())),
      applePlaylists(applePlaylistsIn(snapshot)),
      localPlaylists(static_cast<std::int64_t>(snapshot.playlists.size())),
      liked(preferencesIn(snapshot, TrackAffinity::liked)),
      disliked(preferencesIn(snapshot, TrackAffinity::disliked)),
      resting(restingIn(snapshot, now)),
      history(static_cast<std::int64_t>(snapshot.history.size())),
      pins(static_cast<std::int64_t>(snapshot.pins.size())) {
    // One pass serves both kinds; playlists were already counted by applePlaylistsIn, and other
    // kinds are skipped.
    for (const auto& resource : snapshot.libraryResources) {
        if (resource.id.kind == ResourceKind::album) ++albums;
        if (resource.id.kind == ResourceKind::artist) ++artists;
    }
}

std::int64_t UserDataCounts::applePlaylistsIn(const UserSnapshot& snapshot) {
    return static_cast<std::int64_t>(std::count_if(snapshot.libraryResources.begin(), snapshot.libraryResources.end(),
                                                   [](const MusicResource& resource) { return resource.id.kind == ResourceKind::playlist; }));
}

// The two sorts of playlist live in separate lists and are simply added: 3 playlist resources and
// 2 local playlists give 5.
std::int64_t UserDataCounts::playlistsIn(const UserSnapshot& snapshot) {
    return applePlaylistsIn(snapshot) + static_cast<std::int64_t>(snapshot.playlists.size());
}

std::int64_t UserDataCounts::preferencesIn(const UserSnapshot& snapshot, TrackAffinity affinity) {
    return static_cast<std::int64_t>(std::count_if(snapshot.preferences.begin(), snapshot.preferences.end(),
                                                   [affinity](const TrackPreference& preference) { return preference.affinity == affinity; }));
}

std::int64_t UserDataCounts::restingIn(const UserSnapshot& snapshot, Date now) {
    return static_cast<std::int64_t>(std::count_if(snapshot.preferences.begin(), snapshot.preferences.end(),
                                                   [now](const TrackPreference& preference) { return preference.isResting(now); }));
}

}  // namespace lorvane
