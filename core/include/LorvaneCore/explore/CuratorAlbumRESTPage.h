// CuratorAlbumRESTPage: the web API's answers to a playlist's tracks and to songs with their
// albums, as the curator album walk decodes them, and the albums made from them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/explore/CatalogExploreRESTPage.h"
#include "LorvaneCore/explore/CuratorAlbumDiscovery.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

struct CuratorAlbumRESTPage {
    struct Attributes {
        std::optional<std::string> name;
        std::optional<std::string> artistName;
        std::optional<CatalogExploreRESTPage::Artwork> artwork;
        std::optional<std::string> releaseDate;
    };
    struct Entry;
    struct Relationships {
        // Held by pointer: the relationship is the same record, nested.
        std::shared_ptr<CuratorAlbumRESTPage> albums;
    };
    struct Entry {
        std::string id;
        std::string type;
        std::optional<Attributes> attributes;
        std::optional<Relationships> relationships;
    };

    std::vector<Entry> data;
    std::optional<std::string> next;

    // The song of a songs entry with the albums of its albums relationship, in order.
    static CuratorSongAlbums songAlbums(const Entry& entry, const ArtworkTrust& trust);
    // An "albums" entry with a valid catalog id and a non-empty name, as a catalog album.
    static std::optional<MusicResource> albumResource(const Entry& entry, const ArtworkTrust& trust);
};

// A bare day ("2019-04-12") is midnight UTC; otherwise an internet date-time with a zone
// ("2019-04-12T08:30:00Z", "...+02:00"); anything else is none.
std::optional<Date> parseReleaseDate(std::string_view text);

}  // namespace lorvane

template <>
struct lorvane::json::Coding<lorvane::CuratorAlbumRESTPage> {
    static CuratorAlbumRESTPage decode(const Json& value);
};
