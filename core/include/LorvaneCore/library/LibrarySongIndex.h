// LibrarySongIndex: one library list's songs found by their identifier and by their credited
// artists. Built once for a list and kept while the snapshots share that list, so a like or an
// opening page reads only the songs it names instead of walking the whole library.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class LibrarySongIndex {
public:
    LibrarySongIndex() = default;
    // Holds the list's items (shared, not copied) for as long as the index lives: a list changed
    // elsewhere is copied first, so it never changes under the index.
    explicit LibrarySongIndex(SharedList<Track> library);

    // Whether this index was built for these very items.
    bool indexes(const SharedList<Track>& library) const { return library_.sharesItemsWith(library); }

    // The first song of the list with this id, as a walk from the start would find it.
    const Track* find(const ResourceID& id) const;
    // The library songs that share an identifier with one of `tracks`, in library order: exactly the
    // sources TrackIdentity::enriched would take from the whole library for those tracks.
    std::vector<Track> sourcesFor(const std::vector<Track>& tracks) const;
    // The songs whose valid credits name the artist, in library order (LibraryArtistIndex::tracks).
    std::vector<Track> artistTracks(const ResourceID& artist) const;
    // The songs with this id, and those whose catalog song identifier (TrackIdentity::catalogSongID)
    // is this text, each in library order, without a copy.
    template <class Visit>
    void forEachWithID(const ResourceID& id, Visit visit) const {
        visitAll(byID_.find(id), byID_.end(), visit);
    }
    template <class Visit>
    void forEachWithCatalogSong(const std::string& catalogSongID, Visit visit) const {
        visitAll(byCatalogSong_.find(catalogSongID), byCatalogSong_.end(), visit);
    }

private:
    std::vector<Track> at(const std::vector<std::uint32_t>& positions) const;
    template <class Found, class Visit>
    void visitAll(Found found, Found end, Visit& visit) const {
        if (found == end) return;
        for (std::uint32_t position : found->second) visit(library_[position]);
    }

    SharedList<Track> library_;
    std::unordered_map<ResourceID, std::vector<std::uint32_t>> byID_;
    std::unordered_map<ResourceID, std::vector<std::uint32_t>> byArtist_;
    std::unordered_map<std::string, std::vector<std::uint32_t>> byCatalogSong_;
};

}  // namespace lorvane
