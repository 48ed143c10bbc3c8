// The payload of a drag of music: one song, several songs, one queue entry, or one or several
// entries of one local playlist.
#pragma once

#include <variant>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Holds one of five payload kinds in a variant; the static factories wrap their arguments in the
// matching struct, so a reader tells the kinds apart by the alternative held.
struct MusicDrag {
    struct OneTrack {
        Track track;
        bool operator==(const OneTrack&) const = default;
    };
    struct Tracks {
        std::vector<Track> tracks{};
        bool operator==(const Tracks&) const = default;
    };
    struct PlaylistEntries {
        std::vector<UUID> entryIDs{};
        UUID playlistID{};
        bool operator==(const PlaylistEntries&) const = default;
    };

    struct QueueEntryRef {
        UUID entryID{};
        bool operator==(const QueueEntryRef&) const = default;
    };
    struct PlaylistEntry {
        UUID entryID{};
        UUID playlistID{};
        bool operator==(const PlaylistEntry&) const = default;
    };

    // Equality compares the alternative first and the contents second: a OneTrack never equals a
    // Tracks list holding just that song.
    std::variant<OneTrack, Tracks, PlaylistEntries, QueueEntryRef, PlaylistEntry> payload;

    static MusicDrag track(Track track) { return MusicDrag{OneTrack{std::move(track)}}; }
    // Takes the list as given: an empty one still makes a Tracks payload, and a single song is not
    // turned into OneTrack.
    static MusicDrag tracks(std::vector<Track> tracks) { return MusicDrag{Tracks{std::move(tracks)}}; }
    static MusicDrag playlistEntries(std::vector<UUID> ids, UUID playlistID) {
        return MusicDrag{PlaylistEntries{std::move(ids), playlistID}};
    }

    // Carries no list id, unlike the playlist forms, which pair their entry ids with a playlistID.
    static MusicDrag queueEntry(UUID entryID) { return MusicDrag{QueueEntryRef{entryID}}; }
    static MusicDrag playlistEntry(UUID entryID, UUID playlistID) {
        return MusicDrag{PlaylistEntry{entryID, playlistID}};
    }

    bool operator==(const MusicDrag&) const = default;
};

}  // namespace lorvane
