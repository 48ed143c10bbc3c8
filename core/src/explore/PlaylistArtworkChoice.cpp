// The choice of a curator playlist's cover.
#include "LorvaneCore/explore/PlaylistArtworkChoice.h"

namespace lorvane::PlaylistArtworkChoice {

namespace {
// Fills in a playlist's missing cover with the first trusted candidate: the playlist's own
// artwork, then that of its leading songs. A resource with another ID, another kind or existing
// artwork comes back unchanged, and without a trusted candidate the cover stays unset.
constexpr std::size_t songCandidates = 10;
}

MusicResource choose(const MusicResource& resource, const MusicResource& playlist, const std::vector<Track>& songs,
                     const ArtworkTrust& trust) {
    if (resource.id != playlist.id || resource.id.kind != ResourceKind::playlist || resource.artworkURL) return resource;
    std::vector<URL> candidates;
    if (playlist.artworkURL) candidates.push_back(*playlist.artworkURL);
    // Songs without artwork still use up one of the ten places.
    for (std::size_t i = 0; i < songs.size() && i < songCandidates; ++i) {
        if (songs[i].artworkURL) candidates.push_back(*songs[i].artworkURL);
    }
    MusicResource chosen = resource;
    for (const URL& candidate : candidates) {
        if (trust.isTrusted(candidate)) {
            chosen.artworkURL = candidate;
            break;
        }
    }
    return chosen;
}

}  // namespace lorvane::PlaylistArtworkChoice
