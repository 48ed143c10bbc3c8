// One song as Lorvane knows it, from the catalog, the library, the queue or the stored data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

struct Track {
    // The fields by name, for building a track with designated initializers:
    // Track(Track::Parts{.id = id, .title = "Song", .artist = "Artist", .album = "Album", .duration = 180}).
    struct Parts {
        ResourceID id{};
        std::string title{};
        std::string artist{};
        std::string album{};
        std::optional<double> duration{};
        std::optional<URL> artworkURL{};
        std::optional<std::string> isrc{};
        std::optional<ResourceID> catalogID{};
        std::optional<std::int64_t> trackNumber{};
        std::optional<std::int64_t> discNumber{};
        std::optional<std::vector<MusicResource>> creditedArtists{};
        std::optional<Date> libraryArtistCreditsCheckedAt{};
    };

    // Every reader and mapping builds tracks by name: a track or disc number of 0 or less means
    // "unknown" in the sources and is stored as absent. Decoding assigns the fields after
    // building, so stored numbers read back as they were written.
    explicit Track(Parts parts);

    ResourceID id;
    std::string title;
    std::string artist;
    std::string album;
    // Seconds.
    std::optional<double> duration;
    std::optional<URL> artworkURL;
    // As supplied; TrackIdentity::normalizedISRC gives the comparable form.
    std::optional<std::string> isrc;
    // The catalog identifier that belongs to a library song.
    std::optional<ResourceID> catalogID;
    std::optional<std::int64_t> trackNumber;
    std::optional<std::int64_t> discNumber;
    // Absent until the credits are known; a present empty list is a known "none".
    std::optional<std::vector<MusicResource>> creditedArtists;
    std::optional<Date> libraryArtistCreditsCheckedAt;

    // Over all twelve fields; whether two tracks are the same song is TrackIdentity's question.
    bool operator==(const Track&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::Track> {
    std::size_t operator()(const lorvane::Track& track) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::Track> {
    static Track decode(const Json& value);
    // The same value or DecodingError as decode(parse(text)), read without a tree when it can be:
    // the local store holds one row per song.
    static Track decodeText(std::string_view text);
    static std::optional<Track> read(JsonCursor& cursor);
    // Fails with json::EncodingError when `duration` is not a finite number.
    static void encode(Writer& out, const Track& value);
};
