// Decoding of library song pages and the mapping of their entries into tracks.
#include "LorvaneCore/library/LibrarySongPage.h"

#include <limits>
#include <unordered_set>

#include "LibraryEntryRules.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

// Decodes a page of library songs from JSON and maps its entries into tracks. Each coding reads
// one level of the document and leaves the deeper levels to their own codings, from the page
// through entries and catalog songs down to credited artists. Entry::track then picks one catalog
// song from the relationships and takes the recording code, the catalog identifier and the artist
// credits from it, while the title, names and duration come from the library entry itself.
// Structural gaps fail in decoding, whereas doubtful credits are merely left out of the track.
template <>
struct json::Coding<LibrarySongPage::ArtistEntry::Attributes> {
    static LibrarySongPage::ArtistEntry::Attributes decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::ArtistEntry> {
    static LibrarySongPage::ArtistEntry decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::ArtistRelationship> {
    static LibrarySongPage::ArtistRelationship decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::CatalogRelationships> {
    static LibrarySongPage::CatalogRelationships decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::CatalogEntry::Attributes> {
    static LibrarySongPage::CatalogEntry::Attributes decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::CatalogEntry> {
    static LibrarySongPage::CatalogEntry decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::Relationships::Catalog> {
    static LibrarySongPage::Relationships::Catalog decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::Attributes> {
    static LibrarySongPage::Attributes decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage::Entry> {
    static LibrarySongPage::Entry decode(const json::Json& j);
};
template <>
struct json::Coding<LibrarySongPage> {
    static LibrarySongPage decode(const json::Json& j);
};

// Playlist track pages decode their artwork as this type too, so a change here reaches both kinds
// of page.
LibrarySongPage::Artwork json::Coding<LibrarySongPage::Artwork>::decode(const json::Json& j) {
    LibrarySongPage::Artwork value{};
    value.url = json::required<std::string>(j, "url");
    return value;
}

LibrarySongPage::ArtistEntry::Attributes json::Coding<LibrarySongPage::ArtistEntry::Attributes>::decode(const json::Json& j) {
    LibrarySongPage::ArtistEntry::Attributes value{};
    value.name = json::optional<std::string>(j, "name");
    value.artwork = json::optional<LibrarySongPage::Artwork>(j, "artwork");
    return value;
}

LibrarySongPage::ArtistEntry json::Coding<LibrarySongPage::ArtistEntry>::decode(const json::Json& j) {
    LibrarySongPage::ArtistEntry value{};
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::optional<LibrarySongPage::ArtistEntry::Attributes>(j, "attributes");
    return value;
}

LibrarySongPage::ArtistRelationship json::Coding<LibrarySongPage::ArtistRelationship>::decode(const json::Json& j) {
    LibrarySongPage::ArtistRelationship value{};
    value.data = json::optional<std::vector<LibrarySongPage::ArtistEntry>>(j, "data");
    // Kept although nothing here follows it: its presence tells artistIDs that the list goes on
    // elsewhere and is incomplete.
    value.next = json::optional<std::string>(j, "next");
    return value;
}

LibrarySongPage::CatalogRelationships json::Coding<LibrarySongPage::CatalogRelationships>::decode(const json::Json& j) {
    LibrarySongPage::CatalogRelationships value{};
    value.artists = json::optional<LibrarySongPage::ArtistRelationship>(j, "artists");
    return value;
}

LibrarySongPage::CatalogEntry::Attributes json::Coding<LibrarySongPage::CatalogEntry::Attributes>::decode(const json::Json& j) {
    LibrarySongPage::CatalogEntry::Attributes value{};
    value.isrc = json::optional<std::string>(j, "isrc");
    return value;
}

LibrarySongPage::CatalogEntry json::Coding<LibrarySongPage::CatalogEntry>::decode(const json::Json& j) {
    LibrarySongPage::CatalogEntry value{};
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::optional<LibrarySongPage::CatalogEntry::Attributes>(j, "attributes");
    value.relationships = json::optional<LibrarySongPage::CatalogRelationships>(j, "relationships");
    return value;
}

LibrarySongPage::Relationships::Catalog json::Coding<LibrarySongPage::Relationships::Catalog>::decode(const json::Json& j) {
    LibrarySongPage::Relationships::Catalog value{};
    // A catalog relationship that is present must carry its list, unlike an artist relationship,
    // whose data may be missing. An empty list is accepted, and catalogSong then finds nothing.
    value.data = json::required<std::vector<LibrarySongPage::CatalogEntry>>(j, "data");
    return value;
}

LibrarySongPage::Relationships json::Coding<LibrarySongPage::Relationships>::decode(const json::Json& j) {
    LibrarySongPage::Relationships value{};
    value.catalog = json::optional<LibrarySongPage::Relationships::Catalog>(j, "catalog");
    return value;
}

LibrarySongPage::Attributes json::Coding<LibrarySongPage::Attributes>::decode(const json::Json& j) {
    LibrarySongPage::Attributes value{};
    // Required here, while a playlist entry may lack its name at this stage and is refused only in
    // its track(). That is why Entry::track below reads the name without a test.
    value.name = json::required<std::string>(j, "name");
    value.artistName = json::optional<std::string>(j, "artistName");
    value.albumName = json::optional<std::string>(j, "albumName");
    value.durationInMillis = json::optional<double>(j, "durationInMillis");
    value.trackNumber = json::optional<std::int64_t>(j, "trackNumber");
    value.discNumber = json::optional<std::int64_t>(j, "discNumber");
    value.artwork = json::optional<LibrarySongPage::Artwork>(j, "artwork");
    return value;
}

LibrarySongPage::Entry json::Coding<LibrarySongPage::Entry>::decode(const json::Json& j) {
    LibrarySongPage::Entry value{};
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::required<LibrarySongPage::Attributes>(j, "attributes");
    value.relationships = json::optional<LibrarySongPage::Relationships>(j, "relationships");
    return value;
}

LibrarySongPage json::Coding<LibrarySongPage>::decode(const json::Json& j) {
    LibrarySongPage value{};
    value.data = json::required<std::vector<LibrarySongPage::Entry>>(j, "data");
    // The song reader in LibrarySongImport asks for the page named here and ends its loop when
    // there is none.
    value.next = json::optional<std::string>(j, "next");
    // Only a hint for the reader's room: a missing or odd count is no fault of the page.
    const json::Json* meta = json::find(j, "meta");
    const json::Json* total = meta != nullptr && meta->is_object() ? json::find(*meta, "total") : nullptr;
    // A negative, fractional or textual total leaves the value unset, and the reader then reserves
    // no room in advance.
    if (total != nullptr && total->is_number_unsigned()) value.total = total->get<std::uint64_t>();
    return value;
}

LibrarySongPage LibrarySongPage::decode(std::string_view bytes) {
    return json::decodeText<LibrarySongPage>(bytes);
}

namespace {

// Tests the identifier by code points, not bytes, so whitespace and control characters encoded in
// several bytes are recognised as well. An identifier such as "12 3" is refused for its space.
bool isUsableArtistID(std::string_view id) {
    if (!libraryentry::hasLength(id, libraryentry::maximumIDLength)) return false;
    for (const char32_t c : text::codePoints(id)) {
        if (text::isWhitespaceOrNewline(c) || text::isControlCharacter(c)) return false;
    }
    return true;
}

}  // namespace

// Gives the identifiers of the whole list or nothing. A missing or empty list, a further page, or
// a single entry of another type or with an unusable identifier voids the result, so a caller
// never takes part of the credits for all of them. Repeats are dropped in order of first
// appearance: "7", "9", "7" gives "7", "9".
std::optional<std::vector<ResourceID>> LibrarySongPage::ArtistRelationship::artistIDs(std::string_view requiredType,
                                                                                      ResourceOrigin origin) const {
    if (!data || next || data->empty()) return std::nullopt;
    std::vector<ResourceID> ids;
    // The views refer to the strings inside data, which stays unchanged while this set lives.
    std::unordered_set<std::string_view> seen;
    for (const ArtistEntry& entry : *data) {
        if (entry.type != requiredType || !isUsableArtistID(entry.id)) return std::nullopt;
        if (seen.insert(entry.id).second) ids.push_back(ResourceID{entry.id, ResourceKind::artist, origin});
    }
    return ids;
}

// Compares only the raw value; kind and origin of the result are those of the id passed in. The
// first entry with that value decides, so if it has no name the answer is empty even when a later
// repeat has one.
std::optional<MusicResource> LibrarySongPage::ArtistRelationship::artistResource(const ResourceID& id,
                                                                                const ArtworkTrust& trust) const {
    if (!data) return std::nullopt;
    for (const ArtistEntry& entry : *data) {
        if (entry.id != id.rawValue) continue;
        if (!entry.attributes || !entry.attributes->name) return std::nullopt;
        std::optional<URL> artwork;
        if (entry.attributes->artwork) {
            artwork = libraryentry::trustedArtworkURL(entry.attributes->artwork->url,
                                                      libraryentry::resourceArtworkSize, trust);
        }
        return MusicResource{.id = id, .title = *entry.attributes->name, .artworkURL = std::move(artwork)};
    }
    return std::nullopt;
}

// Produces the full list of credited artists or no list at all. The difference matters further on:
// takeCredits in LibrarySongImport replaces the credits of a known song only when a list is
// present, so an incomplete answer leaves the earlier credits in place.
std::optional<std::vector<MusicResource>> LibrarySongPage::ArtistRelationship::creditedArtists(
    const ArtworkTrust& trust) const {
    if (!data) return std::nullopt;
    const auto ids = artistIDs("artists", ResourceOrigin::catalog);
    if (!ids) return std::nullopt;
    // Every entry is checked, repeats included, before any resource is built. A name of nothing
    // but whitespace counts as missing, though an accepted name is stored untrimmed.
    for (const ArtistEntry& entry : *data) {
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

// Returns the first entry of type "songs" whose identifier passes the length rule, passing over
// the others without an error. The pointer leads into catalog->data and is valid only as long as
// this object keeps that list.
const LibrarySongPage::CatalogEntry* LibrarySongPage::Relationships::catalogSong(std::size_t maximumIDLength) const {
    if (!catalog) return nullptr;
    for (const CatalogEntry& entry : catalog->data) {
        if (entry.type == "songs" && libraryentry::hasLength(entry.id, maximumIDLength)) return &entry;
    }
    return nullptr;
}

// Throws for an entry of any other type, where the playlist counterpart yields no value.
// LibrarySongImport does not catch this while reading, so one such entry ends the whole read.
Track LibrarySongPage::Entry::track(const ArtworkTrust& trust) const {
    if (type != "library-songs" || !libraryentry::hasLength(id, libraryentry::maximumIDLength)) {
        throw CatalogError(CatalogError::Case::resourceUnavailable);
    }
    // The largest size_t as the limit means that the length of a catalog identifier is not bounded
    // in practice here, while playlist entries pass maximumIDLength.
    const CatalogEntry* candidate =
        relationships ? relationships->catalogSong(std::numeric_limits<std::size_t>::max()) : nullptr;

    std::optional<URL> artwork;
    // The trust passed in is used below for the artwork of credited artists. For the song's own
    // artwork, the merge in LibrarySongImport applies its trust test before handing it to a known
    // song.
    if (attributes.artwork) artwork = libraryentry::artworkURL(attributes.artwork->url, libraryentry::songArtworkSize);

    std::optional<std::string> isrc;
    std::optional<ResourceID> catalogID;
    std::optional<std::vector<MusicResource>> credits;
    // The decoded library attributes hold no recording code, so without a catalog song the track
    // has no code, no catalog identifier and no credits.
    if (candidate != nullptr) {
        if (candidate->attributes) isrc = TrackIdentity::normalizedISRC(candidate->attributes->isrc);
        catalogID = ResourceID{candidate->id, ResourceKind::song, ResourceOrigin::catalog};
        if (candidate->relationships && candidate->relationships->artists) {
            credits = candidate->relationships->artists->creditedArtists(trust);
        }
    }
    // A missing artist or album becomes an empty string, while missing credits stay unset, which
    // keeps "not known" apart from a list.
    return Track(Track::Parts{.id = ResourceID{id, ResourceKind::song, ResourceOrigin::library},
                              .title = attributes.name,
                              .artist = attributes.artistName.value_or(""),
                              .album = attributes.albumName.value_or(""),
                              .duration = libraryentry::seconds(attributes.durationInMillis),
                              .artworkURL = std::move(artwork),
                              .isrc = std::move(isrc),
                              .catalogID = std::move(catalogID),
                              .trackNumber = attributes.trackNumber,
                              .discNumber = attributes.discNumber,
                              .creditedArtists = std::move(credits)});
}

}  // namespace lorvane
