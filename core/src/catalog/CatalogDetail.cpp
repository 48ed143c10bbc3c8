// A resource page's detail: its total duration and its JSON form.
#include "LorvaneCore/catalog/CatalogDetail.h"

namespace lorvane {

// Adds up track durations and carries a detail to and from JSON. Decode and encode are mirror
// images over one set of keys, so a key renamed or made optional in one must change in the other
// as well. The total is worked out from the tracks on each call and is not part of the JSON.
double CatalogDetail::totalDuration() const {
    double total = 0;
    for (const auto& track : tracks) {
        // A track with no duration counts as zero, so 180, none and 200 give 380.
        if (track.duration) total += *track.duration;
    }
    return total;
}

}  // namespace lorvane

namespace lorvane::json {

CatalogDetail Coding<CatalogDetail>::decode(const Json& value) {
    CatalogDetail detail;
    detail.resource = required<MusicResource>(value, "resource");
    detail.tracks = required<std::vector<Track>>(value, "tracks");
    detail.albums = required<std::vector<MusicResource>>(value, "albums");
    detail.artistSections = optional<std::vector<ArtistCatalogSection>>(value, "artistSections");
    detail.relatedArtists = required<std::vector<MusicResource>>(value, "relatedArtists");
    detail.station = optional<MusicResource>(value, "station");
    // Read as given and not compared with the number of tracks, so the two can differ.
    detail.trackCount = optional<std::int64_t>(value, "trackCount");
    detail.releaseDate = optional<Date>(value, "releaseDate");
    detail.genres = required<std::vector<std::string>>(value, "genres");
    detail.creditedArtists = optional<std::vector<MusicResource>>(value, "creditedArtists");
    return detail;
}

// The keys decode requires are written with put, even for empty lists.
void Coding<CatalogDetail>::encode(Json& out, const CatalogDetail& value) {
    out = Json::object();
    put(out, "resource", value.resource);
    put(out, "tracks", value.tracks);
    put(out, "albums", value.albums);
    putIfPresent(out, "artistSections", value.artistSections);
    put(out, "relatedArtists", value.relatedArtists);
    putIfPresent(out, "station", value.station);
    putIfPresent(out, "trackCount", value.trackCount);
    putIfPresent(out, "releaseDate", value.releaseDate);
    put(out, "genres", value.genres);
    putIfPresent(out, "creditedArtists", value.creditedArtists);
}

}  // namespace lorvane::json
