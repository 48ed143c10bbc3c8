// Decoding of library playlist track pages and the mapping of their entries into tracks.
#include "LorvaneCore/access/LibraryPlaylistTrackPage.h"

#include "LibraryEntryRules.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

// Decodes a page of library playlist entries from JSON and turns an entry into a Track. decode
// runs the bytes through the from_json functions, which require id, type and data and let the
// other fields be absent. Entry::track then applies stricter rules, because an entry can lack its
// attributes or name and still decode. Library songs and catalog songs both become tracks, and
// entries of another type give nothing. The artwork and relationship types are shared with
// LibrarySongPage.
void from_json(const json::Json& j, LibraryPlaylistTrackPage::Entry::Attributes& value);
void from_json(const json::Json& j, LibraryPlaylistTrackPage::Entry& value);
void from_json(const json::Json& j, LibraryPlaylistTrackPage& value);

void from_json(const json::Json& j, LibraryPlaylistTrackPage::Entry::Attributes& value) {
    value.name = json::optional<std::string>(j, "name");
    value.artistName = json::optional<std::string>(j, "artistName");
    value.albumName = json::optional<std::string>(j, "albumName");
    value.durationInMillis = json::optional<double>(j, "durationInMillis");
    value.trackNumber = json::optional<std::int64_t>(j, "trackNumber");
    value.discNumber = json::optional<std::int64_t>(j, "discNumber");
    value.isrc = json::optional<std::string>(j, "isrc");
    value.artwork = json::optional<LibrarySongPage::Artwork>(j, "artwork");
}

void from_json(const json::Json& j, LibraryPlaylistTrackPage::Entry& value) {
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    // Attributes stay optional so that an entry without them does not fail the decoding of the
    // whole page; track rejects it later if it is a song.
    value.attributes = json::optional<LibraryPlaylistTrackPage::Entry::Attributes>(j, "attributes");
    value.relationships = json::optional<LibrarySongPage::Relationships>(j, "relationships");
}

void from_json(const json::Json& j, LibraryPlaylistTrackPage& value) {
    value.data = json::required<std::vector<LibraryPlaylistTrackPage::Entry>>(j, "data");
    value.next = json::optional<std::string>(j, "next");
}

LibraryPlaylistTrackPage LibraryPlaylistTrackPage::decode(std::string_view bytes) {
    return json::decodeText<LibraryPlaylistTrackPage>(bytes);
}

// An entry of another type returns nothing, but a song without a usable id, attributes or a name
// throws resourceUnavailable. The type is tested first, so an entry that is not a song is passed
// over even when its other fields are missing.
std::optional<Track> LibraryPlaylistTrackPage::Entry::track(const ArtworkTrust& trust) const {
    const bool isLibrarySong = type == "library-songs";
    if (!isLibrarySong && type != "songs") return std::nullopt;
    if (!libraryentry::hasLength(id, libraryentry::maximumIDLength) || !attributes || !attributes->name) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // The candidate's id is held to the same length limit as the entry's own, as it may become the
    // track's catalogID. The pointer refers into relationships and is null when no song fits.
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
    // A catalog song's own id also serves as its catalogID, even if a candidate is present. A
    // library song's id has library origin, so it gets a catalogID only from a candidate and
    // otherwise has none.
    if (!isLibrarySong) {
        catalogID = ResourceID{id, ResourceKind::song, ResourceOrigin::catalog};
    } else if (candidate != nullptr) {
        catalogID = ResourceID{candidate->id, ResourceKind::song, ResourceOrigin::catalog};
    }

    // Missing artist and album names become empty strings, while missing track and disc numbers
    // stay absent. The ISRC is normalized only here, after its source has been chosen.
    return Track(ResourceID{id, ResourceKind::song, origin}, *attributes->name, attributes->artistName.value_or(""),
                 attributes->albumName.value_or(""), libraryentry::seconds(attributes->durationInMillis),
                 std::move(artwork), TrackIdentity::normalizedISRC(isrc), std::move(catalogID),
                 attributes->trackNumber, attributes->discNumber, std::nullopt, std::nullopt);
}

}  // namespace lorvane
