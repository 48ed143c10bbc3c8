// Decoding of library song pages and the mapping of their entries into tracks.
#include "LorvaneCore/access/LibrarySongPage.h"

#include <limits>
#include <unordered_set>

#include "LibraryEntryRules.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

// Decodes pages of library songs and maps an entry to a Track, adding the ISRC, catalog id and
// artist credits of a linked catalog song when there is one. decode fills the nested types through
// the from_json functions; Entry::track then picks the song with catalogSong and asks its artist
// relationship for credits. Credits are all or nothing: an incomplete or malformed artist list
// gives none, but the track is still made. An entry that is not a library song with a usable id
// throws instead.
void from_json(const json::Json& j, LibrarySongPage::Artwork& value);
void from_json(const json::Json& j, LibrarySongPage::ArtistEntry::Attributes& value);
void from_json(const json::Json& j, LibrarySongPage::ArtistEntry& value);
void from_json(const json::Json& j, LibrarySongPage::ArtistRelationship& value);
void from_json(const json::Json& j, LibrarySongPage::CatalogRelationships& value);
void from_json(const json::Json& j, LibrarySongPage::CatalogEntry::Attributes& value);
void from_json(const json::Json& j, LibrarySongPage::CatalogEntry& value);
void from_json(const json::Json& j, LibrarySongPage::Relationships::Catalog& value);
void from_json(const json::Json& j, LibrarySongPage::Relationships& value);
void from_json(const json::Json& j, LibrarySongPage::Attributes& value);
void from_json(const json::Json& j, LibrarySongPage::Entry& value);
void from_json(const json::Json& j, LibrarySongPage& value);

void from_json(const json::Json& j, LibrarySongPage::Artwork& value) {
    // The url is required inside an artwork object; a song or artist with no artwork at all is
    // covered by the optional field that holds this type.
    value.url = json::required<std::string>(j, "url");
}

void from_json(const json::Json& j, LibrarySongPage::ArtistEntry::Attributes& value) {
    value.name = json::optional<std::string>(j, "name");
    value.artwork = json::optional<LibrarySongPage::Artwork>(j, "artwork");
}

void from_json(const json::Json& j, LibrarySongPage::ArtistEntry& value) {
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::optional<LibrarySongPage::ArtistEntry::Attributes>(j, "attributes");
}

void from_json(const json::Json& j, LibrarySongPage::ArtistRelationship& value) {
    value.data = json::optional<std::vector<LibrarySongPage::ArtistEntry>>(j, "data");
    // A next value means that the list goes on elsewhere. artistIDs depends on it to turn down an
    // incomplete list, so it must be decoded even though nothing here follows it.
    value.next = json::optional<std::string>(j, "next");
}

void from_json(const json::Json& j, LibrarySongPage::CatalogRelationships& value) {
    value.artists = json::optional<LibrarySongPage::ArtistRelationship>(j, "artists");
}

void from_json(const json::Json& j, LibrarySongPage::CatalogEntry::Attributes& value) {
    // The library entry's own attributes decode no isrc, so this is where Entry::track gets the
    // code from.
    value.isrc = json::optional<std::string>(j, "isrc");
}

void from_json(const json::Json& j, LibrarySongPage::CatalogEntry& value) {
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::optional<LibrarySongPage::CatalogEntry::Attributes>(j, "attributes");
    value.relationships = json::optional<LibrarySongPage::CatalogRelationships>(j, "relationships");
}

void from_json(const json::Json& j, LibrarySongPage::Relationships::Catalog& value) {
    // Unlike the artist relationship, a catalog relationship must carry its data list. The list
    // may be empty, in which case catalogSong finds nothing.
    value.data = json::required<std::vector<LibrarySongPage::CatalogEntry>>(j, "data");
}

void from_json(const json::Json& j, LibrarySongPage::Relationships& value) {
    value.catalog = json::optional<LibrarySongPage::Relationships::Catalog>(j, "catalog");
}

void from_json(const json::Json& j, LibrarySongPage::Attributes& value) {
    // The name is required here, and the entry requires its attributes, so Entry::track reads both
    // without a check. The playlist page leaves them optional and has to test them itself.
    value.name = json::required<std::string>(j, "name");
    value.artistName = json::optional<std::string>(j, "artistName");
    value.albumName = json::optional<std::string>(j, "albumName");
    value.durationInMillis = json::optional<double>(j, "durationInMillis");
    value.trackNumber = json::optional<std::int64_t>(j, "trackNumber");
    value.discNumber = json::optional<std::int64_t>(j, "discNumber");
    value.artwork = json::optional<LibrarySongPage::Artwork>(j, "artwork");
}

void from_json(const json::Json& j, LibrarySongPage::Entry& value) {
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::required<LibrarySongPage::Attributes>(j, "attributes");
    value.relationships = json::optional<LibrarySongPage::Relationships>(j, "relationships");
}

void from_json(const json::Json& j, LibrarySongPage& value) {
    value.data = json::required<std::vector<LibrarySongPage::Entry>>(j, "data");
    value.next = json::optional<std::string>(j, "next");
}

LibrarySongPage LibrarySongPage::decode(std::string_view bytes) {
    return json::decodeText<LibrarySongPage>(bytes);
}

namespace {

// An id is usable when it passes the length rule and holds no whitespace, newline or control
// character. The scan goes by code points, so a character made of several UTF-8 bytes is judged as
// one.
bool isUsableArtistID(std::string_view id) {
    if (!libraryentry::hasLength(id, libraryentry::maximumIDLength)) return false;
    for (const char32_t c : text::codePoints(id)) {
        if (text::isWhitespaceOrNewline(c) || text::isControlCharacter(c)) return false;
    }
    return true;
}

}  // namespace

// Gives the distinct artist ids in listed order. The result is empty when the list is absent, has
// no entries or continues on a next page, and also when a single entry has another type or an
// unusable id, so a partial list is not passed off as complete.
std::optional<std::vector<ResourceID>> LibrarySongPage::ArtistRelationship::artistIDs(std::string_view requiredType,
                                                                                      ResourceOrigin origin) const {
    if (!data || next || data->empty()) return std::nullopt;
    std::vector<ResourceID> ids;
    // The views borrow the id texts from data, which does not change during the loop.
    std::unordered_set<std::string_view> seen;
    for (const ArtistEntry& entry : *data) {
        if (entry.type != requiredType || !isUsableArtistID(entry.id)) return std::nullopt;
        // insert reports whether the id is new, so a repeated artist keeps its first place: the
        // ids a, b, a give a, b.
        if (seen.insert(entry.id).second) ids.push_back(ResourceID{entry.id, ResourceKind::artist, origin});
    }
    return ids;
}

// Finds the entry by raw id and builds a resource under the id passed in. Kind and origin are not
// compared, so the caller must pass an id that has the right ones.
std::optional<MusicResource> LibrarySongPage::ArtistRelationship::artistResource(const ResourceID& id,
                                                                                const ArtworkTrust& trust) const {
    if (!data) return std::nullopt;
    for (const ArtistEntry& entry : *data) {
        if (entry.id != id.rawValue) continue;
        // The first entry with this id decides: if it has no name, a later entry with the same id
        // is not tried.
        if (!entry.attributes || !entry.attributes->name) return std::nullopt;
        std::optional<URL> artwork;
        if (entry.attributes->artwork) {
            artwork = libraryentry::trustedArtworkURL(entry.attributes->artwork->url,
                                                      libraryentry::resourceArtworkSize, trust);
        }
        return MusicResource{id, *entry.attributes->name, "", std::move(artwork), std::nullopt, std::nullopt,
                             std::nullopt};
    }
    return std::nullopt;
}

// Gives the credited artists in the order of artistIDs, or nothing unless every entry is an artist
// with a usable id and a name that is not blank. All names are checked before the first resource
// is built, those of repeated entries included.
std::optional<std::vector<MusicResource>> LibrarySongPage::ArtistRelationship::creditedArtists(
    const ArtworkTrust& trust) const {
    if (!data) return std::nullopt;
    const auto ids = artistIDs("artists", ResourceOrigin::catalog);
    if (!ids) return std::nullopt;
    for (const ArtistEntry& entry : *data) {
        // Trimming serves only the blank test; artistResource stores the name as it was decoded.
        const bool named = entry.attributes && entry.attributes->name &&
                           !text::trimmingWhitespaceAndNewlines(*entry.attributes->name).empty();
        if (!named) return std::nullopt;
    }
    std::vector<MusicResource> artists;
    artists.reserve(ids->size());
    for (const ResourceID& id : *ids) {
        // Every entry is named, so each identifier finds its resource.
        if (auto artist = artistResource(id, trust)) artists.push_back(std::move(*artist));
    }
    return artists;
}

// Gives the first entry of type songs whose id passes the length check, or null. The pointer
// refers into this object's own list, so it must not be used after the relationships are changed
// or destroyed.
const LibrarySongPage::CatalogEntry* LibrarySongPage::Relationships::catalogSong(std::size_t maximumIDLength) const {
    if (!catalog) return nullptr;
    for (const CatalogEntry& entry : catalog->data) {
        if (entry.type == "songs" && libraryentry::hasLength(entry.id, maximumIDLength)) return &entry;
    }
    return nullptr;
}

Track LibrarySongPage::Entry::track(const ArtworkTrust& trust) const {
    if (type != "library-songs" || !libraryentry::hasLength(id, libraryentry::maximumIDLength)) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // Passing the largest size_t means that no upper limit applies to the catalog song's id here,
    // while the playlist mapping passes maximumIDLength.
    const CatalogEntry* candidate =
        relationships ? relationships->catalogSong(std::numeric_limits<std::size_t>::max()) : nullptr;

    std::optional<URL> artwork;
    if (attributes.artwork) artwork = libraryentry::artworkURL(attributes.artwork->url, libraryentry::songArtworkSize);

    std::optional<std::string> isrc;
    std::optional<ResourceID> catalogID;
    std::optional<std::vector<MusicResource>> credits;
    // Without a catalog song, the ISRC, catalog id and credits all stay absent. With one, each is
    // filled separately, so a song without attributes still gives its id, and rejected credits
    // leave the other two in place.
    if (candidate != nullptr) {
        if (candidate->attributes) isrc = TrackIdentity::normalizedISRC(candidate->attributes->isrc);
        catalogID = ResourceID{candidate->id, ResourceKind::song, ResourceOrigin::catalog};
        if (candidate->relationships && candidate->relationships->artists) {
            credits = candidate->relationships->artists->creditedArtists(trust);
        }
    }
    // The track's own id keeps its library origin; the catalog id travels beside it and does not
    // replace it. Missing artist and album names become empty strings.
    return Track(ResourceID{id, ResourceKind::song, ResourceOrigin::library}, attributes.name,
                 attributes.artistName.value_or(""), attributes.albumName.value_or(""),
                 libraryentry::seconds(attributes.durationInMillis), std::move(artwork), std::move(isrc),
                 std::move(catalogID), attributes.trackNumber, attributes.discNumber, std::move(credits),
                 std::nullopt);
}

}  // namespace lorvane
