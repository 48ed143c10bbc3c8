// The JSON form of a song's attribution.
#include "LorvaneCore/catalog/SongAttribution.h"

namespace lorvane::json {

// Converts a song's attribution between its object and JSON forms. The id and the artists list are
// required and the album is optional, and encode must keep writing the keys that decode reads.
SongAttribution Coding<SongAttribution>::decode(const Json& value) {
    SongAttribution attribution;
    attribution.id = required<ResourceID>(value, "id");
    attribution.artists = required<std::vector<MusicResource>>(value, "artists");
    attribution.album = optional<MusicResource>(value, "album");
    return attribution;
}

void Coding<SongAttribution>::encode(Json& out, const SongAttribution& value) {
    out = Json::object();
    put(out, "id", value.id);
    put(out, "artists", value.artists);
    putIfPresent(out, "album", value.album);
}

}  // namespace lorvane::json
