// CatalogDetail: everything a resource page shows beyond the card: its songs, an artist's albums,
// shelves, related artists and station, an album's release date, genres and credited artists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/catalog/ArtistCatalogSection.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct CatalogDetail {
    MusicResource resource{};
    std::vector<Track> tracks{};
    // An artist's full albums; empty for other kinds.
    std::vector<MusicResource> albums{};
    // An artist's shelves; absent for other kinds.
    std::optional<std::vector<ArtistCatalogSection>> artistSections{};
    std::vector<MusicResource> relatedArtists{};
    std::optional<MusicResource> station{};
    // Absent for artists.
    std::optional<std::int64_t> trackCount{};
    std::optional<Date> releaseDate{};
    std::vector<std::string> genres{};
    // The artists credited on an album; absent for other kinds.
    std::optional<std::vector<MusicResource>> creditedArtists{};

    // Seconds of every track that has a duration; zero without tracks.
    double totalDuration() const;

    bool operator==(const CatalogDetail&) const = default;
};

}  // namespace lorvane

// "resource", "tracks", "albums", "relatedArtists" and "genres" are required; the others may be
// missing or null and are left out when absent.
template <>
struct lorvane::json::Coding<lorvane::CatalogDetail> {
    static CatalogDetail decode(const Json& value);
    static void encode(Json& out, const CatalogDetail& value);
};
