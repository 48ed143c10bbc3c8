// Decoding of library playlist pages.
#include "LorvaneCore/library/LibraryPlaylistPage.h"

#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

using PlaylistEntry = LibraryPlaylistPage::Entry;
using PlaylistArtwork = PlaylistEntry::Attributes::Artwork;
using CatalogPlaylist = PlaylistEntry::Relationships::Catalog::Entry;

// Turns the JSON text of a playlist page into nested structs, with one Coding specialization for
// each kind of object. LibraryPlaylistPage::decode starts at the page, and each decoder asks the
// json helpers for the types inside it, down to the artwork. The specializations are all declared
// before the first body, since one has to be declared before code that would instantiate it.
// Fields the import cannot do without are read as required, the others as optional.
template <>
struct json::Coding<PlaylistArtwork> {
    static PlaylistArtwork decode(const json::Json& j);
};
template <>
struct json::Coding<PlaylistEntry::Attributes> {
    static PlaylistEntry::Attributes decode(const json::Json& j);
};
template <>
struct json::Coding<CatalogPlaylist::Attributes> {
    static CatalogPlaylist::Attributes decode(const json::Json& j);
};
template <>
struct json::Coding<CatalogPlaylist> {
    static CatalogPlaylist decode(const json::Json& j);
};
template <>
struct json::Coding<PlaylistEntry::Relationships::Catalog> {
    static PlaylistEntry::Relationships::Catalog decode(const json::Json& j);
};
template <>
struct json::Coding<PlaylistEntry::Relationships> {
    static PlaylistEntry::Relationships decode(const json::Json& j);
};
template <>
struct json::Coding<PlaylistEntry> {
    static PlaylistEntry decode(const json::Json& j);
};
template <>
struct json::Coding<LibraryPlaylistPage> {
    static LibraryPlaylistPage decode(const json::Json& j);
};

// The url stays plain text because it is a template: the import fills in "{w}" and "{h}" before
// making a URL of it.
PlaylistArtwork json::Coding<PlaylistArtwork>::decode(const json::Json& j) {
    PlaylistArtwork value{};
    value.url = json::required<std::string>(j, "url");
    return value;
}

PlaylistEntry::Attributes json::Coding<PlaylistEntry::Attributes>::decode(const json::Json& j) {
    PlaylistEntry::Attributes value{};
    value.name = json::required<std::string>(j, "name");
    // Optional, so a playlist without artwork still decodes; the import then looks at the catalog
    // counterpart.
    value.artwork = json::optional<PlaylistArtwork>(j, "artwork");
    return value;
}

// Only the artwork is read, as the title comes from the library entry. The artwork has the same
// shape there, so one decoder serves both.
CatalogPlaylist::Attributes json::Coding<CatalogPlaylist::Attributes>::decode(const json::Json& j) {
    CatalogPlaylist::Attributes value{};
    value.artwork = json::optional<PlaylistArtwork>(j, "artwork");
    return value;
}

CatalogPlaylist json::Coding<CatalogPlaylist>::decode(const json::Json& j) {
    CatalogPlaylist value{};
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    // The import tests for attributes before reaching for the artwork, so a counterpart with only
    // id and type is enough.
    value.attributes = json::optional<CatalogPlaylist::Attributes>(j, "attributes");
    return value;
}

// A catalog object must carry its list. An empty list is fine: the import then finds no
// counterpart.
PlaylistEntry::Relationships::Catalog json::Coding<PlaylistEntry::Relationships::Catalog>::decode(const json::Json& j) {
    PlaylistEntry::Relationships::Catalog value{};
    value.data = json::required<std::vector<CatalogPlaylist>>(j, "data");
    return value;
}

// An entry may have relationships without a catalog part, so both levels are optional and the
// import tests each in turn.
PlaylistEntry::Relationships json::Coding<PlaylistEntry::Relationships>::decode(const json::Json& j) {
    PlaylistEntry::Relationships value{};
    value.catalog = json::optional<PlaylistEntry::Relationships::Catalog>(j, "catalog");
    return value;
}

PlaylistEntry json::Coding<PlaylistEntry>::decode(const json::Json& j) {
    PlaylistEntry value{};
    value.id = json::required<std::string>(j, "id");
    // The type is kept as text and not judged here; the import rejects entries other than
    // "library-playlists".
    value.type = json::required<std::string>(j, "type");
    // Required, unlike in the catalog counterpart, because LibraryPlaylistImport::resource reads
    // the name without testing for attributes.
    value.attributes = json::required<PlaylistEntry::Attributes>(j, "attributes");
    value.relationships = json::optional<PlaylistEntry::Relationships>(j, "relationships");
    return value;
}

LibraryPlaylistPage json::Coding<LibraryPlaylistPage>::decode(const json::Json& j) {
    LibraryPlaylistPage value{};
    value.data = json::required<std::vector<PlaylistEntry>>(j, "data");
    // No next link marks the last page and ends the import's loop. The text is taken as it comes
    // and checked only when the import turns it into an address.
    value.next = json::optional<std::string>(j, "next");
    return value;
}

// The entry point for callers, which hand over the whole text of one page and need none of the
// specializations above.
LibraryPlaylistPage LibraryPlaylistPage::decode(std::string_view bytes) {
    return json::decodeText<LibraryPlaylistPage>(bytes);
}

}  // namespace lorvane
