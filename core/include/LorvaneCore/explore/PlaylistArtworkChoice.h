// PlaylistArtworkChoice: which cover a curator playlist without one gets: its own MusicKit artwork
// when trusted, else the first trusted cover of its first ten songs.
#pragma once

#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane::PlaylistArtworkChoice {

// resource unchanged unless it is the playlist read (same id, kind playlist) and has no cover yet.
MusicResource choose(const MusicResource& resource, const MusicResource& playlist, const std::vector<Track>& songs,
                     const ArtworkTrust& trust);

}  // namespace lorvane::PlaylistArtworkChoice
