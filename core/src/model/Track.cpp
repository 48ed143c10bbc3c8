// The track number rule of the constructor, hashing and the JSON object form of tracks.
#include "LorvaneCore/model/Track.h"

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/JsonCursor.h"
#include "LorvaneCore/foundation/JsonURL.h"

namespace lorvane {

namespace {

// Constructs tracks, hashes them and converts them to and from a JSON object. The constructor
// turns a track or disc number of zero or less into an absent one, while both JSON readers get
// past that rule by assigning the stored numbers after construction. decode works on a parsed
// value and read on a cursor; they use the same twelve keys, of which id, title, artist and album
// must be present. A new field has to be added to the constructor, the hash, both readers and
// encode alike.
std::optional<std::int64_t> positiveOrAbsent(std::optional<std::int64_t> number) {
    if (number && *number <= 0) return std::nullopt;
    return number;
}

}  // namespace

// A trackNumber of 0 or -1 becomes absent here, while 3 is kept. The rule acts only during
// construction: a later assignment to trackNumber or discNumber is not checked, and the JSON
// readers rely on that.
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

// Equal tracks must hash alike, so a field may enter this chain only if equality compares it too.
// Leaving a compared field out would merely cause more collisions.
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
    // Only the four required fields go through Parts. The optional ones are assigned afterwards,
    // which for the two numbers changes the result: a stored trackNumber of 0 stays 0 instead of
    // becoming absent.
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

Track Coding<Track>::decodeText(std::string_view text) { return decodeTextDirectly<Track>(text); }

std::optional<Track> Coding<Track>::read(JsonCursor& cursor) {
    // The position of a key here is the case number in the switch below, so the two must change
    // together. The required keys have to stay the first four, because the completeness check
    // counts from the front.
    static constexpr std::array<std::string_view, 12> keys{
        "id",         "title",       "artist",      "album",      "duration",        "artworkURL",
        "isrc",       "catalogID",   "trackNumber", "discNumber", "creditedArtists", "libraryArtistCreditsCheckedAt"};
    // The required fields get optionals of their own, outside parts, and move into it only once
    // all four are known to be there.
    std::optional<ResourceID> id;
    std::optional<std::string> title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    Track::Parts parts;
    std::uint32_t seen = 0;
    const bool read = readMembers(cursor, keys, seen, [&](std::size_t key) {
        switch (key) {
        case 0: return readRequired(cursor, id);
        case 1: return readRequired(cursor, title);
        case 2: return readRequired(cursor, artist);
        case 3: return readRequired(cursor, album);
        case 4: return readOptional(cursor, parts.duration);
        case 5: return readOptional(cursor, parts.artworkURL);
        case 6: return readOptional(cursor, parts.isrc);
        case 7: return readOptional(cursor, parts.catalogID);
        case 8: return readOptional(cursor, parts.trackNumber);
        case 9: return readOptional(cursor, parts.discNumber);
        case 10: return readOptional(cursor, parts.creditedArtists);
        default: return readOptional(cursor, parts.libraryArtistCreditsCheckedAt);
        }
    });
    // One member that fails to read, or one of the first four keys missing, gives up the whole
    // track. The other eight may be missing and then keep the defaults of Parts. Past this line
    // the four optionals can be dereferenced.
    if (!read || !readAll(seen, 4)) return std::nullopt;
    // As decode does: numbers are kept as stored, not put through the constructor's rule.
    const auto trackNumber = parts.trackNumber;
    const auto discNumber = parts.discNumber;
    parts.id = std::move(*id);
    parts.title = std::move(*title);
    parts.artist = std::move(*artist);
    parts.album = std::move(*album);
    // With a stored discNumber of 0, the copy above holds 0, the constructor makes the field
    // absent, and the assignment after it brings the 0 back. The copies are taken before this
    // move, so nothing is read from parts once it has been handed over.
    Track track(std::move(parts));
    track.trackNumber = trackNumber;
    track.discNumber = discNumber;
    return track;
}

void Coding<Track>::encode(Writer& out, const Track& value) {
    ObjectScope object(out);
    // These four are written unconditionally, even when a text is empty, because both readers
    // refuse an object that lacks one of their keys.
    put(out, "id", value.id);
    put(out, "title", value.title);
    put(out, "artist", value.artist);
    put(out, "album", value.album);
    // From here on the keys are those both readers accept as missing. Making one of them required
    // would turn away stored tracks that were written without it.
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
