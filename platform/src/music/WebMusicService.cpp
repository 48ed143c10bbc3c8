// The web API's JSON pages read into music items, and the paths of every item request.
#include "Platform/music/WebMusicService.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <utility>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/access/MusicDataRequestError.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::platform {

using json::Json;

namespace {

// One shared immutable object, so member can hand back a reference even when there is nothing to
// refer to. It is a function static, so it outlives each caller.
const Json& emptyObject() {
    static const Json empty = Json::object();
    return empty;
}

// A non-object, a missing key and a null value all read as the same empty object, so lookups can
// be nested without checks in between. Otherwise the reference points into the given object, which
// has to outlive its use.
const Json& member(const Json& object, std::string_view key) {
    if (!object.is_object()) return emptyObject();
    const Json* found = json::find(object, key);
    return found != nullptr && !found->is_null() ? *found : emptyObject();
}

const Json& attributesOf(const Json& resource) { return member(resource, "attributes"); }

// rfind with position 0 tests the prefix alone: "library-songs" matches, while "songs" does not,
// nor would a text with "library-" further in.
bool isLibraryType(const std::string& type) { return type.rfind("library-", 0) == 0; }

MusicPropertySource sourceOf(const Json& resource) {
    return isLibraryType(json::optional<std::string>(resource, "type", std::string()))
               ? MusicPropertySource::library
               : MusicPropertySource::catalog;
}

// The whole range has to be consumed, so "1a" gives none and not 1. Limits on the value are left
// to the callers.
std::optional<int> readInt(const char* begin, const char* end) {
    int value = 0;
    const auto [ptr, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Days from 1970-01-01 in the Gregorian calendar, counted in eras of 400 years with each year
// starting on 1 March. For 2000-03-01 the era is 5 and the day within it 0, so the result is 5 *
// 146097 - 719468 = 11017.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February belong to the year before, which puts the leap day at the very end of a
    // year, where it shifts no other month. 1970-01-01 is thus counted in 1969.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are first moved down to round toward the
    // earlier era: -1 gives -400 / 400 = -1. A plain division would give 0 and leave a negative
    // year of era for the unsigned cast below.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months are renumbered with March as 0 and February as 11, and (153 * month + 2) / 5 gives
    // the days before that month: April is 155 / 5 = 31, May is 308 / 5 = 61. Adding -3 to an
    // unsigned value wraps round to the right result.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    // Adds a day for every fourth year and takes one back for every hundredth. The leap day of the
    // 400th year needs no term, because it is the last day of the era.
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 1 March of year 0 to 1970-01-01, so the result is 0 on
    // that day and negative before it.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "YYYY-MM-DD" as midnight UTC; a bare year or any other form gives none.
std::optional<Date> dayOf(std::string_view text) {
    // The length is tested first, so the fixed offsets here and below stay within the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const char* s = text.data();
    const auto year = readInt(s, s + 4);
    const auto month = readInt(s + 5, s + 7);
    const auto day = readInt(s + 8, s + 10);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    // The day count is whole days, so the product falls on midnight: 11017 days for 2000-03-01
    // become 951868800 seconds.
    const double seconds = double(daysFromCivil(*year, unsigned(*month), unsigned(*day))) * 86400.0;
    return Date::fromTimeIntervalSince1970(seconds);
}

std::optional<Date> releaseDateOf(const Json& attributes) {
    // A date that is absent and one that dayOf cannot read both come out as none, so an odd
    // release date does not stop the item from being decoded.
    const auto text = json::optional<std::string>(attributes, "releaseDate");
    return text ? dayOf(*text) : std::nullopt;
}

// "YYYY-MM-DDThh:mm:ssZ", with or without a fraction of the second; any other form gives none.
std::optional<Date> dateTimeOf(const Json& attributes, std::string_view key) {
    const auto text = json::optional<std::string>(attributes, key);
    // The shortest accepted form, such as "2024-05-01T12:30:45Z", has 20 characters. The size test
    // has to stand before the indexed ones, since evaluation stops at the first that fails.
    if (!text || text->size() < 20 || text->back() != 'Z' || (*text)[4] != '-' || (*text)[7] != '-' ||
        (*text)[10] != 'T' || (*text)[13] != ':' || (*text)[16] != ':') {
        return std::nullopt;
    }
    const auto day = dayOf(std::string_view(*text).substr(0, 10));
    const char* s = text->data();
    const auto hour = readInt(s + 11, s + 13);
    const auto minute = readInt(s + 14, s + 16);
    const auto second = readInt(s + 17, s + 19);
    // A second of 60 is let through for leap seconds. The sum at the end then carries 23:59:60
    // over to midnight of the next day.
    if (!day || !hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 60) return std::nullopt;
    double fraction = 0;
    // More than 20 characters means something stands between the seconds and the closing Z, and it
    // has to begin with a point.
    if (text->size() > 20) {
        if ((*text)[19] != '.') return std::nullopt;
        // Cuts away the 20 characters through the point and the final Z. For
        // "2024-05-01T12:30:45.25Z" the size is 23, so two characters remain, "25", and the loop
        // adds 2 * 0.1 and 5 * 0.01 to get 0.25.
        const std::string digits = text->substr(20, text->size() - 21);
        double scale = 0.1;
        for (const char c : digits) {
            if (c < '0' || c > '9') return std::nullopt;
            fraction += (c - '0') * scale;
            scale /= 10;
        }
    }
    // The time of day is added in seconds to midnight UTC: 12:30:45.25 adds 43200 + 1800 + 45.25 =
    // 45045.25.
    return day->addingTimeInterval(*hour * 3600.0 + *minute * 60.0 + *second + fraction);
}

std::optional<PlayParameters> playParametersOf(const Json& attributes) {
    // json::find is used here and not member, because member would turn a missing entry into an
    // empty object. The difference matters: no entry gives none, while an empty entry gives
    // parameters with empty texts.
    const Json* found = attributes.is_object() ? json::find(attributes, "playParams") : nullptr;
    if (found == nullptr || !found->is_object()) return std::nullopt;
    return PlayParameters{json::optional<std::string>(*found, "id", std::string()),
                          json::optional<std::string>(*found, "kind", std::string())};
}

std::optional<Artwork> artworkOf(const Json& attributes) {
    const Json& artwork = member(attributes, "artwork");
    const auto url = json::optional<std::string>(artwork, "url");
    // The url decides whether there is artwork at all. Width and height alone give none, and with
    // a url either of them may still be missing.
    if (!url) return std::nullopt;
    Artwork result;
    result.urlTemplate = *url;
    result.maximumWidth = json::optional<int>(artwork, "width");
    result.maximumHeight = json::optional<int>(artwork, "height");
    return result;
}

std::vector<std::string> genreNamesOf(const Json& attributes) {
    return json::optional<std::vector<std::string>>(attributes, "genreNames", {});
}

// The comma goes in front of a part once there is text before it, so "songs" and "albums" give
// "songs,albums" and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ",") + part;
    return text;
}

// The relationship or view of a resource, when the answer has it.
const Json* relationship(const Json& resource, std::string_view name, bool view = false) {
    const Json& group = member(resource, view ? "views" : "relationships");
    const Json& found = member(group, name);
    // An entry without a "data" key counts as not loaded. One whose "data" is an empty list is
    // returned, so callers can tell "not in the answer" from "loaded and empty".
    return found.is_object() && json::find(found, "data") != nullptr ? &found : nullptr;
}

// Splits the wanted properties by the query parameter that asks for them, relationships first and
// views second. The names have to match those the decoders look up, such as "top-songs" in
// decodeFullArtist, or the loaded data would go unread. A property without a case here is not
// requested.
std::pair<std::vector<std::string>, std::vector<std::string>> includesAndViews(const MusicRelationships& properties) {
    std::vector<std::string> includes;
    std::vector<std::string> views;
    for (const MusicRelationship property : properties) {
        switch (property) {
        case MusicRelationship::tracks: includes.emplace_back("tracks"); break;
        case MusicRelationship::artists: includes.emplace_back("artists"); break;
        case MusicRelationship::albums: includes.emplace_back("albums"); break;
        case MusicRelationship::station: includes.emplace_back("station"); break;
        case MusicRelationship::playlists: includes.emplace_back("playlists"); break;
        case MusicRelationship::topSongs: views.emplace_back("top-songs"); break;
        case MusicRelationship::fullAlbums: views.emplace_back("full-albums"); break;
        case MusicRelationship::singles: views.emplace_back("singles"); break;
        case MusicRelationship::compilationAlbums: views.emplace_back("compilation-albums"); break;
        case MusicRelationship::liveAlbums: views.emplace_back("live-albums"); break;
        case MusicRelationship::appearsOnAlbums: views.emplace_back("appears-on-albums"); break;
        case MusicRelationship::latestRelease: views.emplace_back("latest-release"); break;
        case MusicRelationship::featuredPlaylists: views.emplace_back("featured-playlists"); break;
        case MusicRelationship::similarArtists: views.emplace_back("similar-artists"); break;
        }
    }
    return {includes, views};
}

// A parameter whose list is empty is left out. Asking for artists and topSongs gives
// include=artists and views=top-songs.
std::vector<URL::QueryItem> relationshipItems(const MusicRelationships& properties) {
    const auto [includes, views] = includesAndViews(properties);
    std::vector<URL::QueryItem> items;
    if (!includes.empty()) items.push_back({"include", joined(includes)});
    if (!views.empty()) items.push_back({"views", joined(views)});
    return items;
}

// An in-memory list handed out in batches of the asked size.
template <class T>
MusicItemCollection<T> batched(std::shared_ptr<const std::vector<T>> all, std::size_t start, std::size_t count) {
    // Both ends are clamped to the list, so a start past the end gives an empty batch. With 250
    // items and a count of 100 the batches are 0 to 100, 100 to 200 and 200 to 250.
    const std::size_t end = std::min(all->size(), start + count);
    std::vector<T> items(all->begin() + std::ptrdiff_t(std::min(start, all->size())), all->begin() + std::ptrdiff_t(end));
    typename MusicItemCollection<T>::NextBatch next;
    // The function stays empty once the list is used up, which marks the last batch.
    if (end < all->size()) {
        // The closure holds a share of the list, so the items live as long as a collection that
        // can still page through them.
        next = [all, end](int limit) -> async::Task<MusicItemCollection<T>> {
            // A limit below 1 is raised to 1, since a batch of 0 would end where it started and
            // paging would not move on.
            co_return batched(all, end, std::size_t(std::max(limit, 1)));
        };
    }
    return MusicItemCollection<T>(std::move(items), std::move(next));
}

}  // namespace

// Decodes resources into items; relationships with a "next" reference page through the service.
template <class T>
struct WebPager {
    using Decode = T (*)(WebMusicService*, const Json&);

    // resultsKey: the batches of a search answer sit under "results" and the type's key.
    static MusicItemCollection<T> collection(WebMusicService* service, const Json& page, Decode decode,
                                             std::string resultsKey = {}) {
        std::vector<T> items;
        // A missing or null "data" arrives here as the shared empty object, so that passes as an
        // empty page. Other values that are not arrays, such as a text or an object with members,
        // are reported as a type mismatch.
        const Json& data = member(page, "data");
        if (!data.is_array() && !data.is_null() && !(data.is_object() && data.empty())) {
            json::throwTypeMismatch("an array", data);
        }
        if (data.is_array()) {
            items.reserve(data.size());
            for (const Json& resource : data) items.push_back(decode(service, resource));
        }
        typename MusicItemCollection<T>::NextBatch next;
        // The reference to the following page is copied out of the answer, because the page is
        // gone by the time the next batch is asked for. Without a reference the function stays
        // empty and paging ends.
        if (const auto reference = json::optional<std::string>(page, "next")) {
            std::string kept = *reference;
            // The closure keeps the plain service pointer, so the service has to outlive the
            // collections it hands out. batch takes its texts by value, so the running coroutine
            // owns its copies and does not depend on this closure.
            next = [service, kept, decode, resultsKey](int limit) { return batch(service, kept, limit, decode, resultsKey); };
        }
        return MusicItemCollection<T>(std::move(items), std::move(next));
    }

    static async::Task<MusicItemCollection<T>> batch(WebMusicService* service, std::string reference, int limit,
                                                     Decode decode, std::string resultsKey) {
        // The limit replaces one already in the reference, because get drops existing query items
        // of the same name. Values below 1 are sent as 1.
        std::vector<URL::QueryItem> items{{"limit", std::to_string(std::max(limit, 1))}};
        const Json page = co_await service->get(std::move(reference), std::move(items));
        if (resultsKey.empty()) co_return collection(service, page, decode);
        // The nested references point into page, which stays alive in this coroutine while
        // collection copies the items out. The key is passed along so that the batches after this
        // one are looked up in the same place.
        co_return collection(service, member(member(page, "results"), resultsKey), decode, resultsKey);
    }

    // None means the answer did not carry the relationship, and an empty collection means it did
    // but had no entries. adopt relies on that difference.
    static std::optional<MusicItemCollection<T>> related(WebMusicService* service, const Json& resource,
                                                         std::string_view name, Decode decode, bool view = false) {
        const Json* found = relationship(resource, name, view);
        if (found == nullptr) return std::nullopt;
        return collection(service, *found, decode);
    }
};

namespace {

// The unused service parameter keeps the signature that WebPager expects of a decoder. It also
// lets stationOf pass a null service.
Station decodeStation(WebMusicService*, const Json& resource) {
    const Json& attributes = attributesOf(resource);
    Station station;
    station.id = json::required<std::string>(resource, "id");
    station.name = json::optional<std::string>(attributes, "name", std::string());
    station.stationProviderName = json::optional<std::string>(attributes, "stationProviderName");
    station.artwork = artworkOf(attributes);
    station.isLive = json::optional<bool>(attributes, "isLive", false);
    return station;
}

// There are three results: none when the relationship was not in the answer, a null pointer when
// it was there without a station, and otherwise the first station of its list.
std::optional<std::shared_ptr<Station>> stationOf(const Json& resource) {
    const Json* found = relationship(resource, "station");
    if (found == nullptr) return std::nullopt;
    const Json& data = member(*found, "data");
    if (!data.is_array() || data.empty()) return std::shared_ptr<Station>();
    return std::make_shared<Station>(decodeStation(nullptr, data.front()));
}

Genre decodeGenre(WebMusicService*, const Json& resource) {
    const Json& attributes = attributesOf(resource);
    return Genre{json::required<std::string>(resource, "id"), json::optional<std::string>(attributes, "name", std::string()),
                 json::optional<std::string>(attributes, "parentId")};
}

// decodeSong hands on decodeAlbum before its body appears. The decoders call each other in a
// circle, songs to albums to tracks and back to songs, and this ends where a nested resource
// carries no further relationships.
Album decodeAlbum(WebMusicService* service, const Json& resource);
Playlist decodePlaylist(WebMusicService* service, const Json& resource);
MusicTrack decodeTrack(WebMusicService* service, const Json& resource);

// Fills in the attributes and leaves every relationship unset, which suits artists nested in songs
// and albums. decodeFullArtist builds on it where relationships are wanted.
Artist decodeArtist(WebMusicService*, const Json& resource) {
    const Json& attributes = attributesOf(resource);
    Artist artist;
    artist.id = json::required<std::string>(resource, "id");
    artist.name = json::optional<std::string>(attributes, "name", std::string());
    artist.artwork = artworkOf(attributes);
    artist.source = sourceOf(resource);
    // There is no fallback here, so a missing flag stays apart from an explicit false.
    artist.inFavorites = json::optional<bool>(attributes, "inFavorites");
    artist.genreNames = genreNamesOf(attributes);
    return artist;
}

Song decodeSong(WebMusicService* service, const Json& resource) {
    const Json& attributes = attributesOf(resource);
    Song song;
    song.id = json::required<std::string>(resource, "id");
    song.title = json::optional<std::string>(attributes, "name", std::string());
    song.artistName = json::optional<std::string>(attributes, "artistName", std::string());
    song.albumTitle = json::optional<std::string>(attributes, "albumName");
    // The duration arrives in milliseconds and is kept in seconds, so 215500 becomes 215.5. When
    // it is missing, the song's own default stays.
    if (const auto millis = json::optional<double>(attributes, "durationInMillis")) song.duration = *millis / 1000.0;
    song.artwork = artworkOf(attributes);
    song.isrc = json::optional<std::string>(attributes, "isrc");
    song.trackNumber = json::optional<std::int64_t>(attributes, "trackNumber");
    song.discNumber = json::optional<std::int64_t>(attributes, "discNumber");
    song.releaseDate = releaseDateOf(attributes);
    song.genreNames = genreNamesOf(attributes);
    song.source = sourceOf(resource);
    // The id sits inside playParams. member gives an empty object when that is missing, so the id
    // is then simply none.
    song.catalogID = json::optional<std::string>(member(attributes, "playParams"), "catalogId");
    song.artists = WebPager<Artist>::related(service, resource, "artists", decodeArtist);
    song.albums = WebPager<Album>::related(service, resource, "albums", decodeAlbum);
    song.station = stationOf(resource);
    return song;
}

// A music video is read through decodeSong like a song, and the kind alone tells them apart. A
// missing or unknown type counts as a song.
MusicTrack decodeTrack(WebMusicService* service, const Json& resource) {
    const std::string type = json::optional<std::string>(resource, "type", std::string());
    const bool video = type == "music-videos" || type == "library-music-videos";
    return MusicTrack{video ? MusicTrack::Kind::musicVideo : MusicTrack::Kind::song, decodeSong(service, resource)};
}

Album decodeAlbum(WebMusicService* service, const Json& resource) {
    const Json& attributes = attributesOf(resource);
    Album album;
    album.id = json::required<std::string>(resource, "id");
    album.title = json::optional<std::string>(attributes, "name", std::string());
    album.artistName = json::optional<std::string>(attributes, "artistName", std::string());
    album.artwork = artworkOf(attributes);
    album.releaseDate = releaseDateOf(attributes);
    album.trackCount = json::optional<std::int64_t>(attributes, "trackCount");
    album.genreNames = genreNamesOf(attributes);
    album.recordLabel = json::optional<std::string>(attributes, "recordLabel");
    album.source = sourceOf(resource);
    // The tracks may be just the first page. When the relationship has a "next" reference, the
    // collection fetches the rest through the service.
    album.tracks = WebPager<MusicTrack>::related(service, resource, "tracks", decodeTrack);
    album.artists = WebPager<Artist>::related(service, resource, "artists", decodeArtist);
    album.playParameters = playParametersOf(attributes);
    return album;
}

Playlist decodePlaylist(WebMusicService* service, const Json& resource) {
    const Json& attributes = attributesOf(resource);
    Playlist playlist;
    playlist.id = json::required<std::string>(resource, "id");
    playlist.name = json::optional<std::string>(attributes, "name", std::string());
    playlist.curatorName = json::optional<std::string>(attributes, "curatorName");
    playlist.artwork = artworkOf(attributes);
    // The description is an object, and its "standard" text is the one used.
    playlist.descriptionText = json::optional<std::string>(member(attributes, "description"), "standard");
    // This attribute is read as a full date and time, unlike releaseDate on songs and albums,
    // which is a day.
    playlist.lastModifiedDate = dateTimeOf(attributes, "lastModifiedDate");
    playlist.source = sourceOf(resource);
    playlist.tracks = WebPager<MusicTrack>::related(service, resource, "tracks", decodeTrack);
    playlist.playParameters = playParametersOf(attributes);
    return playlist;
}

// An artist with the relationships and views its answer carries.
Artist decodeFullArtist(WebMusicService* service, const Json& resource) {
    Artist artist = decodeArtist(service, resource);
    // The final true makes the lookup go to "views" and not to "relationships". It has to agree
    // with the list that includesAndViews puts the same name in: albums, playlists and station are
    // relationships, and the rest here are views.
    artist.topSongs = WebPager<Song>::related(service, resource, "top-songs", decodeSong, true);
    artist.albums = WebPager<Album>::related(service, resource, "albums", decodeAlbum);
    artist.fullAlbums = WebPager<Album>::related(service, resource, "full-albums", decodeAlbum, true);
    artist.singles = WebPager<Album>::related(service, resource, "singles", decodeAlbum, true);
    artist.compilationAlbums = WebPager<Album>::related(service, resource, "compilation-albums", decodeAlbum, true);
    artist.liveAlbums = WebPager<Album>::related(service, resource, "live-albums", decodeAlbum, true);
    artist.appearsOnAlbums = WebPager<Album>::related(service, resource, "appears-on-albums", decodeAlbum, true);
    artist.latestRelease = WebPager<Album>::related(service, resource, "latest-release", decodeAlbum, true);
    artist.playlists = WebPager<Playlist>::related(service, resource, "playlists", decodePlaylist);
    artist.featuredPlaylists =
        WebPager<Playlist>::related(service, resource, "featured-playlists", decodePlaylist, true);
    artist.similarArtists = WebPager<Artist>::related(service, resource, "similar-artists", decodeArtist, true);
    artist.station = stationOf(resource);
    return artist;
}

RecentlyPlayedItem decodeRecent(WebMusicService* service, const Json& resource) {
    const std::string type = json::optional<std::string>(resource, "type", std::string());
    if (type == "albums" || type == "library-albums") return decodeAlbum(service, resource);
    if (type == "playlists" || type == "library-playlists") return decodePlaylist(service, resource);
    if (type == "stations") return decodeStation(service, resource);
    // A type not handled above is kept with its id and type text, so a new kind of item does not
    // fail the whole list or vanish from it.
    return OtherMusicItem{json::required<std::string>(resource, "id"), type};
}

// Only the relationships a request asked for replace the item's own.
template <class T>
void adopt(std::optional<T>& mine, std::optional<T>& loaded) {
    // An unset value leaves the item's own in place, while a loaded but empty one replaces it.
    if (loaded) mine = std::move(loaded);
}

// Just the relationships move over. Id, title, source and the other attributes stay the item's
// own, which matters when loaded is the catalog counterpart of a library item. A relationship
// added to a decoder needs a line in the matching overload to reach the caller.
void adoptRelationships(Song& mine, Song& loaded) {
    adopt(mine.artists, loaded.artists);
    adopt(mine.albums, loaded.albums);
    adopt(mine.station, loaded.station);
}
void adoptRelationships(Album& mine, Album& loaded) {
    adopt(mine.tracks, loaded.tracks);
    adopt(mine.artists, loaded.artists);
}
void adoptRelationships(Playlist& mine, Playlist& loaded) { adopt(mine.tracks, loaded.tracks); }
void adoptRelationships(Artist& mine, Artist& loaded) {
    adopt(mine.topSongs, loaded.topSongs);
    adopt(mine.albums, loaded.albums);
    adopt(mine.fullAlbums, loaded.fullAlbums);
    adopt(mine.singles, loaded.singles);
    adopt(mine.compilationAlbums, loaded.compilationAlbums);
    adopt(mine.liveAlbums, loaded.liveAlbums);
    adopt(mine.appearsOnAlbums, loaded.appearsOnAlbums);
    adopt(mine.latestRelease, loaded.latestRelease);
    adopt(mine.playlists, loaded.playlists);
    adopt(mine.featuredPlaylists, loaded.featuredPlaylists);
    adopt(mine.similarArtists, loaded.similarArtists);
    adopt(mine.station, loaded.station);
}

std::string searchTypeName(MusicCatalogSearchType type) {
    switch (type) {
    case MusicCatalogSearchType::songs: return "songs";
    case MusicCatalogSearchType::albums: return "albums";
    case MusicCatalogSearchType::artists: return "artists";
    case MusicCatalogSearchType::playlists: return "playlists";
    // Stations leave the switch and share the final return, so the function returns a name on
    // every path.
    case MusicCatalogSearchType::stations: break;
    }
    return "stations";
}

// Lets the item type be deduced from the decoder. No results key is passed, so later batches are
// expected to have "data" at the top of the answer.
template <class T>
MusicItemCollection<T> onlyCollection(WebMusicService* service, const Json& page, T (*decode)(WebMusicService*, const Json&)) {
    return WebPager<T>::collection(service, page, decode);
}

// The key is used twice: to find the first batch under the results, and again by the pager for
// each later one.
template <class T>
MusicItemCollection<T> searchCollection(WebMusicService* service, const Json& results, std::string key,
                                        T (*decode)(WebMusicService*, const Json&)) {
    return WebPager<T>::collection(service, member(results, key), decode, key);
}

}  // namespace

WebMusicService::WebMusicService(MusicDataClient& client, MusicAccount& account) : client_(client), account_(account) {}

// Each request made here ends up in this method. The reference is either a path built in this file
// or the "next" text of an earlier answer, and both are resolved against the API root.
async::Task<json::Json> WebMusicService::get(std::string reference, std::vector<URL::QueryItem> items) {
    async::checkCancellation();
    std::optional<URL> url = client_.apiRoot().resolve(reference);
    // The "next" texts come from answers and could resolve to another place, so a URL outside the
    // API root is refused before a request is sent.
    if (!url || !client_.apiRoot().contains(*url)) {
        throw URLError(URLError::Case::badURL);
    }
    // Without items the query of the reference stays as it came.
    if (!items.empty()) {
        std::vector<URL::QueryItem> merged = url->queryItems();
        for (auto& item : items) {
            const auto same = [&](const URL::QueryItem& existing) { return existing.name == item.name; };
            // Existing items of the same name go before the new one is added. A reference ending
            // in ?offset=25&limit=25 with a limit of 100 becomes offset=25, limit=100 and does not
            // carry two limits.
            merged.erase(std::remove_if(merged.begin(), merged.end(), same), merged.end());
            merged.push_back(std::move(item));
        }
        url = url->replacingQueryItems(merged);
    }
    MusicDataRequest request(std::move(*url));
    // Bounds how large an answer may be, and has to be set before the request is handed over.
    request.maximumBytes = maximumAnswerBytes;
    const MusicDataResponse answer = co_await client_.response(std::move(request));
    co_return json::parse(answer.data);
}

// The account is asked for the country on each call, so a change takes effect with the next
// request. For "us" and "songs" the path is /v1/catalog/us/songs, and the type may hold further
// segments, as in "search/suggestions".
async::Task<std::string> WebMusicService::catalogPath(std::string type) {
    const std::string storefront = co_await account_.currentCountryCode();
    co_return "/v1/catalog/" + storefront + "/" + type;
}

async::Task<json::Json> WebMusicService::dataOfIDs(std::string path, std::vector<URL::QueryItem> items) {
    try {
        co_return co_await get(std::move(path), std::move(items));
    } catch (const MusicDataRequestError& error) {
        // Status 404 means that nothing has the requested id, and is answered below with an empty
        // object that decodes as an empty collection. Other statuses go on to the caller as they
        // are.
        if (error.status() != 404) throw;
    }
    co_return Json::object();
}

async::Task<json::Json> WebMusicService::libraryItemData(std::string type, std::string id, std::string include) {
    std::vector<URL::QueryItem> items;
    // Without relationships the parameter is left out and not sent empty.
    if (!include.empty()) items.push_back({"include", include});
    co_return co_await dataOfIDs("/v1/me/library/" + type + "/" + id, std::move(items));
}

async::Task<MusicCatalogSearchResponse> WebMusicService::searchCatalog(std::string term,
                                                                       std::vector<MusicCatalogSearchType> types,
                                                                       int limit, int offset) {
    std::vector<std::string> names;
    for (const auto type : types) names.push_back(searchTypeName(type));
    const std::string path = co_await catalogPath("search");
    std::vector<URL::QueryItem> items{{"term", term},
                                      {"types", joined(names)},
                                      {"limit", std::to_string(limit)},
                                      {"offset", std::to_string(std::max(offset, 0))}};
    const Json page = co_await get(path, std::move(items));
    // This is a reference into page, so page has to stay in scope until all five collections are
    // built.
    const Json& results = member(page, "results");
    MusicCatalogSearchResponse response;
    response.songs = searchCollection(this, results, "songs", decodeSong);
    response.albums = searchCollection(this, results, "albums", decodeAlbum);
    response.artists = searchCollection(this, results, "artists", decodeArtist);
    response.playlists = searchCollection(this, results, "playlists", decodePlaylist);
    response.stations = searchCollection(this, results, "stations", decodeStation);
    co_return response;
}

async::Task<std::vector<MusicSearchSuggestion>> WebMusicService::searchSuggestions(std::string term, int limit) {
    const std::string path = co_await catalogPath("search/suggestions");
    std::vector<URL::QueryItem> items{{"term", term}, {"kinds", "terms"}, {"limit", std::to_string(limit)}};
    const Json page = co_await get(path, std::move(items));
    std::vector<MusicSearchSuggestion> suggestions;
    const Json& list = member(member(page, "results"), "suggestions");
    // Missing suggestions arrive as an empty object and not as an array, and give an empty list.
    if (!list.is_array()) co_return suggestions;
    for (const Json& entry : list) {
        // An entry without a kind counts as a term, and entries of other kinds are passed over.
        if (json::optional<std::string>(entry, "kind", std::string("terms")) != "terms") continue;
        suggestions.push_back({json::optional<std::string>(entry, "displayTerm", std::string()),
                               json::optional<std::string>(entry, "searchTerm", std::string())});
    }
    co_return suggestions;
}

async::Task<MusicItemCollection<Song>> WebMusicService::catalogSongs(std::vector<std::string> ids,
                                                                     MusicRelationships properties) {
    // With no ids there is nothing to ask for, so this returns before the account or the network
    // is used. The other lookups by id do the same.
    if (ids.empty()) co_return MusicItemCollection<Song>();
    auto items = relationshipItems(properties);
    items.insert(items.begin(), URL::QueryItem{"ids", joined(ids)});
    const std::string path = co_await catalogPath("songs");
    // Goes through dataOfIDs, so a 404 for the requested ids gives an empty collection and not an
    // error.
    const Json page = co_await dataOfIDs(path, std::move(items));
    co_return onlyCollection(this, page, decodeSong);
}

async::Task<MusicItemCollection<Album>> WebMusicService::catalogAlbums(std::vector<std::string> ids,
                                                                       MusicRelationships properties) {
    if (ids.empty()) co_return MusicItemCollection<Album>();
    auto items = relationshipItems(properties);
    items.insert(items.begin(), URL::QueryItem{"ids", joined(ids)});
    const std::string path = co_await catalogPath("albums");
    const Json page = co_await dataOfIDs(path, std::move(items));
    co_return onlyCollection(this, page, decodeAlbum);
}

async::Task<MusicItemCollection<Artist>> WebMusicService::catalogArtists(std::vector<std::string> ids,
                                                                         MusicRelationships properties) {
    if (ids.empty()) co_return MusicItemCollection<Artist>();
    auto items = relationshipItems(properties);
    items.insert(items.begin(), URL::QueryItem{"ids", joined(ids)});
    const std::string path = co_await catalogPath("artists");
    const Json page = co_await dataOfIDs(path, std::move(items));
    // The full decoder is needed here, because decodeArtist would drop the relationships and views
    // just requested.
    co_return onlyCollection(this, page, decodeFullArtist);
}

async::Task<MusicItemCollection<Playlist>> WebMusicService::catalogPlaylists(std::vector<std::string> ids,
                                                                             MusicRelationships properties) {
    if (ids.empty()) co_return MusicItemCollection<Playlist>();
    auto items = relationshipItems(properties);
    items.insert(items.begin(), URL::QueryItem{"ids", joined(ids)});
    const std::string path = co_await catalogPath("playlists");
    const Json page = co_await dataOfIDs(path, std::move(items));
    co_return onlyCollection(this, page, decodePlaylist);
}

// Stations take no relationships, so the ids are the whole query.
async::Task<MusicItemCollection<Station>> WebMusicService::catalogStations(std::vector<std::string> ids) {
    if (ids.empty()) co_return MusicItemCollection<Station>();
    std::vector<URL::QueryItem> items{{"ids", joined(ids)}};
    const std::string path = co_await catalogPath("stations");
    const Json page = co_await dataOfIDs(path, std::move(items));
    co_return onlyCollection(this, page, decodeStation);
}

async::Task<MusicItemCollection<Genre>> WebMusicService::catalogGenres(std::vector<std::string> ids) {
    if (ids.empty()) co_return MusicItemCollection<Genre>();
    std::vector<URL::QueryItem> items{{"ids", joined(ids)}};
    const std::string path = co_await catalogPath("genres");
    const Json page = co_await dataOfIDs(path, std::move(items));
    co_return onlyCollection(this, page, decodeGenre);
}

async::Task<MusicItemCollection<Genre>> WebMusicService::topLevelGenres() {
    // The same path as catalogGenres but without ids. It uses get directly, so a 404 is an error
    // here.
    const Json page = co_await get(co_await catalogPath("genres"));
    co_return onlyCollection(this, page, decodeGenre);
}

async::Task<MusicCatalogChartsResponse> WebMusicService::charts(std::optional<std::string> genreID, int limit) {
    std::vector<URL::QueryItem> items{
        {"types", "songs,albums,playlists"}, {"chart", "most-played"}, {"limit", std::to_string(limit)}};
    if (genreID) items.push_back({"genre", *genreID});
    const Json page = co_await get(co_await catalogPath("charts"), std::move(items));
    const Json& results = member(page, "results");
    // Each type answers a list of charts; the first is the one asked for.
    const auto first = [&](std::string_view type) -> const Json& {
        // The return type is spelled out as a reference, since a deduced one would copy the whole
        // chart. A type without charts gives the shared empty object and so an empty collection.
        const Json& list = member(results, type);
        return list.is_array() && !list.empty() ? list.front() : emptyObject();
    };
    MusicCatalogChartsResponse response;
    response.songs = onlyCollection(this, first("songs"), decodeSong);
    response.albums = onlyCollection(this, first("albums"), decodeAlbum);
    response.playlists = onlyCollection(this, first("playlists"), decodePlaylist);
    co_return response;
}

async::Task<MusicItemCollection<RecentlyPlayedItem>> WebMusicService::recentlyPlayed(int limit) {
    std::vector<URL::QueryItem> items{{"limit", std::to_string(limit)}};
    const Json page = co_await get("/v1/me/recent/played", std::move(items));
    // The list mixes albums, playlists, stations and other items, so each resource is sorted by
    // its own type in decodeRecent.
    co_return onlyCollection(this, page, decodeRecent);
}

async::Task<MusicItemCollection<Song>> WebMusicService::librarySongs(std::optional<std::string> id,
                                                                     std::optional<int> limit) {
    // An id takes precedence and the limit is then ignored. An id the library does not have gives
    // an empty collection, because libraryItemData absorbs the 404.
    if (id) co_return onlyCollection(this, co_await libraryItemData("songs", *id, ""), decodeSong);
    std::vector<URL::QueryItem> items;
    // Without a limit the parameter is not sent, and the page size is left to the web API.
    if (limit) items.push_back({"limit", std::to_string(*limit)});
    co_return onlyCollection(this, co_await get("/v1/me/library/songs", std::move(items)), decodeSong);
}

async::Task<MusicItemCollection<Album>> WebMusicService::libraryAlbums(std::optional<std::string> id,
                                                                       std::optional<int> limit) {
    if (id) co_return onlyCollection(this, co_await libraryItemData("albums", *id, ""), decodeAlbum);
    std::vector<URL::QueryItem> items;
    if (limit) items.push_back({"limit", std::to_string(*limit)});
    co_return onlyCollection(this, co_await get("/v1/me/library/albums", std::move(items)), decodeAlbum);
}

async::Task<MusicItemCollection<Playlist>> WebMusicService::libraryPlaylists(std::optional<std::string> id,
                                                                             std::optional<int> limit) {
    if (id) co_return onlyCollection(this, co_await libraryItemData("playlists", *id, ""), decodePlaylist);
    std::vector<URL::QueryItem> items;
    if (limit) items.push_back({"limit", std::to_string(*limit)});
    co_return onlyCollection(this, co_await get("/v1/me/library/playlists", std::move(items)), decodePlaylist);
}

async::Task<MusicItemCollection<Artist>> WebMusicService::libraryArtists(std::optional<std::string> id,
                                                                         std::optional<int> limit) {
    if (id) co_return onlyCollection(this, co_await libraryItemData("artists", *id, ""), decodeArtist);
    std::vector<URL::QueryItem> items;
    if (limit) items.push_back({"limit", std::to_string(*limit)});
    // The plain decoder is enough, since neither request here asks for relationships.
    co_return onlyCollection(this, co_await get("/v1/me/library/artists", std::move(items)), decodeArtist);
}

// Collects the artist's albums first and then the tracks of each album, one request after another,
// and returns once the whole list is in memory. The cost is at least one request per album.
async::Task<MusicItemCollection<Song>> WebMusicService::librarySongsOfArtist(Artist artist, std::optional<int> limit) {
    constexpr int pageLimit = 100;
    auto songs = std::make_shared<std::vector<Song>>();
    std::vector<Album> albums;
    const std::vector<URL::QueryItem> limitItem{{"limit", std::to_string(pageLimit)}};
    // A 404 on the first page counts as no albums. The following pages go through get, where it is
    // an error.
    Json page = co_await dataOfIDs("/v1/me/library/artists/" + artist.id + "/albums", limitItem);
    for (;;) {
        auto batch = onlyCollection(this, page, decodeAlbum);
        for (auto& album : batch.items()) albums.push_back(std::move(album));
        // The loop follows the raw "next" reference and ignores the paging function of the
        // collection. The text is a copy, so it stays valid while page is replaced.
        const auto next = json::optional<std::string>(page, "next");
        if (!next) break;
        page = co_await get(*next, limitItem);
    }
    for (const Album& album : albums) {
        Json tracks = co_await dataOfIDs("/v1/me/library/albums/" + album.id + "/tracks", limitItem);
        for (;;) {
            auto batch = onlyCollection(this, tracks, decodeTrack);
            for (auto& track : batch.items()) {
                // Music videos among the tracks are left out, since the result holds songs.
                if (track.kind == MusicTrack::Kind::song) songs->push_back(std::move(track.item));
            }
            const auto next = json::optional<std::string>(tracks, "next");
            if (!next) break;
            tracks = co_await get(*next, limitItem);
        }
    }
    // The limit sets the size of the first batch and does not cut the list: 36 songs with a limit
    // of 10 give 10 now and the other 26 through later batches. Without a limit the first batch
    // holds up to 100.
    co_return batched<Song>(songs, 0, std::size_t(std::max(limit.value_or(pageLimit), 1)));
}

namespace {
const std::vector<URL::QueryItem> noItems;

// Takes the relationships and drops the views, so a view asked of a library item is not sent and
// the item keeps its own value for it.
std::string includeText(const MusicRelationships& properties) { return joined(includesAndViews(properties).first); }

// The id of a library item's catalog twin, when the library knows it.
std::optional<std::string> catalogTwinOf(const Json& page) {
    const Json& data = member(page, "data");
    // A 404 has become an empty object by now, so an item without a catalog counterpart gives none
    // here.
    if (!data.is_array() || data.empty()) return std::nullopt;
    return json::optional<std::string>(data.front(), "id");
}
}  // namespace

// Chooses between three routes. A library song with the library as source is reloaded from the
// library, a library song with the catalog as source is first matched to its catalog id, and a
// catalog song uses its own id whatever the source. The overloads for albums, artists and
// playlists work the same way.
async::Task<Song> WebMusicService::with(Song song, MusicRelationships properties, MusicPropertySource source) {
    std::optional<std::string> catalogID;
    if (song.source == MusicPropertySource::library) {
        if (source == MusicPropertySource::library) {
            auto loaded = onlyCollection(this, co_await libraryItemData("songs", song.id, includeText(properties)),
                                         decodeSong);
            // When nothing was found, the song goes back as it was given and no error is raised.
            if (!loaded.empty()) adoptRelationships(song, loaded.items().front());
            co_return song;
        }
        // The catalog id serves just for the request. The song keeps its library id and source, so
        // a later call takes the library route again.
        catalogID = catalogTwinOf(co_await dataOfIDs("/v1/me/library/songs/" + song.id + "/catalog", noItems));
    } else {
        catalogID = song.id;
    }
    // Without a catalog id there is nothing to load, and the song is returned unchanged.
    if (catalogID) {
        std::vector<std::string> ids{*catalogID};
        auto loaded = co_await catalogSongs(std::move(ids), properties);
        if (!loaded.empty()) adoptRelationships(song, loaded.items().front());
    }
    co_return song;
}

async::Task<Album> WebMusicService::with(Album album, MusicRelationships properties, MusicPropertySource source) {
    std::optional<std::string> catalogID;
    if (album.source == MusicPropertySource::library) {
        if (source == MusicPropertySource::library) {
            auto loaded = onlyCollection(this, co_await libraryItemData("albums", album.id, includeText(properties)),
                                         decodeAlbum);
            if (!loaded.empty()) adoptRelationships(album, loaded.items().front());
            co_return album;
        }
        catalogID = catalogTwinOf(co_await dataOfIDs("/v1/me/library/albums/" + album.id + "/catalog", noItems));
    } else {
        catalogID = album.id;
    }
    if (catalogID) {
        std::vector<std::string> ids{*catalogID};
        auto loaded = co_await catalogAlbums(std::move(ids), properties);
        if (!loaded.empty()) adoptRelationships(album, loaded.items().front());
    }
    co_return album;
}

async::Task<Artist> WebMusicService::with(Artist artist, MusicRelationships properties, MusicPropertySource source) {
    std::optional<std::string> catalogID;
    if (artist.source == MusicPropertySource::library) {
        if (source == MusicPropertySource::library) {
            // decodeFullArtist fills in the relationships that adoptRelationships moves over. With
            // decodeArtist they would all be unset and the reload would change nothing.
            auto loaded = onlyCollection(
                this, co_await libraryItemData("artists", artist.id, includeText(properties)), decodeFullArtist);
            if (!loaded.empty()) adoptRelationships(artist, loaded.items().front());
            co_return artist;
        }
        catalogID = catalogTwinOf(co_await dataOfIDs("/v1/me/library/artists/" + artist.id + "/catalog", noItems));
    } else {
        catalogID = artist.id;
    }
    if (catalogID) {
        std::vector<std::string> ids{*catalogID};
        auto loaded = co_await catalogArtists(std::move(ids), properties);
        if (!loaded.empty()) adoptRelationships(artist, loaded.items().front());
    }
    co_return artist;
}

async::Task<Playlist> WebMusicService::with(Playlist playlist, MusicRelationships properties,
                                            MusicPropertySource source) {
    std::optional<std::string> catalogID;
    if (playlist.source == MusicPropertySource::library) {
        if (source == MusicPropertySource::library) {
            auto loaded = onlyCollection(
                this, co_await libraryItemData("playlists", playlist.id, includeText(properties)), decodePlaylist);
            if (!loaded.empty()) adoptRelationships(playlist, loaded.items().front());
            co_return playlist;
        }
        catalogID = catalogTwinOf(co_await dataOfIDs("/v1/me/library/playlists/" + playlist.id + "/catalog", noItems));
    } else {
        catalogID = playlist.id;
    }
    if (catalogID) {
        std::vector<std::string> ids{*catalogID};
        auto loaded = co_await catalogPlaylists(std::move(ids), properties);
        // With tracks as the sole relationship adopted for a playlist, other requested properties
        // leave the playlist as it was.
        if (!loaded.empty()) adoptRelationships(playlist, loaded.items().front());
    }
    co_return playlist;
}

}  // namespace lorvane::platform
