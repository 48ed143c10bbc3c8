// The large user snapshot the core benchmarks share: the rich 50,000-song user (50,000 library
// songs with credits, 10,000 listening sessions, 5,000 preferences, albums and artists).
#pragma once

#include <random>
#include <string>

#include "../storage/RichStore.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane::bench {

inline Track libraryTrack(int n) {
    const std::string number = std::to_string(n);
    MusicResource artist{{std::to_string(100000 + n % 3000), ResourceKind::artist, ResourceOrigin::catalog},
                         "Artist " + std::to_string(n % 3000), "", std::nullopt, std::nullopt, std::nullopt, std::nullopt};
    return Track(Track::Parts{
        .id = {"i." + number + "AbCdEfGh", ResourceKind::song, ResourceOrigin::library},
        .title = "Song title number " + number,
        .artist = "Artist " + std::to_string(n % 3000),
        .album = "Album " + std::to_string(n % 4000),
        .duration = 180.0 + n % 240 + 0.493,
        .artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/Music116/v4/" + number + "/240x240bb.jpg"),
        .isrc = "USRC1" + std::to_string(7600000 + n % 1000000),
        .catalogID = ResourceID{std::to_string(1440000000 + n), ResourceKind::song, ResourceOrigin::catalog},
        .trackNumber = n % 14 + 1,
        .discNumber = 1,
        .creditedArtists = std::vector<MusicResource>{artist},
        .libraryArtistCreditsCheckedAt = Date(726753600.125 + n)});
}

// The rich 50,000-song user of the storage benchmarks, so both measure the same store.
inline UserSnapshot largeSnapshot() { return richSnapshot(richSongs); }

}  // namespace lorvane::bench
