// The track number rule of the constructor, hashing and the JSON object form of tracks.
#include "LorvaneCore/model/Track.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonURL.h"

namespace lorvane {

namespace {

std::optional<std::int64_t> positiveOrAbsent(std::optional<std::int64_t> number) {
    if (number && *number <= 0) return std::nullopt;
    return number;
}

}  // namespace

Track::Track(Parts parts)
    : id(std::move(parts.id)),
      title(std::move(parts.title)),
      artist(std::move(parts.artist)),
      album(std::move(parts.album)),
      duration(parts.duration),
      artworkURL(std::move(parts.artworkURL)),
      isrc(std::move(parts.isrc)),
      catalogID(std::move(parts.catalogID)),
      trackNumber(positiveOrAbsent(parts.trackNumber)),
      discNumber(positiveOrAbsent(parts.discNumber)),
      creditedArtists(std::move(parts.creditedArtists)),
      libraryArtistCreditsCheckedAt(parts.libraryArtistCreditsCheckedAt) {}

}  // namespace lorvane

std::size_t std::hash<lorvane::Track>::operator()(const lorvane::Track& track) const noexcept {
    return lorvane::Hasher()
        .combine(track.id)
        .combine(track.title)
        .combine(track.artist)
        .combine(track.album)
        .combine(track.duration)
        .combine(track.artworkURL)
        .combine(track.isrc)
        .combine(track.catalogID)
        .combine(track.trackNumber)
        .combine(track.discNumber)
        .combine(track.creditedArtists)
        .combine(track.libraryArtistCreditsCheckedAt)
        .finalize();
}

namespace lorvane::json {

Track Coding<Track>::decode(const Json& value) {
    // One statement per key, so the first missing key in field order is the one reported.
    auto id = required<ResourceID>(value, "id");
    auto title = required<std::string>(value, "title");
    auto artist = required<std::string>(value, "artist");
    auto album = required<std::string>(value, "album");
    Track track(Track::Parts{.id = std::move(id), .title = std::move(title), .artist = std::move(artist),
                             .album = std::move(album)});
    track.duration = optional<double>(value, "duration");
    track.artworkURL = optional<URL>(value, "artworkURL");
    track.isrc = optional<std::string>(value, "isrc");
    track.catalogID = optional<ResourceID>(value, "catalogID");
    track.trackNumber = optional<std::int64_t>(value, "trackNumber");
    track.discNumber = optional<std::int64_t>(value, "discNumber");
    track.creditedArtists = optional<std::vector<MusicResource>>(value, "creditedArtists");
    track.libraryArtistCreditsCheckedAt = optional<Date>(value, "libraryArtistCreditsCheckedAt");
    return track;
}

void Coding<Track>::encode(Writer& out, const Track& value) {
    ObjectScope object(out);
    put(out, "id", value.id);
    put(out, "title", value.title);
    put(out, "artist", value.artist);
    put(out, "album", value.album);
    putIfPresent(out, "duration", value.duration);
    putIfPresent(out, "artworkURL", value.artworkURL);
    putIfPresent(out, "isrc", value.isrc);
    putIfPresent(out, "catalogID", value.catalogID);
    putIfPresent(out, "trackNumber", value.trackNumber);
    putIfPresent(out, "discNumber", value.discNumber);
    putIfPresent(out, "creditedArtists", value.creditedArtists);
    putIfPresent(out, "libraryArtistCreditsCheckedAt", value.libraryArtistCreditsCheckedAt);
}

}  // namespace lorvane::json
