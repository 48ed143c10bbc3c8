// One page of a library playlist's tracks ("/v1/me/library/playlists/<id>/tracks") as the
// playlist tracks reader decodes it, and the mapping of its entries into tracks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/library/LibrarySongPage.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Decoded as strictly as the song page; unlike a song entry, an entry here may lack its
// attributes and its name (the mapping then refuses it if it is a song).
struct LibraryPlaylistTrackPage {
    struct Entry {
        struct Attributes {
            std::optional<std::string> name;
            std::optional<std::string> artistName;
            std::optional<std::string> albumName;
            std::optional<double> durationInMillis;
            std::optional<std::int64_t> trackNumber;
            std::optional<std::int64_t> discNumber;
            std::optional<std::string> isrc;
            std::optional<LibrarySongPage::Artwork> artwork;
        };

        std::string id;
        std::string type;
        std::optional<Attributes> attributes;
        std::optional<LibrarySongPage::Relationships> relationships;

        // The entry as a track: none for a type other than "library-songs" or "songs" (a music
        // video, say); a "songs" entry is a catalog track. Artwork at 240 by 240 only when
        // trusted. Throws CatalogError resourceUnavailable for a song entry without an
        // identifier of 1 to 256 characters, without attributes or without a name.
        std::optional<Track> track(const ArtworkTrust& trust) const;
    };

    std::vector<Entry> data;
    std::optional<std::string> next;

    static LibraryPlaylistTrackPage decode(std::string_view bytes);
};

}  // namespace lorvane
