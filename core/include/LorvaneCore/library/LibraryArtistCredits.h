// LibraryArtistCredits: the artists to show for each library song, and the songs without artist
// identity; rebuilt as a whole whenever the library's tracks change.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct LibraryArtistCredits {
    // Tracks without a valid credit list (LibraryArtistIndex), in order, repeats kept.
    std::vector<Track> unidentifiedTracks;
    // Each track id with stored, non-empty credits (no validity test), to the position in the
    // library built from of the last track of that id that has some.
    std::unordered_map<ResourceID, std::size_t> byTrack;

    // The empty value.
    LibraryArtistCredits() = default;
    explicit LibraryArtistCredits(SharedList<Track> tracks);

    // The stored list of the track's id, else the track's own credits (possibly absent or empty).
    std::optional<std::vector<MusicResource>> artists(const Track& track) const;

    // Whether these credits read the very items of `library` (and so keep them).
    bool readsFrom(const SharedList<Track>& library) const { return library_.sharesItemsWith(library); }

    // Equal when the same tracks lack credits and every id has the same stored credits.
    friend bool operator==(const LibraryArtistCredits& left, const LibraryArtistCredits& right);

private:
    // The credits are read where the library holds them: a library's worth of them is not copied.
    SharedList<Track> library_;
};

}  // namespace lorvane
