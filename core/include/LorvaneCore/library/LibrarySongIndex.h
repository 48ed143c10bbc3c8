// LibrarySongIndex: one library list's songs found by their identifier and by their credited
// artists. Built once for a list and kept while the snapshots share that list, so a like or an
// opening page reads only the songs it names instead of walking the whole library.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/SharedList.h"
#include "LorvaneCore/model/IdentityKeyTable.h"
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
        visitChain(byID_.find(IdentityKey::of(id)), nextWithID_, visit);
    }
    template <class Visit>
    void forEachWithCatalogSong(const std::string& catalogSongID, Visit visit) const {
        visitChain(byCatalogSong_.find(IdentityKey::catalogSong(catalogSongID)), nextWithCatalogSong_, visit);
    }

private:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    // A key's songs as a chain through the list: its first and last position, and for each
    // position the next of the same key. Flat tables and position arrays rather than a hash node
    // and a list per song: an index lives beside each library a screen or a model reads, and is
    // rebuilt whenever the library changes.
    struct Chain {
        std::uint32_t first = none;
        std::uint32_t last = none;
    };
    // Where an artist's positions lie in artistPositions_.
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t count = 0;
    };

    static void link(IdentityKeyTable<Chain>& table, std::vector<std::uint32_t>& next, const IdentityKey& key,
                     std::uint32_t position);
    std::vector<Track> at(const std::vector<std::uint32_t>& positions) const;
    template <class Visit>
    void visitChain(const Chain* chain, const std::vector<std::uint32_t>& next, Visit& visit) const {
        if (chain == nullptr) return;
        for (std::uint32_t position = chain->first; position != none; position = next[position]) {
            visit(library_[position]);
        }
    }

    SharedList<Track> library_;
    IdentityKeyTable<Chain> byID_;
    std::vector<std::uint32_t> nextWithID_;
    IdentityKeyTable<Chain> byCatalogSong_;
    std::vector<std::uint32_t> nextWithCatalogSong_;
    // Each artist's number, its span, and the positions of every artist's songs, artist by artist.
    IdentityKeyTable<std::uint32_t> byArtist_;
    std::vector<Span> artistSpans_;
    std::vector<std::uint32_t> artistPositions_;
};

}  // namespace lorvane
