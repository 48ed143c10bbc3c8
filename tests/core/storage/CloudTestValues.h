// Small user records for the cloud journal tests: songs, preferences, playlists, pins, sessions
// and choices built from numbers, and devices whose identifier texts sort by their first digit.
#pragma once

#include <cstdio>
#include <string>

#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/storage/UserCloudError.h"
#include "LorvaneCore/storage/UserCloudRecord.h"

namespace lorvane::test {

// "D0000000-0000-4000-8000-00000000000n": device('A') < device('B') as text.
inline UUID device(char first, int last = 0) {
    // One digit of `last` keeps the text at 36 characters, so device('A', 12) equals device('A',
    // 2). `first` has to be a hex digit, since the parse result is dereferenced unchecked.
    std::string text = std::string(1, first) + "0000000-0000-4000-8000-00000000000" + std::to_string(last % 10);
    return *UUID::parse(text);
}

inline UUID uuid(int n) {
    char text[37];
    // Zero padding to twelve digits fills the buffer exactly, 36 characters and the terminator,
    // for any n from zero up.
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", n);
    return *UUID::parse(text);
}

inline ResourceID songID(int n) { return {std::to_string(n), ResourceKind::song, ResourceOrigin::catalog}; }

inline Track song(int n) { 
    return Track(Track::Parts{.id = songID(n), .title = "Song " + std::to_string(n), .artist = "Artist", .album = "Album"});
}

inline TrackPreference preference(int n, TrackAffinity affinity = TrackAffinity::liked, double at = 100) {
    TrackPreference preference{song(n), TrackAffinity::neutral, {}, {}, {}};
    preference.affinity = affinity;
    preference.affinityUpdatedAt = Date(at);
    return preference;
}

inline LocalPlaylist playlist(int n, std::string name = "Mix", double updatedAt = 10) {
    // The offsets keep identifiers apart for small n: playlist(1) ends in 1001, its one entry in
    // 5001, and sessions start at 20000.
    return {uuid(1000 + n), std::move(name), {QueueEntry{uuid(5000 + n), song(n)}}, Date(1), Date(updatedAt)};
}

inline MusicResource resource(int n, ResourceKind kind = ResourceKind::album) {
    // The identifier is plain decimal text, so tests can read the number back with std::stoi.
    return {{std::to_string(n), kind, ResourceOrigin::catalog}, "Card " + std::to_string(n), "", {}, {}, {}, {}};
}

// The fixed date makes two calls with the same n compare equal, so tests can find a pin by value;
// one made again needs another date to differ.
inline PinnedResource pin(int n) { return {resource(n), Date(50)}; }

inline ListeningSession session(int n, double startedAt, double seconds = 30) {
    // Songs repeat every 50 sessions while identifiers don't: session(3, 100) and session(53, 100)
    // both play song 3 from 100 to 130.
    return {uuid(20000 + n), song(n % 50), Date(startedAt), Date(startedAt + seconds), seconds};
}

// Passing std::nullopt as the value makes the record a deletion, as for an unpinned item.
inline UserCloudRecord record(UserCloudIdentity identity, std::uint64_t counter, UUID deviceID, std::int64_t position,
                              std::optional<UserCloudValue> value) {
    return UserCloudRecord{std::move(identity), {counter, deviceID}, position, std::move(value)};
}

// The UserCloudError that `operation` throws, or none when it succeeds.
template <class Operation>
std::optional<UserCloudError> cloudFailure(Operation&& operation) {
    try {
        // Any other exception type passes through to the test, and a returned result is dropped.
        operation();
    } catch (const UserCloudError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace lorvane::test
