// The library's positions by song identifier and by credited artist.
#include "LorvaneCore/library/LibrarySongIndex.h"

#include <algorithm>

#include "LorvaneCore/library/LibraryArtistIndex.h"

namespace lorvane {

LibrarySongIndex::LibrarySongIndex(const std::vector<Track>& library) {
    byID_.reserve(library.size());
    for (std::size_t i = 0; i < library.size(); ++i) {
        const Track& track = library[i];
        const auto position = static_cast<std::uint32_t>(i);
        byID_[track.id].push_back(position);
        std::vector<ResourceID> credited;
        for (const MusicResource& artist : LibraryArtistIndex::validCredits(track)) {
            // An artist credited twice on one song lists the song once.
            if (std::find(credited.begin(), credited.end(), artist.id) != credited.end()) continue;
            credited.push_back(artist.id);
            byArtist_[artist.id].push_back(position);
        }
    }
}

std::vector<Track> LibrarySongIndex::sourcesFor(const std::vector<Track>& tracks,
                                                const std::vector<Track>& library) const {
    std::vector<std::uint32_t> positions;
    for (const Track& track : tracks) {
        const auto found = byID_.find(track.id);
        if (found != byID_.end()) positions.insert(positions.end(), found->second.begin(), found->second.end());
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<Track> sources;
    sources.reserve(positions.size());
    for (std::uint32_t position : positions) {
        if (position < library.size()) sources.push_back(library[position]);
    }
    return sources;
}

std::vector<Track> LibrarySongIndex::artistTracks(const ResourceID& artist, const std::vector<Track>& library) const {
    std::vector<Track> songs;
    const auto found = byArtist_.find(artist);
    if (found == byArtist_.end()) return songs;
    songs.reserve(found->second.size());
    for (std::uint32_t position : found->second) {
        if (position < library.size()) songs.push_back(library[position]);
    }
    return songs;
}

}  // namespace lorvane
