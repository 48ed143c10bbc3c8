// The library's positions by song identifier and by credited artist.
#include "LorvaneCore/library/LibrarySongIndex.h"

#include <algorithm>

#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

LibrarySongIndex::LibrarySongIndex(SharedList<Track> library) : library_(std::move(library)) {
    byID_.reserve(library_.size());
    for (std::size_t i = 0; i < library_.size(); ++i) {
        const Track& track = library_[i];
        const auto position = static_cast<std::uint32_t>(i);
        byID_[track.id].push_back(position);
        if (std::optional<ResourceID> catalog = TrackIdentity::catalogSongID(track)) {
            byCatalogSong_[std::move(catalog->rawValue)].push_back(position);
        }
        std::vector<ResourceID> credited;
        for (const MusicResource& artist : LibraryArtistIndex::validCredits(track)) {
            // An artist credited twice on one song lists the song once.
            if (std::find(credited.begin(), credited.end(), artist.id) != credited.end()) continue;
            credited.push_back(artist.id);
            byArtist_[artist.id].push_back(position);
        }
    }
}

const Track* LibrarySongIndex::find(const ResourceID& id) const {
    const auto found = byID_.find(id);
    return found == byID_.end() ? nullptr : &library_[found->second.front()];
}

std::vector<Track> LibrarySongIndex::sourcesFor(const std::vector<Track>& tracks) const {
    std::vector<std::uint32_t> positions;
    for (const Track& track : tracks) {
        const auto found = byID_.find(track.id);
        if (found != byID_.end()) positions.insert(positions.end(), found->second.begin(), found->second.end());
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return at(positions);
}

std::vector<Track> LibrarySongIndex::artistTracks(const ResourceID& artist) const {
    const auto found = byArtist_.find(artist);
    return found == byArtist_.end() ? std::vector<Track>{} : at(found->second);
}

std::vector<Track> LibrarySongIndex::at(const std::vector<std::uint32_t>& positions) const {
    std::vector<Track> songs;
    songs.reserve(positions.size());
    for (std::uint32_t position : positions) songs.push_back(library_[position]);
    return songs;
}

}  // namespace lorvane
