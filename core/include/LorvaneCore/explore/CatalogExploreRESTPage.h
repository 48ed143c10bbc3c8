// CatalogExploreRESTPage: one web API page of playlists, stations, station genres or curators as
// the Explore reads decode it, the fill of an artwork URL template, and the mapping of its entries
// to catalog resources.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceKind.h"

namespace lorvane {

struct CatalogExploreRESTPage {
    struct Artwork {
        // A template with the placeholders {w}, {h}, {f} and {c}.
        std::string url;
    };
    struct Attributes {
        std::string name;
        std::optional<Artwork> artwork;
        std::optional<std::string> curatorName;
        std::optional<std::string> stationProviderName;
    };
    struct Entry {
        std::string id;
        // The web API resource type ("playlists", "stations", "station-genres" ...).
        std::string type;
        Attributes attributes;
    };

    std::vector<Entry> data;
    std::optional<std::string> next;

    // The template filled at 320 by 320, "jpg", crop "bb"; none when a placeholder is left, the
    // text is no URL, or the URL fails the trust rule.
    static std::optional<URL> artworkURL(std::string_view artworkTemplate, const ArtworkTrust& trust);

    // The entries of type "stations" (kind station) or "playlists" (any other kind), in order, as
    // catalog resources of that kind.
    static std::vector<MusicResource> resources(ResourceKind kind, const std::vector<Entry>& entries,
                                                const ArtworkTrust& trust);
};

}  // namespace lorvane

// Decoded only; "data", and in each entry "id", "type", "attributes" and its "name", are required.
template <>
struct lorvane::json::Coding<lorvane::CatalogExploreRESTPage::Artwork> {
    static CatalogExploreRESTPage::Artwork decode(const Json& value);
};
template <>
struct lorvane::json::Coding<lorvane::CatalogExploreRESTPage::Attributes> {
    static CatalogExploreRESTPage::Attributes decode(const Json& value);
};
template <>
struct lorvane::json::Coding<lorvane::CatalogExploreRESTPage::Entry> {
    static CatalogExploreRESTPage::Entry decode(const Json& value);
};
template <>
struct lorvane::json::Coding<lorvane::CatalogExploreRESTPage> {
    static CatalogExploreRESTPage decode(const Json& value);
};
