// Anything shown as a card or opened as a page: an album, artist, playlist, station or song.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/LibraryArtistSource.h"
#include "LorvaneCore/model/LibraryPlaylistSource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

// Built by name (`MusicResource{.id = …, .title = …}`); what is left out stays empty.
struct MusicResource {
    // Its kind says what the resource is; two resources with one id may differ elsewhere.
    ResourceID id;
    std::string title{};
    // May be empty (an album's artist, a playlist's curator).
    std::string subtitle{};
    std::optional<URL> artworkURL{};
    std::optional<LibraryPlaylistSource> playlistSource{};
    std::optional<LibraryArtistSource> artistSource{};
    std::optional<Date> releaseDate{};

    bool operator==(const MusicResource&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::MusicResource> {
    std::size_t operator()(const lorvane::MusicResource& resource) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::MusicResource> {
    static MusicResource decode(const Json& value);
    // As Track's: the library's albums and artists are one row each in the local store.
    static MusicResource decodeText(std::string_view text);
    static std::optional<MusicResource> read(JsonCursor& cursor);
    static void encode(Writer& out, const MusicResource& value);
};
