// What a finished library import brought in.
#pragma once

#include <cstdint>
#include <vector>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct LibraryImportTotals {
    std::int64_t songs = 0;
    std::int64_t albums = 0;
    std::int64_t artists = 0;
    std::int64_t playlists = 0;

    LibraryImportTotals() = default;
    LibraryImportTotals(std::int64_t songs, std::int64_t albums, std::int64_t artists, std::int64_t playlists)
        : songs(songs), albums(albums), artists(artists), playlists(playlists) {}
    // The tracks counted as songs; the resources by their identifier's kind (other kinds not
    // counted).
    LibraryImportTotals(const std::vector<Track>& tracks, const std::vector<MusicResource>& resources);

    bool isEmpty() const { return songs == 0 && albums == 0 && artists == 0 && playlists == 0; }

    bool operator==(const LibraryImportTotals&) const = default;
};

}  // namespace lorvane
