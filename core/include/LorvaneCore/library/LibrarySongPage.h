// One page of the web API's library songs ("/v1/me/library/songs") as the song reader decodes
// it, and the mapping of its entries into tracks with their catalog identity and credited artists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Decoding is strict: a required member that is missing or null, or any member of the wrong
// JSON type (an optional one included), fails the whole page with json::DecodingError; only a
// missing or null optional member is absent. Members not listed here are ignored.
struct LibrarySongPage {
    // An image URL template whose "{w}" and "{h}" stand for the pixel width and height.
    struct Artwork {
        std::string url;
    };

    struct ArtistEntry {
        struct Attributes {
            std::optional<std::string> name;
            std::optional<Artwork> artwork;
        };

        std::string id;
        std::string type;
        std::optional<Attributes> attributes;
    };

    // The artists credited on a catalog song, in credit order.
    struct ArtistRelationship {
        std::optional<std::vector<ArtistEntry>> data;
        // Present when the list continues elsewhere: the credits are then incomplete.
        std::optional<std::string> next;

        // The credited artists as catalog artist resources, or none when the list is absent,
        // incomplete, empty, or any entry fails the identifier or name rules.
        std::optional<std::vector<MusicResource>> creditedArtists(const ArtworkTrust& trust) const;
        // The entries' identifiers (kind artist, the given origin), a repeat kept at its first
        // place; none when the list is absent, incomplete or empty, or any entry has another
        // type or an identifier that is empty, longer than 256 characters, or holds white space,
        // a line break or a control character.
        std::optional<std::vector<ResourceID>> artistIDs(std::string_view requiredType, ResourceOrigin origin) const;
        // The first entry with that identifier as a resource with its 320 by 320 trusted artwork;
        // none without such an entry or without its name.
        std::optional<MusicResource> artistResource(const ResourceID& id, const ArtworkTrust& trust) const;
    };

    struct CatalogRelationships {
        std::optional<ArtistRelationship> artists;
    };

    // One catalog resource related to a library song; the readers use only type "songs".
    struct CatalogEntry {
        struct Attributes {
            std::optional<std::string> isrc;
        };

        std::string id;
        std::string type;
        std::optional<Attributes> attributes;
        std::optional<CatalogRelationships> relationships;
    };

    struct Relationships {
        struct Catalog {
            std::vector<CatalogEntry> data;
        };

        std::optional<Catalog> catalog;

        // The first catalog entry of type "songs" whose identifier has between 1 and
        // maximumIDLength characters; none without relationships of that kind.
        const CatalogEntry* catalogSong(std::size_t maximumIDLength) const;
    };

    struct Attributes {
        std::string name;
        std::optional<std::string> artistName;
        std::optional<std::string> albumName;
        std::optional<double> durationInMillis;
        std::optional<std::int64_t> trackNumber;
        std::optional<std::int64_t> discNumber;
        std::optional<Artwork> artwork;
    };

    struct Entry {
        std::string id;
        std::string type;
        Attributes attributes;
        std::optional<Relationships> relationships;

        // The library song as a track: its catalog song (the first "songs" candidate with an
        // identifier), that song's ISRC and credited artists, and its artwork at 240 by 240
        // whatever the host (the merge decides which artwork a song keeps). Throws
        // CatalogError resourceUnavailable unless the type is "library-songs" and the
        // identifier has 1 to 256 characters.
        Track track(const ArtworkTrust& trust) const;
    };

    std::vector<Entry> data;
    // The following page, an absolute URL or a path on the web API host; absent on the last.
    std::optional<std::string> next;
    // How many songs the whole library holds, as the first page says ("meta.total").
    std::optional<std::uint64_t> total;

    // The whole answer body as a page; text that is not JSON fails as dataCorrupted.
    static LibrarySongPage decode(std::string_view bytes);
};

// The members the playlist tracks page shares with the song page.
template <>
struct json::Coding<LibrarySongPage::Artwork> {
    static LibrarySongPage::Artwork decode(const json::Json& value);
};
template <>
struct json::Coding<LibrarySongPage::Relationships> {
    static LibrarySongPage::Relationships decode(const json::Json& value);
};

}  // namespace lorvane
