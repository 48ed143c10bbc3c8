// The library's positions by song identifier and by credited artist.
#include "LorvaneCore/library/LibrarySongIndex.h"

#include <algorithm>
#include <utility>

#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

// Indexes a fixed list of library tracks by identifier, catalog song and credited artist, storing
// positions into library_ instead of copies of tracks. Songs that share an identifier form a chain
// through a "next" array, while each artist owns a span of artistPositions_. The constructor
// builds all of this in one pass over the library plus a layout step; the lookups then only read
// it and copy out the tracks found.
LibrarySongIndex::LibrarySongIndex(SharedList<Track> library) : library_(std::move(library)) {
    const std::size_t songs = library_.size();
    byID_.reserve(songs);
    nextWithID_.assign(songs, none);
    nextWithCatalogSong_.assign(songs, none);
    // Each credit as (artist number, position), in library order: counted per artist, then laid
    // out artist by artist, so each artist's positions stay in library order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> credits;
    for (std::size_t i = 0; i < songs; ++i) {
        const Track& track = library_[i];
        const auto position = static_cast<std::uint32_t>(i);
        link(byID_, nextWithID_, IdentityKey::of(track.id), position);
        if (std::optional<ResourceID> catalog = TrackIdentity::catalogSongID(track)) {
            link(byCatalogSong_, nextWithCatalogSong_, IdentityKey::catalogSong(catalog->rawValue), position);
        }
        const std::size_t firstOfSong = credits.size();
        for (const MusicResource& artist : LibraryArtistIndex::validCredits(track)) {
            // A new artist takes the current number of spans as its number, so artistSpans_ must
            // grow by one right here to keep numbers and spans in step.
            const auto [number, added] = byArtist_.tryEmplace(IdentityKey::of(artist.id), static_cast<std::uint32_t>(artistSpans_.size()));
            if (added) artistSpans_.emplace_back();
            // An artist credited twice on one song lists the song once.
            const auto song = credits.begin() + static_cast<std::ptrdiff_t>(firstOfSong);
            // Only the credits added since firstOfSong are searched, which are those of the
            // current song.
            if (std::any_of(song, credits.end(), [&](const auto& credit) { return credit.first == *number; })) continue;
            credits.emplace_back(*number, position);
            ++artistSpans_[*number].count;
        }
    }
    std::uint32_t offset = 0;
    // Counts of 2, 1 and 3 give offsets 0, 2 and 3. Each count returns to zero because the next
    // loop uses it as the write cursor of its span, which brings it back to its full value.
    for (Span& span : artistSpans_) {
        span.offset = offset;
        offset += span.count;
        span.count = 0;
    }
    artistPositions_.resize(credits.size());
    for (const auto& [number, position] : credits) {
        Span& span = artistSpans_[number];
        artistPositions_[span.offset + span.count++] = position;
    }
}

// Appends a position to the chain of its key. Positions 0, 3 and 5 under one key give first = 0,
// next[0] = 3, next[3] = 5 and last = 5. Positions must come in ascending order for the chain to
// follow the library.
void LibrarySongIndex::link(IdentityKeyTable<Chain>& table, std::vector<std::uint32_t>& next, const IdentityKey& key,
                            std::uint32_t position) {
    Chain& chain = *table.tryEmplace(key).first;
    if (chain.first == none) {
        chain.first = position;
    } else {
        next[chain.last] = position;
    }
    chain.last = position;
}

// Of several songs with the identifier, the earliest in the library is returned; the pointer
// refers into library_.
const Track* LibrarySongIndex::find(const ResourceID& id) const {
    const Chain* chain = byID_.find(IdentityKey::of(id));
    return chain == nullptr ? nullptr : &library_[chain->first];
}

std::vector<Track> LibrarySongIndex::sourcesFor(const std::vector<Track>& tracks) const {
    std::vector<std::uint32_t> positions;
    for (const Track& track : tracks) {
        const Chain* chain = byID_.find(IdentityKey::of(track.id));
        if (chain == nullptr) continue;
        for (std::uint32_t position = chain->first; position != none; position = nextWithID_[position]) {
            positions.push_back(position);
        }
    }
    // Chains are gathered in the order of the request, and a repeated identifier gathers its chain
    // twice. Positions 4, 9, 1, 4, 9 become 1, 4, 9: library order, each song once.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return at(positions);
}

std::vector<Track> LibrarySongIndex::artistTracks(const ResourceID& artist) const {
    const std::uint32_t* number = byArtist_.find(IdentityKey::of(artist));
    if (number == nullptr) return {};
    const Span& span = artistSpans_[*number];
    const auto first = artistPositions_.begin() + span.offset;
    return at(std::vector<std::uint32_t>(first, first + span.count));
}

std::vector<Track> LibrarySongIndex::at(const std::vector<std::uint32_t>& positions) const {
    std::vector<Track> songs;
    songs.reserve(positions.size());
    for (std::uint32_t position : positions) songs.push_back(library_[position]);
    return songs;
}

}  // namespace lorvane
