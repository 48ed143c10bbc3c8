// The large user snapshot the core benchmarks share: 50,000 library songs, 10,000 listening
// sessions, 5,000 preferences and 2,000 library albums, the sizes a heavy user reaches.
#pragma once

#include <random>
#include <string>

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

inline UserSnapshot largeSnapshot() {
    std::mt19937_64 generator(7);
    UserSnapshot snapshot;
    snapshot.library.reserve(50'000);
    for (int n = 0; n < 50'000; ++n) snapshot.library.push_back(libraryTrack(n));
    for (int n = 0; n < 10'000; ++n) {
        snapshot.history.push_back(ListeningSession{UUID::random(generator), snapshot.library[(n * 7) % 50'000],
                                                    Date(726753600.5 + n * 300.25), Date(726753600.5 + n * 300.25 + 200),
                                                    187.25});
    }
    for (int n = 0; n < 5'000; ++n) {
        TrackPreference preference{snapshot.library[(n * 11) % 50'000], TrackAffinity::liked, Date(726753600.75 + n),
                                   std::nullopt, std::nullopt};
        if (n % 5 == 0) preference.rest(Date(726753600.0 + n));
        snapshot.preferences.push_back(std::move(preference));
    }
    for (int n = 0; n < 2'000; ++n) {
        snapshot.libraryResources.push_back(
            MusicResource{.id = {"l." + std::to_string(n), ResourceKind::album, ResourceOrigin::library},
                          .title = "Album " + std::to_string(n),
                          .subtitle = "Artist",
                          .releaseDate = Date(-63114076800.0 + n * 86400)});
    }
    snapshot.librarySyncedAt = Date(726753600.5);
    return snapshot;
}

}  // namespace lorvane::bench
