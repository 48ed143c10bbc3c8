// The rich user the benchmarks measure: a library as an import leaves it (songs with credits,
// artwork addresses, catalog ids and ISRCs; albums and the credited artists as library
// resources), a full listening history and preferences that grow with the library. The same
// songs count always gives the same snapshot.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane::bench {

// The sizes the benchmarks use: a heavy user, and a collector.
constexpr int richSongs = 50'000;
constexpr int collectorSongs = 200'000;

namespace rich {

inline UUID sessionID(int n) {
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

inline std::string number(int n) { return std::to_string(n); }

// One artist in every 12 songs' worth of albums, about 17 songs per artist.
inline MusicResource artist(int a) {
    return MusicResource{.id = {number(158'000'000 + a), ResourceKind::artist, ResourceOrigin::catalog},
                         .title = "Artist Name " + number(a),
                         .artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/Music/artist/" + number(a) +
                                                 "/{w}x{h}bb.jpg")};
}

}  // namespace rich

// Where a launch's store comes from: the account the launch imports from, so that the import
// brings the very same songs back (their ids are the account's), and when the songs' credits were
// last checked, shortly before the launch as a recent import or refresh leaves them. Without it
// the songs have ids of their own and credits checked on one fixed day long past.
struct RichAccount {
    // One id a song, in library order.
    std::vector<std::string> songIDs;
    // The last song's check; each earlier song's a second before the next one's.
    Date lastCheck;
};

// Song n of a library of `songs`: on album n / 12, by that album's artist and, for one song in
// five, a featured second artist.
inline Track richTrack(int n, int songs, const RichAccount* account = nullptr) {
    using namespace rich;
    const int album = n / 12;
    const int artists = songs / 17 + 1;
    std::vector<MusicResource> credits{artist(album % artists)};
    if (n % 5 == 0) credits.push_back(artist((n * 7 + 3) % artists));
    return Track(Track::Parts{
        .id = {account ? account->songIDs.at(static_cast<std::size_t>(n)) : "i." + number(n) + "AbCdEfGhJk",
               ResourceKind::song, ResourceOrigin::library},
        .title = "Song Title Number " + number(n),
        .artist = credits.size() > 1 ? credits[0].title + " & " + credits[1].title : credits[0].title,
        .album = "Album Title " + number(album),
        .duration = 150.0 + n % 240 + 0.493,
        .artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/Music116/v4/a1/b2/" + number(album) +
                                "/cover.jpg/{w}x{h}bb.jpg"),
        .isrc = "USRC1" + number(7'600'000 + n),
        .catalogID = ResourceID{number(1'440'000'000 + n), ResourceKind::song, ResourceOrigin::catalog},
        .trackNumber = n % 12 + 1,
        .discNumber = 1,
        .creditedArtists = std::move(credits),
        .libraryArtistCreditsCheckedAt =
            account ? account->lastCheck.addingTimeInterval(-double(songs - 1 - n)) : Date(726'753'600.125 + n)});
}

// The library of `songs` songs with its albums and artists, 10,000 listening sessions and one
// preference for every tenth song (one in five of them resting); with an account, its songs.
inline UserSnapshot richSnapshot(int songs, const RichAccount* account = nullptr) {
    using namespace rich;
    UserSnapshot snapshot;
    std::vector<Track> library;
    library.reserve(static_cast<std::size_t>(songs));
    for (int n = 0; n < songs; ++n) library.push_back(richTrack(n, songs, account));

    std::vector<MusicResource> resources;
    for (int album = 0; album * 12 < songs; ++album) {
        resources.push_back(MusicResource{
            .id = {"l." + number(album) + "XyZ", ResourceKind::album, ResourceOrigin::library},
            .title = "Album Title " + number(album),
            .subtitle = library[static_cast<std::size_t>(album * 12)].artist,
            .artworkURL = URL::make("https://is1-ssl.mzstatic.com/image/thumb/Music116/v4/a1/b2/" + number(album) +
                                    "/cover.jpg/{w}x{h}bb.jpg"),
            .releaseDate = Date(-63'114'076'800.0 + album * 86'400.0)});
    }
    const std::vector<MusicResource> artists = LibraryArtistIndex::artists(library);
    resources.insert(resources.end(), artists.begin(), artists.end());

    std::vector<ListeningSession> history;
    for (int n = 0; n < 10'000; ++n) {
        const Date start(726'753'600.5 - n * 300.25);
        history.push_back({sessionID(100'000 + n), library[static_cast<std::size_t>((n * 7) % songs)], start,
                           Date(start.timeIntervalSinceReferenceDate() + 200), 187.25});
    }
    std::vector<TrackPreference> preferences;
    for (int n = 0; n < songs / 10; ++n) {
        TrackPreference preference{library[static_cast<std::size_t>(n * 10)], TrackAffinity::liked,
                                   Date(726'753'600.75 + n), std::nullopt, std::nullopt};
        if (n % 5 == 0) preference.rest(Date(726'753'600.0 + n));
        preferences.push_back(std::move(preference));
    }
    snapshot.library = std::move(library);
    snapshot.libraryResources = std::move(resources);
    snapshot.history = std::move(history);
    snapshot.preferences = std::move(preferences);
    snapshot.librarySyncedAt = Date(726'753'600.5);
    return snapshot;
}

}  // namespace lorvane::bench
