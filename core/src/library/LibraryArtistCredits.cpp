// Building the per-track credits of the library.
#include "LorvaneCore/library/LibraryArtistCredits.h"

#include "LorvaneCore/library/LibraryArtistIndex.h"

namespace lorvane {

LibraryArtistCredits::LibraryArtistCredits(const std::vector<Track>& tracks)
    : unidentifiedTracks(LibraryArtistIndex::unidentifiedTracks(tracks)) {
    for (const Track& track : tracks) {
        if (track.creditedArtists && !track.creditedArtists->empty()) {
            byTrack.insert_or_assign(track.id, *track.creditedArtists);
        }
    }
}

std::optional<std::vector<MusicResource>> LibraryArtistCredits::artists(const Track& track) const {
    if (const auto found = byTrack.find(track.id); found != byTrack.end()) return found->second;
    return track.creditedArtists;
}

}  // namespace lorvane
