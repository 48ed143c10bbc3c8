// Decoding of library playlist pages.
#include "LorvaneCore/library/LibraryPlaylistPage.h"

#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

using PlaylistEntry = LibraryPlaylistPage::Entry;
using PlaylistArtwork = PlaylistEntry::Attributes::Artwork;
using CatalogPlaylist = PlaylistEntry::Relationships::Catalog::Entry;

void from_json(const json::Json& j, PlaylistArtwork& value);
void from_json(const json::Json& j, PlaylistEntry::Attributes& value);
void from_json(const json::Json& j, CatalogPlaylist::Attributes& value);
void from_json(const json::Json& j, CatalogPlaylist& value);
void from_json(const json::Json& j, PlaylistEntry::Relationships::Catalog& value);
void from_json(const json::Json& j, PlaylistEntry::Relationships& value);
void from_json(const json::Json& j, PlaylistEntry& value);
void from_json(const json::Json& j, LibraryPlaylistPage& value);

void from_json(const json::Json& j, PlaylistArtwork& value) {
    value.url = json::required<std::string>(j, "url");
}

void from_json(const json::Json& j, PlaylistEntry::Attributes& value) {
    value.name = json::required<std::string>(j, "name");
    value.artwork = json::optional<PlaylistArtwork>(j, "artwork");
}

void from_json(const json::Json& j, CatalogPlaylist::Attributes& value) {
    value.artwork = json::optional<PlaylistArtwork>(j, "artwork");
}

void from_json(const json::Json& j, CatalogPlaylist& value) {
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::optional<CatalogPlaylist::Attributes>(j, "attributes");
}

void from_json(const json::Json& j, PlaylistEntry::Relationships::Catalog& value) {
    value.data = json::required<std::vector<CatalogPlaylist>>(j, "data");
}

void from_json(const json::Json& j, PlaylistEntry::Relationships& value) {
    value.catalog = json::optional<PlaylistEntry::Relationships::Catalog>(j, "catalog");
}

void from_json(const json::Json& j, PlaylistEntry& value) {
    value.id = json::required<std::string>(j, "id");
    value.type = json::required<std::string>(j, "type");
    value.attributes = json::required<PlaylistEntry::Attributes>(j, "attributes");
    value.relationships = json::optional<PlaylistEntry::Relationships>(j, "relationships");
}

void from_json(const json::Json& j, LibraryPlaylistPage& value) {
    value.data = json::required<std::vector<PlaylistEntry>>(j, "data");
    value.next = json::optional<std::string>(j, "next");
}

LibraryPlaylistPage LibraryPlaylistPage::decode(std::string_view bytes) {
    return json::decodeText<LibraryPlaylistPage>(bytes);
}

}  // namespace lorvane
