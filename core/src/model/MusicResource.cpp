// Hashing and the JSON object form of music resources.
#include "LorvaneCore/model/MusicResource.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonURL.h"

std::size_t std::hash<lorvane::MusicResource>::operator()(const lorvane::MusicResource& resource) const noexcept {
    return lorvane::Hasher()
        .combine(resource.id)
        .combine(resource.title)
        .combine(resource.subtitle)
        .combine(resource.artworkURL)
        .combine(resource.playlistSource)
        .combine(resource.artistSource)
        .combine(resource.releaseDate)
        .finalize();
}

namespace lorvane::json {

MusicResource Coding<MusicResource>::decode(const Json& value) {
    return MusicResource{
        .id = required<ResourceID>(value, "id"),
        .title = required<std::string>(value, "title"),
        .subtitle = required<std::string>(value, "subtitle"),
        .artworkURL = optional<URL>(value, "artworkURL"),
        .playlistSource = optional<LibraryPlaylistSource>(value, "playlistSource"),
        .artistSource = optional<LibraryArtistSource>(value, "artistSource"),
        .releaseDate = optional<Date>(value, "releaseDate"),
    };
}

void Coding<MusicResource>::encode(Writer& out, const MusicResource& value) {
    ObjectScope object(out);
    put(out, "id", value.id);
    put(out, "title", value.title);
    put(out, "subtitle", value.subtitle);
    putIfPresent(out, "artworkURL", value.artworkURL);
    putIfPresent(out, "playlistSource", value.playlistSource);
    putIfPresent(out, "artistSource", value.artistSource);
    putIfPresent(out, "releaseDate", value.releaseDate);
}

}  // namespace lorvane::json
