// Counting the user's data.
#include "LorvaneCore/model/UserDataCounts.h"

namespace lorvane {

UserDataCounts::UserDataCounts(const UserSnapshot& snapshot, Date now)
    : songs(static_cast<std::int64_t>(snapshot.library.size())),
      localPlaylists(static_cast<std::int64_t>(snapshot.playlists.size())),
      history(static_cast<std::int64_t>(snapshot.history.size())),
      pins(static_cast<std::int64_t>(snapshot.pins.size())) {
    for (const auto& resource : snapshot.libraryResources) {
        switch (resource.id.kind) {
        case ResourceKind::album: ++albums; break;
        case ResourceKind::artist: ++artists; break;
        case ResourceKind::playlist: ++applePlaylists; break;
        case ResourceKind::song:
        case ResourceKind::station: break;
        }
    }
    for (const auto& preference : snapshot.preferences) {
        if (preference.affinity == TrackAffinity::liked) ++liked;
        if (preference.affinity == TrackAffinity::disliked) ++disliked;
        if (preference.isResting(now)) ++resting;
    }
}

}  // namespace lorvane
