// The payload of a drag of song rows: one song, several songs, or entries of one local playlist.
#pragma once

#include <variant>
#include <vector>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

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

    std::variant<OneTrack, Tracks, PlaylistEntries> payload;

    static MusicDrag track(Track track) { return MusicDrag{OneTrack{std::move(track)}}; }
    static MusicDrag tracks(std::vector<Track> tracks) { return MusicDrag{Tracks{std::move(tracks)}}; }
    static MusicDrag playlistEntries(std::vector<UUID> ids, UUID playlistID) {
        return MusicDrag{PlaylistEntries{std::move(ids), playlistID}};
    }

    bool operator==(const MusicDrag&) const = default;
};

}  // namespace lorvane
