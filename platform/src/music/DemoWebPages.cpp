// Rendering the demo catalog as web API pages, and the paths that lead to them.
#include "Platform/music/DemoWebPages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::platform {

using json::Json;
using text::lowercased;
using Catalog = DemoCatalog;

// The query items of one request by name. answer() fills it, and the page builders read it for
// paging, filters and what to embed. The resource builders take it as a pointer, where null means
// the bare resource without relationships.
struct DemoWebPages::Query {
    std::map<std::string, std::string> items;

    // The fallback stands in for a missing name only. A name that is present with no value gives
    // empty text.
    std::string value(const std::string& name, std::string fallback = "") const {
        const auto found = items.find(name);
        return found == items.end() ? fallback : found->second;
    }
    // Reads a plain decimal number of at most nine digits, so std::stoul can neither throw nor
    // overflow. "25" gives 25 and "007" gives 7, while "", "-5", "1x" and "1234567890" give the
    // fallback.
    std::size_t number(const std::string& name, std::size_t fallback) const {
        const std::string text = value(name);
        if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            text.size() > 9) {
            return fallback;
        }
        return std::size_t(std::stoul(text));
    }
    // Splits a comma-separated value into a set, dropping empty pieces and repeats: "a,,b,a" gives
    // {a, b}. Use it for membership tests, since the order asked for is lost.
    std::set<std::string> list(const std::string& name) const {
        std::set<std::string> result;
        const std::string text = value(name);
        std::size_t start = 0;
        while (start <= text.size()) {
            // With no comma left, find returns npos and min cuts it to the end of the text. The
            // last piece is then taken, and start moves one past the end, which stops the loop.
            const std::size_t comma = std::min(text.find(',', start), text.size());
            if (comma > start) result.insert(text.substr(start, comma - start));
            start = comma + 1;
        }
        return result;
    }
    // The same split as list(), but order and repeats are kept: "2,1,2" gives three entries.
    // catalogPage reads "ids" with it, so resources come back in the order they were asked for.
    std::vector<std::string> orderedList(const std::string& name) const {
        std::vector<std::string> result;
        const std::string text = value(name);
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t comma = std::min(text.find(',', start), text.size());
            if (comma > start) result.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
        return result;
    }
    // Compares whole names, so "include=artists-x" does not ask for "artists". The value is split
    // again on each call.
    bool includes(const std::string& name) const { return list("include").count(name) > 0; }
    bool views(const std::string& name) const { return list("views").count(name) > 0; }
};

namespace {

// Serves both for tracks embedded in a resource and as the default for a tracks path of its own.
// The "next" reference of such a page carries no limit, so the equal default makes later pages as
// long as the first.
constexpr std::size_t tracksPageSize = 100;
constexpr std::size_t relationshipPageSize = 25;
// For an artist's views, both embedded through "views" and read by their own "view/" path.
constexpr std::size_t viewPageSize = 10;

// The address depends on kind and id alone, so resources that pass the same pair show the same
// picture. The size is the same for all of them.
Json artworkJSON(std::string_view kind, std::string_view id) {
    Json artwork = Json::object();
    artwork["url"] = Catalog::artworkTemplate(kind, id);
    artwork["width"] = 3000;
    artwork["height"] = 3000;
    return artwork;
}

// A saved album shows the catalog album's own cover, and its songs show it too: the demo draws a
// cover from its address, so one album must have one address.
Json libraryAlbumArtworkJSON(const Catalog::LibraryAlbumRecord* album, std::string_view libraryAlbumID) {
    // Both conditions matter: the library album may be unknown (null), or known but without a
    // catalog twin. In either case the cover is drawn from the library album's id.
    if (album != nullptr && album->catalogID) return artworkJSON("album", *album->catalogID);
    return artworkJSON("library-album", libraryAlbumID);
}

// The status goes into the body as text, though DemoWebAnswer carries it as a number. The title
// doubles as the detail.
Json errorsJSON(int status, std::string_view code, std::string_view title) {
    Json error = Json::object();
    error["id"] = "demo";
    error["title"] = title;
    error["detail"] = title;
    error["status"] = std::to_string(status);
    error["code"] = code;
    Json body = Json::object();
    body["errors"] = Json::array({error});
    return body;
}

// A query value as it may stand in a "next" reference.
std::string encoded(const std::string& value) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text;
    // The bytes must be unsigned: a negative char would be an invalid argument to std::isalnum and
    // a negative index into hex. Text in UTF-8 is escaped byte by byte, so one accented letter
    // becomes two escapes.
    for (const unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            text += char(c);
        } else {
            text += '%';
            // High half first, then low half: a space is 0x20, giving '2' and '0', so "%20". An
            // ampersand is 0x26 and becomes "%26", which keeps it from splitting the query.
            text += hex[c >> 4];
            text += hex[c & 15];
        }
    }
    return text;
}

// The term must already be in lower case, as only the name is lowered here. An empty term matches
// nothing rather than everything, so a search without a term finds no items.
bool matches(const std::string& name, const std::string& term) {
    return !term.empty() && lowercased(name).find(term) != std::string::npos;
}

// The page at offset of total items, with a "next" reference when more follow. Only the page's
// own items are built (item(i) for each index in it): a page of a large list costs the page.
template <class Item>
Json pageOf(std::size_t total, std::size_t offset, std::size_t limit, const std::string& href, Item item) {
    Json result = Json::object();
    result["href"] = href;
    Json data = Json::array();
    // With 60 items, offset 25 and limit 25, end is 50: items 25 to 49 are built and "next" says
    // offset=50. An offset past the total makes the start equal the total, so the data is empty
    // and there is no "next". Numbers read from a query have nine digits at most, so the sum
    // cannot overflow.
    const std::size_t end = std::min(total, offset + limit);
    for (std::size_t i = std::min(offset, total); i < end; ++i) data.push_back(item(i));
    if (end < total) {
        // Some callers pass an href that already has a query, such as a search. The offset must
        // then be joined with '&', as a second '?' would become part of the last value.
        const char separator = href.find('?') == std::string::npos ? '?' : '&';
        result["next"] = href + separator + "offset=" + std::to_string(end);
    }
    result["data"] = std::move(data);
    return result;
}

// A page of items already built.
Json page(std::vector<Json> all, std::size_t offset, std::size_t limit, const std::string& href) {
    // The items can be moved out because pageOf asks for each index at most once and the vector is
    // this function's own parameter.
    return pageOf(all.size(), offset, limit, href, [&](std::size_t i) { return std::move(all[i]); });
}

// Even one resource is wrapped in a "data" array, so a client reads single items and lists the
// same way.
Json single(Json resource) {
    Json result = Json::object();
    result["data"] = Json::array({std::move(resource)});
    return result;
}

// Empty pieces are dropped, so leading, trailing and doubled slashes make no difference:
// "/v1/me//library/" gives v1, me, library. The page methods depend on these fixed positions, with
// the resource type at index 3 and its id at index 4.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

// The catalog is shared rather than owned: it must outlive this object, and ratings that are put
// or deleted here change it.
DemoWebPages::DemoWebPages(DemoCatalog& catalog) : catalog_(catalog) {}

// Prefix of the hrefs for catalog resources. It has to agree with the path test in answer(), or
// the references handed out would not lead back to catalogPage.
std::string DemoWebPages::catalogRoot() const { return "/v1/catalog/" + std::string(Catalog::storefront); }

// Splits the address into path and query, then picks one page method by the leading path parts.
// Those methods return nullopt for whatever they do not know, and that becomes the 404 at the end,
// so none of them has to build an error of its own for it.
DemoWebAnswer DemoWebPages::answer(std::string_view method, const URL& url, const std::optional<std::string>& body) {
    const std::vector<std::string> path = splitPath(url.path());
    Query query;
    // A name that occurs twice keeps its last value, and an item without a value is stored as
    // empty text.
    for (const auto& item : url.queryItems()) query.items[item.name] = item.value.value_or("");

    // Ratings come before the GET test because they also take PUT and DELETE. When ratingsAnswer
    // has no answer, no later branch matches a ratings path and the request ends as a 404.
    if (path.size() >= 3 && path[0] == "v1" && path[1] == "me" && path[2] == "ratings") {
        if (auto answer = ratingsAnswer(method, path, body)) return *answer;
    }
    std::optional<Json> found;
    if (method == "GET" && path.size() >= 2 && path[0] == "v1") {
        // A path for another storefront matches none of the branches and so gets the 404.
        if (path[1] == "catalog" && path.size() >= 3 && path[2] == Catalog::storefront) {
            found = catalogPage(path, query);
        } else if (path[1] == "me" && path.size() == 3 && path[2] == "storefront") {
            // The account's storefront is the one the catalog paths require, so a client that
            // reads it here and builds its paths from it reaches catalogPage.
            Json storefront = Json::object();
            storefront["id"] = Catalog::storefront;
            storefront["type"] = "storefronts";
            Json attributes = Json::object();
            attributes["name"] = "United States";
            attributes["defaultLanguageTag"] = "en-US";
            storefront["attributes"] = std::move(attributes);
            found = single(std::move(storefront));
        } else if (path[1] == "me" && path.size() >= 4 && path[2] == "library") {
            found = libraryPage(path, query);
        } else if (path[1] == "me" && path.size() == 4 && path[2] == "recent" && path[3] == "played") {
            found = recentPage(query);
        }
    }
    if (!found) return {404, json::dump(errorsJSON(404, "40400", "Resource Not Found"))};
    return {200, json::dump(*found)};
}

// Handles v1/me/ratings/{type}/{id}, which is exactly five parts. The ratings live in the shared
// catalog, so a PUT is seen by later GETs. An item that was never rated, or a method not handled
// here, gives nullopt.
std::optional<DemoWebAnswer> DemoWebPages::ratingsAnswer(std::string_view method, const std::vector<std::string>& path,
                                                         const std::optional<std::string>& body) {
    if (path.size() != 5) return std::nullopt;
    // The type is part of the key, so equal ids of two types are rated apart, for example
    // "songs/7" and "albums/7".
    const std::string key = path[3] + "/" + path[4];
    if (method == "DELETE") {
        // Erasing a key that is absent does nothing, so deleting twice gets the same 204.
        catalog_.ratings.erase(key);
        return DemoWebAnswer{204, ""};
    }
    if (method == "PUT") {
        // {"type":"rating","attributes":{"value":1}}; a body that says nothing else is a like.
        int value = 1;
        try {
            // A missing body is read as an empty object and so counts as a like. Parsing happens
            // before the rating is stored, so a body that fails with a DecodingError gets a 400
            // and leaves the earlier rating as it was.
            const Json rating = json::parse(body.value_or("{}"));
            const Json* attributes = rating.is_object() ? json::find(rating, "attributes") : nullptr;
            if (attributes != nullptr && attributes->is_object()) {
                // Just the sign is kept: -5 becomes -1, while 0 and 3 become 1.
                value = json::optional<int>(*attributes, "value", 1) < 0 ? -1 : 1;
            }
        } catch (const json::DecodingError&) {
            return DemoWebAnswer{400, json::dump(errorsJSON(400, "40000", "Invalid Request Body"))};
        }
        catalog_.ratings[key] = value;
        return DemoWebAnswer{200, json::dump(Json::object({{"data", Json::array()}}))};
    }
    const auto found = catalog_.ratings.find(key);
    // The ratings hold no neutral entry, so an unrated item is reported as not found rather than
    // as zero.
    if (method != "GET" || found == catalog_.ratings.end()) return std::nullopt;
    Json rating = Json::object();
    // The bare item id goes out, without the type that the key carries.
    rating["id"] = path[4];
    rating["type"] = "ratings";
    rating["attributes"] = Json::object({{"value", found->second}});
    return DemoWebAnswer{200, json::dump(single(std::move(rating)))};
}

// Builds the resource for a song or a music video, which share one record type. The relationship
// pages pass a null query to the builders they call, so what is embedded embeds nothing further.
// Without that, a song could include its album, the album its tracks, and so on without end.
Json DemoWebPages::song(const Catalog::SongRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = record.isMusicVideo ? "music-videos" : "songs";
    resource["href"] = catalogRoot() + (record.isMusicVideo ? "/music-videos/" : "/songs/") + record.id;
    const Catalog::ArtistRecord* artist = catalog_.artist(record.artistID);
    Json attributes = Json::object();
    attributes["name"] = record.title;
    // An artist that is not found leaves an empty name, so the attribute is present either way.
    // Album name and duration are left out when the record has none.
    attributes["artistName"] = artist != nullptr ? artist->name : "";
    if (record.albumName) attributes["albumName"] = *record.albumName;
    if (record.durationMillis) attributes["durationInMillis"] = *record.durationMillis;
    // Drawn from the album's id with the same kind as in album(), so a song and its album have one
    // cover address.
    attributes["artwork"] = artworkJSON("album", record.albumID);
    attributes["isrc"] = record.isrc;
    attributes["trackNumber"] = record.trackNumber;
    attributes["discNumber"] = record.discNumber;
    attributes["releaseDate"] = record.releaseDate;
    // The song's own genre comes first, followed by the general "Music". With an unknown genre the
    // attribute is missing altogether.
    if (const auto* genre = catalog_.genre(record.genreID)) attributes["genreNames"] = Json::array({genre->name, "Music"});
    attributes["playParams"] = Json::object({{"id", record.id}, {"kind", record.isMusicVideo ? "musicVideo" : "song"}});
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        for (const std::string name : {"artists", "albums", "station"}) {
            // The result is used without a check, which holds as long as the record is in the
            // catalog and each name in this list has a branch under "songs" in relationshipPage. A
            // name added here needs its branch there. A song without a station still gets a
            // "station" entry, with empty data.
            if (query->includes(name)) relationships[name] = *relationshipPage("songs", record.id, name, 0, relationshipPageSize);
        }
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
    }
    return resource;
}

// Builds a catalog album; its tracks and artists are embedded when the query includes them.
Json DemoWebPages::album(const Catalog::AlbumRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "albums";
    resource["href"] = catalogRoot() + "/albums/" + record.id;
    const Catalog::ArtistRecord* artist = catalog_.artist(record.artistID);
    Json attributes = Json::object();
    attributes["name"] = record.title;
    attributes["artistName"] = artist != nullptr ? artist->name : "";
    attributes["artwork"] = artworkJSON("album", record.id);
    attributes["releaseDate"] = record.releaseDate;
    // Counts the ids listed in the record. The tracks page leaves out ids with no song behind
    // them, so it may hold fewer.
    attributes["trackCount"] = record.trackIDs.size();
    attributes["recordLabel"] = record.recordLabel;
    attributes["isSingle"] = record.kind == Catalog::AlbumKind::single;
    attributes["isCompilation"] = record.kind == Catalog::AlbumKind::compilation;
    // An album record is not asked for a genre; the first track's genre speaks for the whole
    // album. The emptiness test must come first, because front() on an empty vector is undefined.
    if (!record.trackIDs.empty()) {
        if (const auto* first = catalog_.song(record.trackIDs.front())) {
            if (const auto* genre = catalog_.genre(first->genreID)) attributes["genreNames"] = Json::array({genre->name, "Music"});
        }
    }
    attributes["playParams"] = Json::object({{"id", record.id}, {"kind", "album"}});
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        if (query->includes("tracks")) relationships["tracks"] = *relationshipPage("albums", record.id, "tracks", 0, tracksPageSize);
        if (query->includes("artists")) relationships["artists"] = *relationshipPage("albums", record.id, "artists", 0, relationshipPageSize);
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
    }
    return resource;
}

// Builds an artist with two independent groups of embedded pages: "include" selects relationships
// and "views" selects views. Each group is added just when something in it was asked for.
Json DemoWebPages::artist(const Catalog::ArtistRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "artists";
    resource["href"] = catalogRoot() + "/artists/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    if (record.hasArtwork) attributes["artwork"] = artworkJSON("artist", record.id);
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        for (const std::string name : {"albums", "playlists", "station"}) {
            if (query->includes(name)) relationships[name] = *relationshipPage("artists", record.id, name, 0, relationshipPageSize);
        }
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
        Json views = Json::object();
        for (const std::string name : {"top-songs", "full-albums", "singles", "compilation-albums", "live-albums",
                                       "appears-on-albums", "featured-playlists", "similar-artists", "latest-release"}) {
            // The key stays short while the page is asked for with the "view/" prefix.
            // relationshipPage tells views from relationships by that prefix and puts it into the
            // href, so "next" for top-songs leads to ".../view/top-songs".
            if (query->views(name)) views[name] = *relationshipPage("artists", record.id, "view/" + name, 0, viewPageSize);
        }
        if (!views.empty()) resource["views"] = std::move(views);
    }
    return resource;
}

// Builds a catalog playlist. The tracks embedded here are a first page; a longer playlist is
// continued through that page's "next".
Json DemoWebPages::playlist(const Catalog::PlaylistRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "playlists";
    resource["href"] = catalogRoot() + "/playlists/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    attributes["curatorName"] = record.curatorName;
    attributes["artwork"] = artworkJSON("playlist", record.id);
    attributes["description"] = Json::object({{"standard", record.description}});
    attributes["playlistType"] = "editorial";
    attributes["lastModifiedDate"] = record.lastModifiedDate;
    attributes["playParams"] = Json::object({{"id", record.id}, {"kind", "playlist"}});
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        if (query->includes("tracks")) relationships["tracks"] = *relationshipPage("playlists", record.id, "tracks", 0, tracksPageSize);
        // A playlist names a single curator by id, so a page of one holds them all.
        if (query->includes("curator")) relationships["curator"] = *relationshipPage("playlists", record.id, "curator", 0, 1);
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
    }
    return resource;
}

// Takes no query, because stations are built without relationships.
Json DemoWebPages::station(const Catalog::StationRecord& record) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "stations";
    resource["href"] = catalogRoot() + "/stations/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    attributes["artwork"] = artworkJSON("station", record.id);
    attributes["isLive"] = record.isLive;
    // A station without a provider omits the attribute instead of sending an empty name.
    if (!record.providerName.empty()) attributes["stationProviderName"] = record.providerName;
    attributes["playParams"] = Json::object({{"id", record.id}, {"kind", "radioStation"}});
    resource["attributes"] = std::move(attributes);
    return resource;
}

Json DemoWebPages::genre(const Catalog::GenreRecord& record) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "genres";
    resource["href"] = catalogRoot() + "/genres/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    // The parent's name is not looked up: a genre that has a parent id is reported as lying under
    // "Music".
    if (record.parentID) {
        attributes["parentId"] = *record.parentID;
        attributes["parentName"] = "Music";
    }
    resource["attributes"] = std::move(attributes);
    return resource;
}

// The href leads to the genre itself; its stations are read by adding "/stations", which
// relationshipPage answers.
Json DemoWebPages::stationGenre(const Catalog::StationGenreRecord& record) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "station-genres";
    resource["href"] = catalogRoot() + "/station-genres/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    attributes["artwork"] = artworkJSON("station-genre", record.id);
    resource["attributes"] = std::move(attributes);
    return resource;
}

Json DemoWebPages::curator(const Catalog::CuratorRecord& record, const Query* query) const {
    // One record type serves two resource types. The chosen type goes into the href and into the
    // relationshipPage call, where it is checked against isApple again. If the two disagreed, the
    // page would be missing and could not be dereferenced.
    const std::string type = record.isApple ? "apple-curators" : "curators";
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = type;
    resource["href"] = catalogRoot() + "/" + type + "/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    attributes["artwork"] = artworkJSON("curator", record.id);
    resource["attributes"] = std::move(attributes);
    if (query != nullptr && query->includes("playlists")) {
        resource["relationships"] = Json::object({{"playlists", *relationshipPage(type, record.id, "playlists", 0, relationshipPageSize)}});
    }
    return resource;
}

// Builds a saved song. Its id and href belong to the library and differ from the catalog's; the
// link to the catalog is the optional catalogID.
Json DemoWebPages::librarySong(const Catalog::LibrarySongRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "library-songs";
    resource["href"] = "/v1/me/library/songs/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.title;
    attributes["artistName"] = record.artistName;
    attributes["albumName"] = record.albumName;
    if (record.durationMillis) attributes["durationInMillis"] = *record.durationMillis;
    attributes["trackNumber"] = record.trackNumber;
    attributes["discNumber"] = 1;
    attributes["dateAdded"] = record.dateAdded;
    // The album lookup may give null, which libraryAlbumArtworkJSON accepts. A song therefore
    // shows the same cover as its library album, and the catalog album's cover when there is a
    // twin.
    attributes["artwork"] = libraryAlbumArtworkJSON(catalog_.libraryAlbum(record.libraryAlbumID), record.libraryAlbumID);
    Json playParams = Json::object({{"id", record.id}, {"kind", "song"}, {"isLibrary", true}});
    // "isLibrary" marks the id as a library one. "catalogId" is added just for songs with a
    // catalog twin, so its absence tells a client that there is none.
    if (record.catalogID) playParams["catalogId"] = *record.catalogID;
    attributes["playParams"] = std::move(playParams);
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        for (const std::string name : {"catalog", "artists", "albums"}) {
            // These names match the branches under "songs" in libraryRelationshipPage, so the page
            // is present for a record the catalog knows. Without a twin, "catalog" is a page with
            // empty data rather than a missing key.
            if (query->includes(name)) relationships[name] = *libraryRelationshipPage("songs", record.id, name, 0, relationshipPageSize);
        }
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
    }
    return resource;
}

// Builds a saved album. The track count is the number of song ids the library holds for it, which
// need not be the length of the catalog album.
Json DemoWebPages::libraryAlbum(const Catalog::LibraryAlbumRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "library-albums";
    resource["href"] = "/v1/me/library/albums/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.title;
    attributes["artistName"] = record.artistName;
    attributes["trackCount"] = record.songIDs.size();
    attributes["artwork"] = libraryAlbumArtworkJSON(&record, record.id);
    attributes["playParams"] = Json::object({{"id", record.id}, {"kind", "album"}, {"isLibrary", true}});
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        for (const std::string name : {"tracks", "artists", "catalog"}) {
            // One page length serves all three names here. It is sized for the tracks; the artist
            // and the catalog twin are at most one item each.
            if (query->includes(name)) relationships[name] = *libraryRelationshipPage("albums", record.id, name, 0, tracksPageSize);
        }
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
    }
    return resource;
}

Json DemoWebPages::libraryArtist(const Catalog::LibraryArtistRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "library-artists";
    resource["href"] = "/v1/me/library/artists/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    // Sent only when the query's "extend" list names it, so a plain request does not show the
    // favorite state at all.
    if (query != nullptr && query->list("extend").count("inFavorites") > 0) attributes["inFavorites"] = record.inFavorites;
    resource["attributes"] = std::move(attributes);
    if (query != nullptr) {
        Json relationships = Json::object();
        for (const std::string name : {"catalog", "albums"}) {
            if (query->includes(name)) relationships[name] = *libraryRelationshipPage("artists", record.id, name, 0, relationshipPageSize);
        }
        if (!relationships.empty()) resource["relationships"] = std::move(relationships);
    }
    return resource;
}

// Builds a playlist of the user's own: editable, not public and without a catalog twin. The last
// agrees with libraryRelationshipPage, where a playlist's "catalog" is an empty page.
Json DemoWebPages::libraryPlaylist(const Catalog::LibraryPlaylistRecord& record, const Query* query) const {
    Json resource = Json::object();
    resource["id"] = record.id;
    resource["type"] = "library-playlists";
    resource["href"] = "/v1/me/library/playlists/" + record.id;
    Json attributes = Json::object();
    attributes["name"] = record.name;
    attributes["description"] = Json::object({{"standard", record.description}});
    attributes["lastModifiedDate"] = record.lastModifiedDate;
    attributes["canEdit"] = true;
    attributes["isPublic"] = false;
    attributes["hasCatalog"] = false;
    attributes["artwork"] = artworkJSON("library-playlist", record.id);
    attributes["playParams"] = Json::object({{"id", record.id}, {"kind", "playlist"}, {"isLibrary", true}});
    resource["attributes"] = std::move(attributes);
    if (query != nullptr && query->includes("tracks")) {
        resource["relationships"] = Json::object({{"tracks", *libraryRelationshipPage("playlists", record.id, "tracks", 0, tracksPageSize)}});
    }
    return resource;
}

// Collects the related resources into items, then cuts the requested page from them. An unknown
// type, id or relationship name gives nullopt, which ends as a 404 when it was the path asked for.
// A known relationship with nothing in it is a page with empty data. The whole list is built
// before the cut, so the cost follows its full length.
std::optional<Json> DemoWebPages::relationshipPage(const std::string& type, const std::string& id, const std::string& name,
                                                   std::size_t offset, std::size_t limit) const {
    std::vector<Json> items;
    // Ids without a song are skipped before paging, so offsets and "next" count just the songs
    // that exist. Music videos among the tracks are kept.
    const auto songsOf = [&](const std::vector<std::string>& ids) {
        for (const auto& songID : ids) {
            if (const auto* record = catalog_.song(songID)) items.push_back(song(*record, nullptr));
        }
    };
    // keep picks among the albums of the artist; the order of the artist's own list stays.
    const auto albumsOf = [&](const Catalog::ArtistRecord& artist, auto keep) {
        for (const auto& albumID : artist.albumIDs) {
            const auto* record = catalog_.album(albumID);
            if (record != nullptr && keep(*record)) items.push_back(album(*record, nullptr));
        }
    };
    // No id and an id without a station both add nothing, so the caller gets an empty page instead
    // of a 404.
    const auto stationOf = [&](const std::optional<std::string>& stationID) {
        if (!stationID) return;
        if (const auto* record = catalog_.station(*stationID)) items.push_back(station(*record));
    };
    // Makes a test for albumsOf from an album kind. The inner lambda copies the kind, as the outer
    // call has returned by the time the test runs.
    const auto is = [](Catalog::AlbumKind kind) { return [kind](const Catalog::AlbumRecord& a) { return a.kind == kind; }; };

    if (type == "songs") {
        const auto* record = catalog_.song(id);
        if (record == nullptr) return std::nullopt;
        if (name == "artists") {
            if (const auto* artist = catalog_.artist(record->artistID)) items.push_back(this->artist(*artist, nullptr));
        } else if (name == "albums") {
            if (const auto* found = catalog_.album(record->albumID)) items.push_back(album(*found, nullptr));
        } else if (name == "station") {
            // The station id is computed from the song id, and only if the record says there is
            // one. The station must still be in the catalog to be listed.
            stationOf(record->hasStation ? std::optional(Catalog::songStationID(record->id)) : std::nullopt);
        } else {
            return std::nullopt;
        }
    } else if (type == "albums") {
        const auto* record = catalog_.album(id);
        if (record == nullptr) return std::nullopt;
        if (name == "tracks") {
            songsOf(record->trackIDs);
        } else if (name == "artists") {
            if (const auto* artist = catalog_.artist(record->artistID)) items.push_back(this->artist(*artist, nullptr));
        } else {
            return std::nullopt;
        }
    } else if (type == "playlists") {
        const auto* record = catalog_.playlist(id);
        if (record == nullptr) return std::nullopt;
        if (name == "tracks") {
            songsOf(record->songIDs);
        } else if (name == "curator") {
            if (const auto* found = catalog_.curator(record->curatorID)) items.push_back(curator(*found, nullptr));
        } else {
            return std::nullopt;
        }
    } else if (type == "artists") {
        const auto* record = catalog_.artist(id);
        if (record == nullptr) return std::nullopt;
        if (name == "albums") {
            albumsOf(*record, [](const Catalog::AlbumRecord&) { return true; });
        } else if (name == "playlists" || name == "view/featured-playlists") {
            for (const auto& playlistID : record->playlistIDs) {
                if (const auto* found = catalog_.playlist(playlistID)) items.push_back(playlist(*found, nullptr));
            }
        } else if (name == "station") {
            stationOf(record->hasStation ? std::optional(Catalog::artistStationID(record->id)) : std::nullopt);
        } else if (name == "view/top-songs") {
            for (const auto& albumID : record->albumIDs) {
                const auto* found = catalog_.album(albumID);
                if (found == nullptr) continue;
                // The first two tracks of each album, in album order, so three albums give at most
                // six songs. A music video among those two uses up its place: song, video, song
                // yields one song, not two.
                for (std::size_t t = 0; t < found->trackIDs.size() && t < 2; ++t) {
                    const auto* entry = catalog_.song(found->trackIDs[t]);
                    if (entry != nullptr && !entry->isMusicVideo) items.push_back(song(*entry, nullptr));
                }
            }
        } else if (name == "view/full-albums") {
            albumsOf(*record, is(Catalog::AlbumKind::full));
        } else if (name == "view/singles") {
            albumsOf(*record, is(Catalog::AlbumKind::single));
        } else if (name == "view/compilation-albums") {
            albumsOf(*record, is(Catalog::AlbumKind::compilation));
        } else if (name == "view/live-albums") {
            albumsOf(*record, is(Catalog::AlbumKind::live));
        } else if (name == "view/appears-on-albums") {
            // Every artist appears on the compilation of the fourth artist, except that artist.
            for (const auto& found : catalog_.albums) {
                // Goes through the whole catalog rather than the artist's own albums, and looks at
                // kind and owner without reading the track lists.
                if (found.kind == Catalog::AlbumKind::compilation && found.artistID != record->id) items.push_back(album(found, nullptr));
            }
        } else if (name == "view/similar-artists") {
            for (const auto& similarID : record->similarArtistIDs) {
                if (const auto* found = catalog_.artist(similarID)) items.push_back(artist(*found, nullptr));
            }
        } else if (name == "view/latest-release") {
            const Catalog::AlbumRecord* latest = nullptr;
            for (const auto& albumID : record->albumIDs) {
                const auto* found = catalog_.album(albumID);
                // The comparison is strict, so of two albums with the same release date the one
                // listed first is kept. With no album found, latest stays null and the page is
                // empty.
                if (found != nullptr && (latest == nullptr || found->releaseDate > latest->releaseDate)) latest = found;
            }
            if (latest != nullptr) items.push_back(album(*latest, nullptr));
        } else {
            return std::nullopt;
        }
    } else if (type == "apple-curators" || type == "curators") {
        const auto* record = catalog_.curator(id);
        // A curator is found under its own type only: asking for an Apple curator as "curators"
        // gives nullopt, just like an unknown id.
        if (record == nullptr || record->isApple != (type == "apple-curators") || name != "playlists") return std::nullopt;
        for (const auto& playlistID : record->playlistIDs) {
            if (const auto* found = catalog_.playlist(playlistID)) items.push_back(playlist(*found, nullptr));
        }
    } else if (type == "station-genres") {
        const auto* record = catalog_.stationGenre(id);
        if (record == nullptr || name != "stations") return std::nullopt;
        for (const auto& stationID : record->stationIDs) stationOf(stationID);
    } else {
        return std::nullopt;
    }
    // The href repeats the path that leads here, including "view/" for a view. It carries no
    // limit, so a request that follows "next" gets the default length from catalogPage unless it
    // names one.
    return page(std::move(items), offset, limit, catalogRoot() + "/" + type + "/" + id + "/" + name);
}

// The library counterpart of relationshipPage, with the same split between nullopt for the unknown
// and an empty page for nothing related. The query reaches the songs of an album or playlist only;
// other related resources are built bare.
std::optional<Json> DemoWebPages::libraryRelationshipPage(const std::string& type, const std::string& id,
                                                          const std::string& name, std::size_t offset,
                                                          std::size_t limit, const Query* query) const {
    std::vector<Json> items;
    // A container's songs are looked up whole (the page needs their count) but only the page's own
    // are built, each with what the query includes.
    std::optional<std::vector<Catalog::LibrarySongRecord>> songs;
    const auto librarySongsOf = [&](const std::vector<std::string>& ids) {
        songs.emplace();
        songs->reserve(ids.size());
        for (const auto& songID : ids) {
            // Ids that no longer lead to a song are dropped before the count is taken, so the page
            // and its "next" agree. The lookup yields a record of its own rather than a pointer
            // into the catalog, hence the move into the list.
            if (auto record = catalog_.librarySong(songID)) songs->push_back(std::move(*record));
        }
    };
    // Adds the catalog resource behind a library item. lookup must return a pointer that may be
    // null, and render builds the resource; no twin, or one not in the catalog, leaves the page
    // empty.
    const auto catalogTwin = [&](const std::optional<std::string>& catalogID, auto lookup, auto render) {
        if (!catalogID) return;
        if (const auto* record = lookup(*catalogID)) items.push_back(render(*record));
    };
    if (type == "songs") {
        const auto record = catalog_.librarySong(id);
        if (!record) return std::nullopt;
        if (name == "catalog") {
            catalogTwin(record->catalogID, [&](const std::string& i) { return catalog_.song(i); },
                        [&](const auto& r) { return song(r, nullptr); });
        } else if (name == "albums") {
            if (const auto* found = catalog_.libraryAlbum(record->libraryAlbumID)) items.push_back(libraryAlbum(*found, nullptr));
        } else if (name == "artists") {
            for (const auto& artist : catalog_.libraryArtists) {
                // Library songs are matched to artists by name here. The match is exact, so a
                // difference in spelling or case finds nobody, and several artists of one name are
                // all listed.
                if (artist.name == record->artistName) items.push_back(libraryArtist(artist, nullptr));
            }
        } else {
            return std::nullopt;
        }
    } else if (type == "albums") {
        const auto* record = catalog_.libraryAlbum(id);
        if (record == nullptr) return std::nullopt;
        if (name == "tracks") {
            librarySongsOf(record->songIDs);
        } else if (name == "catalog") {
            catalogTwin(record->catalogID, [&](const std::string& i) { return catalog_.album(i); },
                        [&](const auto& r) { return album(r, nullptr); });
        } else if (name == "artists") {
            // Unlike songs, albums hold the id of their library artist, so no matching by name is
            // needed.
            if (const auto* found = catalog_.libraryArtist(record->libraryArtistID)) items.push_back(libraryArtist(*found, nullptr));
        } else {
            return std::nullopt;
        }
    } else if (type == "artists") {
        const auto* record = catalog_.libraryArtist(id);
        if (record == nullptr) return std::nullopt;
        if (name == "albums") {
            for (const auto& albumID : record->albumIDs) {
                if (const auto* found = catalog_.libraryAlbum(albumID)) items.push_back(libraryAlbum(*found, nullptr));
            }
        } else if (name == "catalog") {
            catalogTwin(record->catalogID, [&](const std::string& i) { return catalog_.artist(i); },
                        [&](const auto& r) { return artist(r, nullptr); });
        } else {
            return std::nullopt;
        }
    } else if (type == "playlists") {
        const auto* record = catalog_.libraryPlaylist(id);
        if (record == nullptr) return std::nullopt;
        if (name == "tracks") {
            librarySongsOf(record->songIDs);
        } else if (name != "catalog") {
            return std::nullopt;
        }
    } else {
        return std::nullopt;
    }
    const std::string href = "/v1/me/library/" + type + "/" + id + "/" + name;
    // songs has a value just when tracks were asked for, and this is where the page's own songs
    // are built. The lambda refers to local variables, which is fine because pageOf has finished
    // with it before this method returns.
    if (songs) return pageOf(songs->size(), offset, limit, href, [&](std::size_t i) { return librarySong((*songs)[i], query); });
    return page(std::move(items), offset, limit, href);
}

// Order matters here. The special four-part paths (search, charts, station-genres, featured
// stations, the full genre list) come before the general four-part branch, which returns for
// anything that reaches it. Likewise search/suggestions must come before the five-part branch, or
// it would be read as a type and an id.
std::optional<Json> DemoWebPages::catalogPage(const std::vector<std::string>& path, const Query& query) {
    const std::string root = catalogRoot();
    const std::size_t offset = query.number("offset", 0);
    if (path.size() == 4 && path[3] == "search") {
        const std::string term = lowercased(query.value("term"));
        // Limit and offset apply to each type separately: with limit 5, songs and albums can bring
        // five results each.
        const std::size_t limit = query.number("limit", 5);
        const std::set<std::string> types = query.list("types");
        Json results = Json::object();
        // The matches of one type asked for, of which only the page's own are built.
        const auto add = [&](const std::string& type, const auto& records, auto keep, auto render) {
            // A search needs its types named; with no "types" nothing is added. The charts below
            // do the opposite and take an empty list as all types.
            if (!types.count(type)) return;
            // Holds pointers into the catalog's own records, which stay put while the page is
            // built. The element type comes from front() inside decltype, which is not evaluated,
            // so an empty list does no harm.
            std::vector<const std::decay_t<decltype(records.front())>*> found;
            for (const auto& r : records) {
                if (keep(r)) found.push_back(&r);
            }
            // A type without matches is left out of the results instead of appearing as an empty
            // page.
            if (found.empty()) return;
            // The reference names this one type, so following "next" pages through the songs, say,
            // without repeating the albums. The term goes in as it was typed, escaped; it is
            // lowered again when the reference is read.
            std::string href = root + "/search?term=" + encoded(query.value("term")) + "&types=" + type + "&limit=" + std::to_string(limit);
            results[type] = pageOf(found.size(), offset, limit, href, [&](std::size_t i) { return render(*found[i]); });
        };
        add("songs", catalog_.songs, [&](const auto& r) { return !r.isMusicVideo && matches(r.title, term); },
            [&](const auto& r) { return song(r, nullptr); });
        add("albums", catalog_.albums, [&](const auto& r) { return matches(r.title, term); },
            [&](const auto& r) { return album(r, nullptr); });
        add("artists", catalog_.artists, [&](const auto& r) { return matches(r.name, term); },
            [&](const auto& r) { return artist(r, nullptr); });
        add("playlists", catalog_.playlists, [&](const auto& r) { return matches(r.name, term); },
            [&](const auto& r) { return playlist(r, nullptr); });
        add("stations", catalog_.stations, [&](const auto& r) { return matches(r.name, term); },
            [&](const auto& r) { return station(r); });
        // The curators are searched twice, split by isApple, since the two kinds are separate
        // types in the results.
        add("apple-curators", catalog_.curators, [&](const auto& r) { return r.isApple && matches(r.name, term); },
            [&](const auto& r) { return curator(r, nullptr); });
        add("curators", catalog_.curators, [&](const auto& r) { return !r.isApple && matches(r.name, term); },
            [&](const auto& r) { return curator(r, nullptr); });
        return Json::object({{"results", std::move(results)}});
    }
    if (path.size() == 5 && path[3] == "search" && path[4] == "suggestions") {
        const std::string term = lowercased(query.value("term"));
        const std::size_t limit = query.number("limit", 10);
        Json suggestions = Json::array();
        std::set<std::string> seen;
        const auto suggest = [&](const std::string& name) {
            // The order of the tests matters: insert changes seen, so it runs last and records
            // matching names only. Names are compared in lower case, so an artist "Echo" and a
            // song "ECHO" give one suggestion, spelled as the artist.
            if (suggestions.size() >= limit || !matches(name, term) || !seen.insert(lowercased(name)).second) return;
            suggestions.push_back(Json::object({{"kind", "terms"}, {"searchTerm", lowercased(name)}, {"displayTerm", name}}));
        };
        // Artists come before albums and albums before songs. This order decides who gets the
        // places when the limit is reached.
        for (const auto& r : catalog_.artists) suggest(r.name);
        for (const auto& r : catalog_.albums) suggest(r.title);
        for (const auto& r : catalog_.songs) suggest(r.title);
        return Json::object({{"results", Json::object({{"suggestions", std::move(suggestions)}})}});
    }
    if (path.size() == 4 && path[3] == "charts") {
        const std::string genreID = query.value("genre");
        const std::size_t limit = query.number("limit", 20);
        const std::set<std::string> types = query.list("types");
        Json results = Json::object();
        std::vector<const Catalog::SongRecord*> songs;
        std::vector<const Catalog::AlbumRecord*> albums;
        std::vector<const Catalog::PlaylistRecord*> playlists;
        std::set<std::string> albumIDs;
        // A single pass gives both charts, in the catalog's song order. An album enters with its
        // first song that passes the filter, so the genre narrows the albums too; insert reports
        // true for the first sighting alone. Playlists are not filtered.
        for (const auto& r : catalog_.songs) {
            if (r.isMusicVideo || (!genreID.empty() && r.genreID != genreID)) continue;
            songs.push_back(&r);
            if (albumIDs.insert(r.albumID).second) albums.push_back(catalog_.album(r.albumID));
        }
        for (const auto& r : catalog_.playlists) playlists.push_back(&r);
        // Only the page's own entries are built.
        const auto chart = [&](const std::string& type, const auto& records, auto render) {
            if (!types.empty() && !types.count(type)) return;
            std::string href = root + "/charts?chart=most-played&types=" + type + "&limit=" + std::to_string(limit);
            // The genre has to travel with the reference, or the second page would continue in the
            // unfiltered chart.
            if (!genreID.empty()) href += "&genre=" + encoded(genreID);
            Json entry = pageOf(records.size(), offset, limit, href, [&](std::size_t i) { return render(*records[i]); });
            entry["chart"] = "most-played";
            entry["name"] = "Top " + type;
            // Each type holds a list of charts, here of length one. The chart's name and kind sit
            // beside the href, data and "next" that pageOf wrote.
            results[type] = Json::array({std::move(entry)});
        };
        chart("songs", songs, [&](const auto& r) { return song(r, nullptr); });
        chart("albums", albums, [&](const auto& r) { return album(r, nullptr); });
        chart("playlists", playlists, [&](const auto& r) { return playlist(r, nullptr); });
        return Json::object({{"results", std::move(results)}});
    }
    if (path.size() == 4 && path[3] == "station-genres") {
        std::vector<Json> items;
        for (const auto& r : catalog_.stationGenres) items.push_back(stationGenre(r));
        return page(std::move(items), offset, query.number("limit", 25), root + "/station-genres");
    }
    // Without exactly this filter value the path falls through to the branch that looks stations
    // up by id.
    if (path.size() == 4 && path[3] == "stations" && query.value("filter[featured]") == "apple-music-live-radio") {
        std::vector<Json> items;
        for (const auto& r : catalog_.stations) if (r.isLive) items.push_back(station(r));
        // The count is taken before items is moved from. Passed as the limit with offset 0, it
        // puts all live stations on one page, whatever offset or limit the query has.
        const std::size_t count = items.size();
        return page(std::move(items), 0, count, root + "/stations?filter[featured]=apple-music-live-radio");
    }
    // The full list is for requests without ids; with ids, genres are looked up further down like
    // other types.
    if (path.size() == 4 && path[3] == "genres" && query.value("ids").empty()) {
        std::vector<Json> items;
        for (const auto& r : catalog_.genres) items.push_back(genre(r));
        return page(std::move(items), offset, query.number("limit", 100), root + "/genres");
    }
    if (path.size() == 4) {
        // Several items by id; unknown ids are left out.
        const std::string& type = path[3];
        const std::vector<std::string> ids = query.orderedList("ids");
        // No ids at all means nullopt and so a 404, whereas ids that are all unknown give a normal
        // answer with empty data. An id asked for twice appears twice.
        if (ids.empty()) return std::nullopt;
        Json data = Json::array();
        for (const auto& id : ids) {
            if (type == "songs") {
                // A music video's id counts as unknown under "songs", here and in the single
                // lookup below.
                if (const auto* r = catalog_.song(id); r != nullptr && !r->isMusicVideo) data.push_back(song(*r, &query));
            } else if (type == "albums") {
                if (const auto* r = catalog_.album(id)) data.push_back(album(*r, &query));
            } else if (type == "artists") {
                if (const auto* r = catalog_.artist(id)) data.push_back(artist(*r, &query));
            } else if (type == "playlists") {
                if (const auto* r = catalog_.playlist(id)) data.push_back(playlist(*r, &query));
            } else if (type == "stations") {
                if (const auto* r = catalog_.station(id)) data.push_back(station(*r));
            } else if (type == "genres") {
                if (const auto* r = catalog_.genre(id)) data.push_back(genre(*r));
            } else if (type == "apple-curators" || type == "curators") {
                // The type has to agree with the curator's kind, so an id asked for under the
                // wrong type is left out.
                if (const auto* r = catalog_.curator(id); r != nullptr && r->isApple == (type == "apple-curators")) {
                    data.push_back(curator(*r, &query));
                }
            } else {
                return std::nullopt;
            }
        }
        return Json::object({{"data", std::move(data)}});
    }
    if (path.size() == 5) {
        const std::string& type = path[3];
        const std::string& id = path[4];
        // Stays empty for an unknown type as well as an unknown id, and both end as a 404. That
        // differs from the lookup by "ids", where an unknown id is skipped.
        std::optional<Json> resource;
        if (type == "songs") {
            if (const auto* r = catalog_.song(id); r != nullptr && !r->isMusicVideo) resource = song(*r, &query);
        } else if (type == "albums") {
            if (const auto* r = catalog_.album(id)) resource = album(*r, &query);
        } else if (type == "artists") {
            if (const auto* r = catalog_.artist(id)) resource = artist(*r, &query);
        } else if (type == "playlists") {
            if (const auto* r = catalog_.playlist(id)) resource = playlist(*r, &query);
        } else if (type == "stations") {
            if (const auto* r = catalog_.station(id)) resource = station(*r);
        } else if (type == "genres") {
            if (const auto* r = catalog_.genre(id)) resource = genre(*r);
        } else if (type == "apple-curators" || type == "curators") {
            if (const auto* r = catalog_.curator(id); r != nullptr && r->isApple == (type == "apple-curators")) {
                resource = curator(*r, &query);
            }
        }
        if (!resource) return std::nullopt;
        return single(std::move(*resource));
    }
    if (path.size() >= 6) {
        std::string name = path[5];
        // Seven parts are accepted for views only. The path artists/{id}/view/top-songs has "view"
        // at index 5 and is joined to "view/top-songs", the name relationshipPage knows. A
        // six-part path that ends in "view" stays "view", which matches no branch there.
        if (path.size() == 7 && name == "view") name += "/" + path[6];
        if (path.size() > 7 || (path.size() == 7 && path[5] != "view")) return std::nullopt;
        // rfind with position 0 tests whether the name starts with "view/". Tracks default to 100,
        // views to 10 and the rest to 25.
        const std::size_t fallback = name == "tracks" ? tracksPageSize : name.rfind("view/", 0) == 0 ? viewPageSize : relationshipPageSize;
        return relationshipPage(path[3], path[4], name, offset, query.number("limit", fallback));
    }
    return std::nullopt;
}

// Relies on answer() for at least four path parts, so path[3] exists. Four parts are a whole list,
// five a single item and six a relationship.
std::optional<Json> DemoWebPages::libraryPage(const std::vector<std::string>& path, const Query& query) {
    const std::string& type = path[3];
    const std::size_t offset = query.number("offset", 0);
    const std::size_t limit = query.number("limit", 25);
    if (path.size() == 4) {
        std::string href = "/v1/me/library/" + type;
        std::string kept;
        for (const auto& [name, value] : query.items) {
            // Rebuilds the query without its paging, so "next" keeps things like "include" and
            // gets one new offset: "include=catalog&offset=25" gives "?include=catalog", to which
            // pageOf adds "&offset=50". Names come out in sorted order because the items are a
            // map. The limit is not kept, so the default of 25 applies unless the caller sends it
            // again.
            if (name != "offset" && name != "limit") kept += (kept.empty() ? "?" : "&") + encoded(name) + "=" + encoded(value);
        }
        href += kept;
        // Only the page's own items are built: a grown library would make every page cost the whole list.
        const auto listPage = [&](std::size_t total, auto item) {
            Json result = pageOf(total, offset, limit, href, item);
            // The total counts the whole list rather than the page, so a client can show the
            // library's size after one request.
            result["meta"] = Json::object({{"total", total}});
            return result;
        };
        const auto recordsPage = [&](const auto& records, auto render) {
            return listPage(records.size(), [&](std::size_t i) { return render(records[i]); });
        };
        if (type == "songs") {
            // Songs are reached by count and index instead of through a list of records, so only
            // the songs on the page are fetched.
            return listPage(catalog_.librarySongCount(),
                            [&](std::size_t i) { return librarySong(catalog_.librarySongAt(i), &query); });
        }
        if (type == "albums") return recordsPage(catalog_.libraryAlbums, [&](const auto& r) { return libraryAlbum(r, &query); });
        if (type == "artists") return recordsPage(catalog_.libraryArtists, [&](const auto& r) { return libraryArtist(r, &query); });
        if (type == "playlists") {
            return recordsPage(catalog_.libraryPlaylists, [&](const auto& r) { return libraryPlaylist(r, &query); });
        }
        return std::nullopt;
    }
    if (path.size() == 5) {
        const std::string& id = path[4];
        std::optional<Json> resource;
        if (type == "songs") {
            // librarySong returns an optional record by value, unlike the pointer lookups in the
            // branches below, hence the missing asterisk.
            if (const auto r = catalog_.librarySong(id)) resource = librarySong(*r, &query);
        } else if (type == "albums") {
            if (const auto* r = catalog_.libraryAlbum(id)) resource = libraryAlbum(*r, &query);
        } else if (type == "artists") {
            if (const auto* r = catalog_.libraryArtist(id)) resource = libraryArtist(*r, &query);
        } else if (type == "playlists") {
            if (const auto* r = catalog_.libraryPlaylist(id)) resource = libraryPlaylist(*r, &query);
        }
        if (!resource) return std::nullopt;
        return single(std::move(*resource));
    }
    if (path.size() == 6) {
        return libraryRelationshipPage(type, path[4], path[5], offset,
                                       query.number("limit", path[5] == "tracks" ? tracksPageSize : relationshipPageSize),
                                       type == "playlists" ? &query : nullptr);
    }
    return std::nullopt;
}

// Mixes catalog and library resources in the stored order. Entries of another type, or whose item
// is not found, are skipped before the page is cut, so offsets count the items that are actually
// shown.
std::optional<Json> DemoWebPages::recentPage(const Query& query) {
    std::vector<Json> items;
    for (const auto& entry : catalog_.recentlyPlayed) {
        if (entry.type == "albums") {
            if (const auto* r = catalog_.album(entry.id)) items.push_back(album(*r, nullptr));
        } else if (entry.type == "library-albums") {
            if (const auto* r = catalog_.libraryAlbum(entry.id)) items.push_back(libraryAlbum(*r, nullptr));
        } else if (entry.type == "playlists") {
            if (const auto* r = catalog_.playlist(entry.id)) items.push_back(playlist(*r, nullptr));
        } else if (entry.type == "library-playlists") {
            if (const auto* r = catalog_.libraryPlaylist(entry.id)) items.push_back(libraryPlaylist(*r, nullptr));
        } else if (entry.type == "stations") {
            if (const auto* r = catalog_.station(entry.id)) items.push_back(station(*r));
        } else if (entry.type == "songs") {
            if (const auto* r = catalog_.song(entry.id)) items.push_back(song(*r, nullptr));
        }
    }
    // The limit is capped at 10 as well as defaulting to it: limit=50 gives 10 items and limit=3
    // gives 3.
    return page(std::move(items), query.number("offset", 0), std::min<std::size_t>(query.number("limit", 10), 10), "/v1/me/recent/played");
}

}  // namespace lorvane::platform
