// Hashing and the JSON object form of music resources.
#include "LorvaneCore/model/MusicResource.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonCursor.h"
#include "LorvaneCore/foundation/JsonURL.h"

// Hashes music resources and converts them to and from JSON, either through a parsed value or
// straight from a cursor. Identifier, title and subtitle are required; artwork, the two sources
// and the release date may be absent and are then left out on writing. The seven members appear in
// the hash, in both readers and in the writer, so a new member has to be added to each of these.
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

MusicResource Coding<MusicResource>::decodeText(std::string_view text) {
    return decodeTextDirectly<MusicResource>(text);
}

std::optional<MusicResource> Coding<MusicResource>::read(JsonCursor& cursor) {
    // The switch below goes by position in this list. The three required names stand first so that
    // a single count can check them; a new optional name belongs after them, with a case of its
    // own.
    static constexpr std::array<std::string_view, 7> keys{"id",           "title",          "subtitle",   "artworkURL",
                                                          "playlistSource", "artistSource", "releaseDate"};
    // The required members are read into optionals of their own and moved into the resource once
    // all three are known to be there.
    std::optional<ResourceID> id;
    std::optional<std::string> title;
    std::optional<std::string> subtitle;
    // Optional members are read straight into the resource, and one that does not occur in the
    // text keeps its empty value from this initialisation.
    MusicResource resource{};
    std::uint32_t seen = 0;
    const bool read = readMembers(cursor, keys, seen, [&](std::size_t key) {
        switch (key) {
        case 0: return readRequired(cursor, id);
        case 1: return readRequired(cursor, title);
        case 2: return readRequired(cursor, subtitle);
        case 3: return readOptional(cursor, resource.artworkURL);
        case 4: return readOptional(cursor, resource.playlistSource);
        case 5: return readOptional(cursor, resource.artistSource);
        default: return readOptional(cursor, resource.releaseDate);
        }
    });
    // Stops both on a failed read and on a well-formed object that lacks a required member.
    // Without the second test the moves below could dereference an empty optional.
    if (!read || !readAll(seen, 3)) return std::nullopt;
    resource.id = std::move(*id);
    resource.title = std::move(*title);
    resource.subtitle = std::move(*subtitle);
    return resource;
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
