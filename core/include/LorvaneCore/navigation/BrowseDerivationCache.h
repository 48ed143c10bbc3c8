// The shared memo of the browse screens: one revision counter per source of data, the memoised
// song (by position), resource and local-playlist lists, the song occurrences and the home content.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/KeptPreferenceIndex.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/navigation/BrowseArrayCache.h"
#include "LorvaneCore/navigation/BrowseTrackOccurrenceCache.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"
#include "LorvaneCore/navigation/HomeSelection.h"

namespace lorvane {

class BrowseDerivationCache {
public:
    static constexpr std::size_t resourceListsKept = 4;

    // Counters only move forward by one (wrapping); keys compare them for equality only.
    struct Revisions {
        std::uint64_t library = 0;
        std::uint64_t libraryResources = 0;
        std::uint64_t pins = 0;
        std::uint64_t playlists = 0;
        std::uint64_t preferences = 0;
        std::uint64_t history = 0;
        std::uint64_t catalogTracks = 0;
        std::uint64_t catalogResources = 0;
        std::uint64_t recent = 0;
        // The library's artist credits, which are built after the library they come from.
        std::uint64_t artistCredits = 0;
    };

    // Advances the counter of every snapshot part whose list differs.
    void advanceRevisions(const UserSnapshot& before, const UserSnapshot& after);
    void advanceArtistCredits() { ++revisions.artistCredits; }  // unsigned: wraps at the top

    // The home content, rebuilt when a pin, local playlist, preference, history entry or the
    // recent resources changed, or once the earliest future rest has ended.
    const HomeSelection& cachedHome(const UserSnapshot& snapshot, const std::vector<MusicResource>& recent, Date now);

    Revisions revisions;
    // The derived songs as positions into the list they were taken from (the open page's songs,
    // the library, the unidentified songs, or `builtSongs`), so a derivation copies no song.
    BrowseArrayCache<std::uint32_t> tracks;
    // Songs a derivation put together itself (the favorites); `tracks` then holds positions in it.
    std::vector<Track> builtSongs;
    // Length of the list `tracks` was taken from. A source whose length changed although its
    // revision did not must be derived again before a position is read from it.
    std::size_t songSourceLength = 0;
    BrowseTrackOccurrenceCache occurrences;
    // The derived resources as positions into the list they were taken from (the open page's or
    // recent resources, the library's, or `builtResources`), so opening a category copies none.
    // A few lists are kept, so switching between the home and a category derives neither again.
    BrowseArrayCache<std::uint32_t> resources{resourceListsKept};
    // Resources a derivation put together itself (the pins); `resources` then holds positions in it.
    std::vector<MusicResource> builtResources;
    BrowseArrayCache<LocalPlaylist> localPlaylists;
    // Keys of the texts songs were sorted by, kept across rebuilds.
    CollationKeyMemo collationKeys;
    // The index of the preferences the home songs and the favorites are picked through, kept
    // while the snapshot's preferences stay the same list (a new history entry builds none).
    KeptPreferenceIndex preferenceIndex;

    std::int64_t homeBuildCount() const { return homeBuildCount_; }

    // The earliest `restingUntil` strictly after `now`; the distant future when there is none.
    static Date nextRestEnd(const UserSnapshot& snapshot, Date now);

private:
    std::optional<std::vector<std::uint64_t>> homeKey_;
    std::optional<HomeSelection> homeValue_;
    Date homeExpiration_ = distantFuture;
    std::int64_t homeBuildCount_ = 0;
};

}  // namespace lorvane
