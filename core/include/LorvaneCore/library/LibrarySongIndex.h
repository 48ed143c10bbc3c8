// LibrarySongIndex: the library's songs found by their identifier and by their credited artists,
// built once for one library and asked on every page that opens, so opening a page reads only the
// songs it names instead of walking the whole library.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class LibrarySongIndex {
public:
    LibrarySongIndex() = default;
    explicit LibrarySongIndex(const std::vector<Track>& library);

    // The library songs that share an identifier with one of `tracks`, in library order: exactly the
    // sources TrackIdentity::enriched would take from the whole library for those tracks.
    std::vector<Track> sourcesFor(const std::vector<Track>& tracks, const std::vector<Track>& library) const;
    // The songs whose valid credits name the artist, in library order (LibraryArtistIndex::tracks).
    std::vector<Track> artistTracks(const ResourceID& artist, const std::vector<Track>& library) const;

private:
    std::unordered_map<ResourceID, std::vector<std::uint32_t>> byID_;
    std::unordered_map<ResourceID, std::vector<std::uint32_t>> byArtist_;
};

}  // namespace lorvane
