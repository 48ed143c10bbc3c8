// DemoWebPages: the demo catalog as the Apple Music web API would answer it: JSON pages for the
// catalog, library, recently played, storefront, Explore and ratings paths, 404 for any other.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "LorvaneCore/foundation/Json.h"
#include "LorvaneCore/foundation/URL.h"
#include "Platform/music/DemoCatalog.h"

namespace lorvane::platform {

struct DemoWebAnswer {
    int status = 200;
    std::string body;
};

class DemoWebPages {
public:
    // catalog outlives the pages; ratings requests change its ratings.
    explicit DemoWebPages(DemoCatalog& catalog);

    // The answer to method at url (only its path and query count).
    DemoWebAnswer answer(std::string_view method, const URL& url, const std::optional<std::string>& body);

private:
    struct Query;

    std::optional<json::Json> catalogPage(const std::vector<std::string>& path, const Query& query);
    std::optional<json::Json> libraryPage(const std::vector<std::string>& path, const Query& query);
    std::optional<json::Json> recentPage(const Query& query);
    // PUT, DELETE and GET of "/v1/me/ratings/{type}/{id}".
    std::optional<DemoWebAnswer> ratingsAnswer(std::string_view method, const std::vector<std::string>& path,
                                               const std::optional<std::string>& body);

    json::Json song(const DemoCatalog::SongRecord& record, const Query* query) const;
    json::Json album(const DemoCatalog::AlbumRecord& record, const Query* query) const;
    json::Json artist(const DemoCatalog::ArtistRecord& record, const Query* query) const;
    json::Json playlist(const DemoCatalog::PlaylistRecord& record, const Query* query) const;
    json::Json station(const DemoCatalog::StationRecord& record) const;
    json::Json genre(const DemoCatalog::GenreRecord& record) const;
    json::Json stationGenre(const DemoCatalog::StationGenreRecord& record) const;
    json::Json curator(const DemoCatalog::CuratorRecord& record, const Query* query) const;
    json::Json librarySong(const DemoCatalog::LibrarySongRecord& record, const Query* query) const;
    json::Json libraryAlbum(const DemoCatalog::LibraryAlbumRecord& record, const Query* query) const;
    json::Json libraryArtist(const DemoCatalog::LibraryArtistRecord& record, const Query* query) const;
    json::Json libraryPlaylist(const DemoCatalog::LibraryPlaylistRecord& record, const Query* query) const;

    // A catalog relationship or view of one item, as its own page.
    std::optional<json::Json> relationshipPage(const std::string& type, const std::string& id,
                                               const std::string& name, std::size_t offset, std::size_t limit) const;
    // query, when given, says what a playlist's tracks include (their catalog songs, say).
    std::optional<json::Json> libraryRelationshipPage(const std::string& type, const std::string& id,
                                                      const std::string& name, std::size_t offset, std::size_t limit,
                                                      const Query* query = nullptr) const;
    std::string catalogRoot() const;

    DemoCatalog& catalog_;
};

}  // namespace lorvane::platform
