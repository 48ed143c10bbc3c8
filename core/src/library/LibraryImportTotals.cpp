// Counting what an import brought in.
#include "LorvaneCore/library/LibraryImportTotals.h"

namespace lorvane {

// Counts each track as a song and each resource under its kind; kinds other than album, artist and
// playlist are left out, and repeated entries count again.
LibraryImportTotals::LibraryImportTotals(const std::vector<Track>& tracks, const std::vector<MusicResource>& resources)
    : songs(static_cast<std::int64_t>(tracks.size())) {
    for (const MusicResource& resource : resources) {
        switch (resource.id.kind) {
        case ResourceKind::album: ++albums; break;
        case ResourceKind::artist: ++artists; break;
        case ResourceKind::playlist: ++playlists; break;
        default: break;
        }
    }
}

}  // namespace lorvane
