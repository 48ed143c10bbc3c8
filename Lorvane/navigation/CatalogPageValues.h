// The catalog service's answer values as the page model reads them: a resource's detail with
// its artist sections and a song's credits. The catalog
// service's own definitions take their place when the two are joined.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/catalog/SavedAnswer.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

enum class ArtistCatalogSectionKind { albums, singles, compilations, liveAlbums, appearsOn, playlists, featuredPlaylists };

struct ArtistCatalogSection {
    ArtistCatalogSectionKind kind = ArtistCatalogSectionKind::albums;
    std::vector<MusicResource> resources{};
    bool hasMore = false;
    // How many entries the catalog has delivered: the offset of the next page.
    std::int64_t loadedCount = 0;

    bool operator==(const ArtistCatalogSection&) const = default;
};

struct CatalogDetail {
    MusicResource resource{};
    std::vector<Track> tracks{};
    std::vector<MusicResource> albums{};
    std::optional<std::vector<ArtistCatalogSection>> artistSections{};
    std::vector<MusicResource> relatedArtists{};
    std::optional<MusicResource> station{};
    std::optional<std::int64_t> trackCount{};
    std::optional<Date> releaseDate{};
    std::vector<std::string> genres{};
    std::optional<std::vector<MusicResource>> creditedArtists{};

    bool operator==(const CatalogDetail&) const = default;
};

struct SongAttribution {
    std::vector<MusicResource> artists{};
    std::optional<MusicResource> album{};

    bool operator==(const SongAttribution&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::ArtistCatalogSectionKind> {
    std::size_t operator()(lorvane::ArtistCatalogSectionKind kind) const noexcept {
        return std::hash<int>{}(static_cast<int>(kind));
    }
};
