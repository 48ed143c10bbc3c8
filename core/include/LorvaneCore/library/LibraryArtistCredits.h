// LibraryArtistCredits: the artists to show for each library song, and the songs without artist
// identity; rebuilt as a whole whenever the library's tracks change.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct LibraryArtistCredits {
    // Tracks without a valid credit list (LibraryArtistIndex), in order, repeats kept.
    std::vector<Track> unidentifiedTracks;
    // The stored, non-empty credits of each track id, as stored (no validity test); a later
    // track of the same id replaces an earlier one.
    std::unordered_map<ResourceID, std::vector<MusicResource>> byTrack;

    // The empty value.
    LibraryArtistCredits() = default;
    explicit LibraryArtistCredits(const std::vector<Track>& tracks);

    // The stored list of the track's id, else the track's own credits (possibly absent or empty).
    std::optional<std::vector<MusicResource>> artists(const Track& track) const;

    bool operator==(const LibraryArtistCredits&) const = default;
};

}  // namespace lorvane
