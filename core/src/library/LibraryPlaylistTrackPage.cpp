// Decoding of library playlist track pages and the mapping of their entries into tracks.
#include "LorvaneCore/library/LibraryPlaylistTrackPage.h"

#include "LibraryEntryRules.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

// Turns the JSON text of a playlist track page into entries, and each song entry into a Track.
// LibraryPlaylistTrackPage::decode hands the text to the page coding, which decodes its entries,
// and these decode their attributes; artwork and relationships use the types of LibrarySongPage.
// Decoding demands little of an entry, so Entry::track later decides between a track, no track and
// an error.
template <>
struct json::Coding<LibraryPlaylistTrackPage::Entry::Attributes> {
    static LibraryPlaylistTrackPage::Entry::Attributes decode(const json::Json& j);
};
template <>
struct json::Coding<LibraryPlaylistTrackPage::Entry> {
    static LibraryPlaylistTrackPage::Entry decode(const json::Json& j);
};
template <>
struct json::Coding<LibraryPlaylistTrackPage> {
    static LibraryPlaylistTrackPage decode(const json::Json& j);
};

LibraryPlaylistTrackPage::Entry::Attributes json::Coding<LibraryPlaylistTrackPage::Entry::Attributes>::decode(const json::Json& j) {
    LibraryPlaylistTrackPage::Entry::Attributes value{};
    value.name = json::optional<std::string>(j, "name");
    value.artistName = json::optional<std::string>(j, "artistName");
    value.albumName = json::optional<std::string>(j, "albumName");
    value.durationInMillis = json::optional<double>(j, "durationInMillis");
    value.trackNumber = json::optional<std::int64_t>(j, "trackNumber");
    value.discNumber = json::optional<std::int64_t>(j, "discNumber");
    value.isrc = json::optional<std::string>(j, "isrc");
    value.artwork = json::optional<LibrarySongPage::Artwork>(j, "artwork");
    return value;
}

LibraryPlaylistTrackPage::Entry json::Coding<LibraryPlaylistTrackPage::Entry>::decode(const json::Json& j) {
    LibraryPlaylistTrackPage::Entry value{};
    // Only the identifier and the type are required. What missing attributes mean depends on the
    // type, and that is judged in track(), so one entry that is not a song does not fail the page
    // for lacking them.
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::optional<LibraryPlaylistTrackPage::Entry::Attributes>(j, "attributes");
    value.relationships = json::optional<LibrarySongPage::Relationships>(j, "relationships");
    return value;
}

LibraryPlaylistTrackPage json::Coding<LibraryPlaylistTrackPage>::decode(const json::Json& j) {
    LibraryPlaylistTrackPage value{};
    value.data = json::required<std::vector<LibraryPlaylistTrackPage::Entry>>(j, "data");
    value.next = json::optional<std::string>(j, "next");
    return value;
}

LibraryPlaylistTrackPage LibraryPlaylistTrackPage::decode(std::string_view bytes) {
    return json::decodeText<LibraryPlaylistTrackPage>(bytes);
}

// Yields no value for an entry that is neither kind of song, so a caller can pass over it, but
// throws for a song whose identifier fails the length rule or that has no name.
std::optional<Track> LibraryPlaylistTrackPage::Entry::track(const ArtworkTrust& trust) const {
    const bool isLibrarySong = type == "library-songs";
    // The type is tested before the other fields; the other way round, an entry of a foreign type
    // without a name would throw instead of being passed over.
    if (!isLibrarySong && type != "songs") return std::nullopt;
    if (!libraryentry::hasLength(id, libraryentry::maximumIDLength) || !attributes || !attributes->name) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // Points into this entry's relationships, so it must not outlive the entry.
    const LibrarySongPage::CatalogEntry* candidate =
        relationships ? relationships->catalogSong(libraryentry::maximumIDLength) : nullptr;
    const ResourceOrigin origin = isLibrarySong ? ResourceOrigin::library : ResourceOrigin::catalog;

    std::optional<URL> artwork;
    if (attributes->artwork) {
        artwork = libraryentry::trustedArtworkURL(attributes->artwork->url, libraryentry::songArtworkSize, trust);
    }

    // The entry's own code decides when it has one, even an unusable one.
    std::optional<std::string> isrc = attributes->isrc;
    if (!isrc && candidate != nullptr && candidate->attributes) isrc = candidate->attributes->isrc;

    std::optional<ResourceID> catalogID;
    // A "songs" entry is itself the catalog song: with id "42" both identifiers of the track carry
    // "42". A "library-songs" entry "a" whose catalog song is "42" keeps "a" as its library
    // identifier and gets "42" as catalogID, or none without a candidate.
    if (!isLibrarySong) {
        catalogID = ResourceID{id, ResourceKind::song, ResourceOrigin::catalog};
    } else if (candidate != nullptr) {
        catalogID = ResourceID{candidate->id, ResourceKind::song, ResourceOrigin::catalog};
    }

    return Track(Track::Parts{.id = ResourceID{id, ResourceKind::song, origin},
                              .title = *attributes->name,
                              .artist = attributes->artistName.value_or(""),
                              .album = attributes->albumName.value_or(""),
                              .duration = libraryentry::seconds(attributes->durationInMillis),
                              .artworkURL = std::move(artwork),
                              .isrc = TrackIdentity::normalizedISRC(isrc),
                              .catalogID = std::move(catalogID),
                              .trackNumber = attributes->trackNumber,
                              .discNumber = attributes->discNumber});
}

}  // namespace lorvane
