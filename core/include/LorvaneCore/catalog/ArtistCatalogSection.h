// ArtistCatalogSection: one shelf of an artist's page (albums, singles, playlists...) as far as it
// has been read, with the offset its next page starts from.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

enum class ArtistCatalogSectionKind { albums, singles, compilations, liveAlbums, appearsOn, playlists, featuredPlaylists };

template <>
struct RawValues<ArtistCatalogSectionKind> {
    static constexpr std::string_view typeName = "ArtistCatalogSectionKind";
    static constexpr std::array cases{
        std::pair{ArtistCatalogSectionKind::albums, std::string_view("albums")},
        std::pair{ArtistCatalogSectionKind::singles, std::string_view("singles")},
        std::pair{ArtistCatalogSectionKind::compilations, std::string_view("compilations")},
        std::pair{ArtistCatalogSectionKind::liveAlbums, std::string_view("liveAlbums")},
        std::pair{ArtistCatalogSectionKind::appearsOn, std::string_view("appearsOn")},
        std::pair{ArtistCatalogSectionKind::playlists, std::string_view("playlists")},
        std::pair{ArtistCatalogSectionKind::featuredPlaylists, std::string_view("featuredPlaylists")},
    };
};

struct ArtistCatalogSection {
    ArtistCatalogSectionKind kind = ArtistCatalogSectionKind::albums;
    std::vector<MusicResource> resources{};
    bool hasMore = false;
    // Items of the collection consumed so far: the next page's offset. It can exceed the number
    // of resources when repeated items were dropped.
    std::int64_t loadedCount = 0;

    bool operator==(const ArtistCatalogSection&) const = default;
};

}  // namespace lorvane

// All four keys are required when read.
template <>
struct lorvane::json::Coding<lorvane::ArtistCatalogSection> {
    static ArtistCatalogSection decode(const Json& value);
    static void encode(Json& out, const ArtistCatalogSection& value);
};
