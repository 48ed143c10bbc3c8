// Small builders of core values for the core tests: songs, resources and identifiers by name.
#pragma once

#include <optional>
#include <string>

#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane::fixtures {

inline ResourceID catalogSong(std::string raw) {
    return ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::catalog};
}

inline ResourceID librarySong(std::string raw) {
    return ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::library};
}

// Artist and album are fixed, so two tracks built here differ only by the arguments given.
inline Track track(ResourceID id, std::string title = "Song", std::optional<std::string> isrc = std::nullopt,
                   std::optional<ResourceID> catalogID = std::nullopt) {
    // Designated initializers must follow the order in which Parts declares its members; the ones
    // left out take their defaults.
    return Track(Track::Parts{.id = std::move(id), .title = std::move(title), .artist = "Artist", .album = "Album",
                              .isrc = std::move(isrc), .catalogID = std::move(catalogID)});
}

inline MusicResource resource(ResourceID id, std::string title = "Title", std::string subtitle = "") {
    // These values go in by position, so a member added to or moved within MusicResource shifts
    // what each one sets.
    return MusicResource{std::move(id), std::move(title), std::move(subtitle), std::nullopt,
                         std::nullopt,  std::nullopt,     std::nullopt};
}

// Always a catalog album; for a library one, pass a ResourceID to resource().
inline MusicResource album(std::string raw, std::string title = "Title", std::string subtitle = "") {
    return resource(ResourceID{std::move(raw), ResourceKind::album, ResourceOrigin::catalog}, std::move(title),
                    std::move(subtitle));
}

}  // namespace lorvane::fixtures
