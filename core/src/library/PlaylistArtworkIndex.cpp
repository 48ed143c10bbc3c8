// Learning playlist covers and applying them.
#include "LorvaneCore/library/PlaylistArtworkIndex.h"

#include "LorvaneCore/model/PinList.h"

namespace lorvane {

// Collects the accepted covers of library playlists and puts them onto resources and whole
// snapshots. The constructor fills the covers map, keyed by identifier and playlist source
// together; the apply methods look up that same key and return changed copies, leaving their input
// untouched.
PlaylistArtworkIndex::PlaylistArtworkIndex(const std::vector<MusicResource>& resources,
                                           const std::function<bool(const URL&)>& accept) {
    for (const MusicResource& resource : resources) {
        const bool isLibraryPlaylist =
            resource.id.origin == ResourceOrigin::library && resource.id.kind == ResourceKind::playlist;
        if (!isLibraryPlaylist || !resource.artworkURL || !accept(*resource.artworkURL)) continue;
        // When several resources share a key, the last accepted cover wins.
        covers.insert_or_assign(Identity{resource.id, resource.playlistSource}, *resource.artworkURL);
    }
}

MusicResource PlaylistArtworkIndex::applyToResource(const MusicResource& resource) const {
    MusicResource result = resource;
    // Without a match the resource keeps the artwork it had.
    if (const auto found = covers.find(Identity{resource.id, resource.playlistSource}); found != covers.end()) {
        result.artworkURL = found->second;
    }
    return result;
}

UserSnapshot PlaylistArtworkIndex::applyToSnapshot(const UserSnapshot& snapshot) const {
    UserSnapshot result = snapshot;
    for (MusicResource& resource : result.libraryResources.edit()) resource = applyToResource(resource);
    result.pins = PinList::applyingArtwork(result.pins, covers);
    return result;
}

}  // namespace lorvane
