// Building the per-track credits of the library.
#include "LorvaneCore/library/LibraryArtistCredits.h"

#include "LorvaneCore/library/LibraryArtistIndex.h"

namespace lorvane {

// Maps the id of each credited track to its position in the kept list, so the credits themselves
// are not stored twice. Lookups and comparison go through those positions, which mean something
// only together with library_. The unidentified tracks must be derived before library_ takes over
// the list.
LibraryArtistCredits::LibraryArtistCredits(SharedList<Track> tracks)
    : unidentifiedTracks(LibraryArtistIndex::unidentifiedTracks(tracks)), library_(std::move(tracks)) {
    for (std::size_t position = 0; position < library_.size(); ++position) {
        const Track& track = library_[position];
        // Of several credited tracks with one id the last wins. Tracks with missing or empty
        // credits get no entry, so artists() answers with the credits of the track it was given.
        if (track.creditedArtists && !track.creditedArtists->empty()) byTrack.insert_or_assign(track.id, position);
    }
}

std::optional<std::vector<MusicResource>> LibraryArtistCredits::artists(const Track& track) const {
    if (const auto found = byTrack.find(track.id); found != byTrack.end()) return library_[found->second].creditedArtists;
    return track.creditedArtists;
}

bool operator==(const LibraryArtistCredits& left, const LibraryArtistCredits& right) {
    if (left.unidentifiedTracks != right.unidentifiedTracks || left.byTrack.size() != right.byTrack.size()) return false;
    // Equal positions mean equal credits only over the same items; with separate lists the credits
    // are compared by value, wherever they stand.
    if (left.library_.sharesItemsWith(right.library_)) return left.byTrack == right.byTrack;
    for (const auto& [id, position] : left.byTrack) {
        const auto found = right.byTrack.find(id);
        if (found == right.byTrack.end() ||
            left.library_[position].creditedArtists != right.library_[found->second].creditedArtists) {
            return false;
        }
    }
    return true;
}

}  // namespace lorvane
