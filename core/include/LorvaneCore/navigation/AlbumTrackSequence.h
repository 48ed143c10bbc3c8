// An album's songs as its page shows them: disc by disc when the album has several discs, and
// within a disc by track number in the arrival order, or by the chosen sort.
#pragma once

#include <cstdint>
#include <vector>

#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/AlbumDiscSection.h"
#include "LorvaneCore/navigation/BrowseSort.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"

namespace lorvane::AlbumTrackSequence {

// True when some song is on disc 2 or later.
bool hasSeveralDiscs(const std::vector<Track>& tracks);

// `shown` may be fewer than the album's songs; `albumTracks` only decides whether the album
// counts as having several discs.
std::vector<AlbumDiscSection> sections(const std::vector<Track>& shown, const std::vector<Track>& albumTracks);

std::vector<Track> ordered(const std::vector<Track>& shown, BrowseSort sort, const std::vector<Track>& albumTracks);

// The same order by position: `shown` are positions into `tracks`, in the order they arrived.
std::vector<std::uint32_t> orderedPositions(const std::vector<Track>& tracks, std::vector<std::uint32_t> shown,
                                            BrowseSort sort, const std::vector<Track>& albumTracks,
                                            CollationKeyMemo& keys);

}  // namespace lorvane::AlbumTrackSequence
