// LibraryArtistIndex: the library's artists derived from the catalog artists credited on its
// songs, the songs without artist identity, and the songs of one artist.
#pragma once

#include <vector>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// A track's valid credit list is its creditedArtists when present, not empty, and every entry is
// a catalog artist with an identifier of 1 to 256 characters free of white space, line breaks
// and control characters, and a title that is not empty once trimmed; otherwise (one bad entry
// is enough) it is empty, and the track has no artist identity.
struct LibraryArtistIndex {
    LibraryArtistIndex() = delete;

    // Each credited artist once, at the place of its first credit in track order, with
    // artistSource songCredits; its fields come from the first credit carrying artwork, or,
    // while none does, from the latest credit seen.
    static std::vector<MusicResource> artists(const std::vector<Track>& tracks);

    // The tracks whose valid credit list is empty, in order, repeats kept.
    static std::vector<Track> unidentifiedTracks(const std::vector<Track>& tracks);

    // The tracks whose valid credit list names artist (identifier compared whole), in order.
    static std::vector<Track> tracks(const ResourceID& artist, const std::vector<Track>& tracks);

    // The valid credit list of one track.
    static std::vector<MusicResource> validCredits(const Track& track);
};

}  // namespace lorvane
