// The curator album page read and its three web reads.
#include "Lorvane/explore/CuratorAlbumReads.h"

#include <QCryptographicHash>
#include <QByteArray>

#include "Lorvane/explore/ExploreSectionReads.h"
#include "LorvaneCore/explore/ExploreWebAddress.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

// Reads one step of the walk from a curator to its albums and has the catalog service keep the
// answer. curatorAlbumPage fixes the walk's identity in a cursor, derives the cache key from it
// and hands publicRead a load. That load gives CuratorAlbumDiscovery three loaders, for playlist
// ids, song ids and the songs' albums, each a web read through the service. The functions are
// static and share no state but the service, which their tasks hold by reference or pointer, so it
// must outlive them.
std::string CuratorAlbumReads::curatorAlbumKey(const CuratorAlbumCursor& cursor) {
    // nlohmann's plain json keeps its object keys sorted, at every depth.
    const nlohmann::json sorted = nlohmann::json::parse(json::encodeText(cursor));
    // Sorted keys and no indentation make the text depend on the cursor's values alone, so equal
    // cursors share one key. The strict handler throws on invalid UTF-8 instead of altering the
    // text. The digest's 32 bytes become 64 hex digits, whatever the cursor's size.
    const std::string text = sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256);
    return "curator-albums-v1:" + digest.toHex().toStdString();
}

// Handed to publicRead as a function because the lifetime depends on the answer, which is not
// known when the read is asked for.
double CuratorAlbumReads::curatorAlbumLifetime(const CatalogResults& answer) {
    return answer.curatorAlbumPage && answer.curatorAlbumPage->partialFailure ? partialFailureLifetime : lifetime;
}

async::Task<CuratorAlbumDiscoveryPage> CuratorAlbumReads::curatorAlbumPage(MusicCatalogService& service,
                                                                           CatalogExploreItem curator,
                                                                           std::optional<CuratorAlbumCursor> cursor) {
    const std::string storefront = co_await service.storefrontCountryCode();
    const std::string locale = service.localeIdentifier();
    ExploreWebAddress::curatorURL(ExploreSectionReads::apiRoot(service), storefront, curator);
    CuratorAlbumCursor walk = cursor.value_or(CuratorAlbumCursor{});
    // A first read has no cursor, so the walk is stamped here with its curator, storefront and
    // locale; later steps carry these values in the cursor they pass back.
    if (!cursor) {
        walk.curatorKind = curator.kind;
        walk.curatorID = curator.id;
        walk.storefront = storefront;
        walk.locale = locale;
    }
    // A cursor continues only the walk it came from. One stamped with storefront "us" and handed
    // in while the service reports "gb" throws here, before a read could mix albums of two
    // storefronts.
    if (walk.curatorKind != curator.kind || walk.curatorID != curator.id || walk.storefront != storefront ||
        walk.locale != locale) {
        throw URLError(URLError::Case::badURL);
    }
    // The key covers the whole cursor, so each step of a walk is kept on its own, and the same
    // step asked again finds the same entry.
    std::string key = curatorAlbumKey(walk);
    MusicCatalogService* reader = &service;
    // The lambda is no coroutine: it copies its captures into the by-value parameters of
    // loadCuratorAlbumPage, whose frame then owns them. The load therefore does not depend on the
    // lambda or this frame staying alive.
    MusicCatalogService::Load load = service.interactive(
        [reader, walk, storefront, curator] { return loadCuratorAlbumPage(*reader, walk, storefront, curator); });
    const CatalogResults answer = co_await service.publicRead(std::move(key), &curatorAlbumLifetime, std::move(load));
    // Checked before the optional is dereferenced below.
    if (!answer.curatorAlbumPage) throw CatalogError(CatalogError::Case::resourceUnavailable);
    co_return *answer.curatorAlbumPage;
}

async::Task<CatalogResults> CuratorAlbumReads::loadCuratorAlbumPage(MusicCatalogService& service,
                                                                    CuratorAlbumCursor cursor, std::string storefront,
                                                                    CatalogExploreItem curator) {
    // Taken once before the walk starts, so the whole step works with a single time however long
    // its reads take.
    const Date checkedAt = service.clock().now();
    MusicCatalogService* reader = &service;
    CuratorAlbumLoaders loaders;
    // Each loader captures by value and calls a static coroutine with by-value parameters, so
    // discovery may keep and call it after this block.
    loaders.playlists = [reader, curator, storefront](std::optional<std::string> next) {
        return curatorPlaylistIDs(*reader, curator, storefront, std::move(next));
    };
    loaders.tracks = [reader, storefront](ResourceID playlist, std::optional<std::string> next) {
        return curatorPlaylistSongIDs(*reader, storefront, std::move(playlist), std::move(next));
    };
    loaders.albums = [reader, storefront](std::vector<ResourceID> songs) {
        return curatorSongAlbums(*reader, storefront, std::move(songs));
    };
    CatalogResults results;
    results.curatorAlbumPage =
        co_await CuratorAlbumDiscovery::discoverCuratorAlbums(std::move(cursor), std::move(loaders), checkedAt);
    co_return results;
}

async::Task<CuratorAlbumLoaders::IDPage> CuratorAlbumReads::curatorPlaylistIDs(MusicCatalogService& service,
                                                                               CatalogExploreItem curator,
                                                                               std::string storefront,
                                                                               std::optional<std::string> nextReference) {
    const URL url = ExploreWebAddress::playlistsURL(ExploreSectionReads::apiRoot(service), storefront, curator,
                                                    nextReference);
    const CatalogExploreRESTPage page = co_await service.fetchJSON(url.absoluteString(), url.path());
    CuratorAlbumLoaders::IDPage ids;
    for (const auto& entry : page.data) {
        // Entries of other types are dropped, so a page may give no ids and still carry a next
        // reference; the end of the list is told by next, not by an empty page.
        if (entry.type == "playlists") ids.ids.push_back(ResourceID{entry.id, ResourceKind::playlist, ResourceOrigin::catalog});
    }
    ids.next = page.next;
    co_return ids;
}

async::Task<CuratorAlbumLoaders::IDPage> CuratorAlbumReads::curatorPlaylistSongIDs(
    MusicCatalogService& service, std::string storefront, ResourceID playlist, std::optional<std::string> nextReference) {
    const std::string path = "/v1/catalog/" + storefront + "/playlists/" + playlist.rawValue + "/tracks";
    // A next reference is used whole, with its own query; the limit of 25 is set for the first
    // page alone. Both go with the same expected path.
    const CuratorAlbumRESTPage page = co_await fetchCuratorAlbumJSON(service, nextReference.value_or(path + "?limit=25"), path);
    CuratorAlbumLoaders::IDPage ids;
    for (const auto& entry : page.data) {
        if (entry.type == "songs") ids.ids.push_back(ResourceID{entry.id, ResourceKind::song, ResourceOrigin::catalog});
    }
    ids.next = page.next;
    co_return ids;
}

async::Task<std::vector<CuratorSongAlbums>> CuratorAlbumReads::curatorSongAlbums(MusicCatalogService& service,
                                                                                 std::string storefront,
                                                                                 std::vector<ResourceID> songs) {
    const std::string path = "/v1/catalog/" + storefront + "/songs";
    std::string ids;
    // The comma goes before every id but the first: songs 1, 2 and 3 give "1,2,3", so one request
    // covers them all.
    for (const auto& song : songs) ids += (ids.empty() ? "" : ",") + song.rawValue;
    const auto base = URL::resolve(path, ExploreSectionReads::apiRoot(service));
    if (!base) throw URLError(URLError::Case::badURL);
    const URL url = base->replacingQueryItems({{"ids", ids}, {"include", "albums"}});
    // Turned back into a path and query, the form in which fetchCuratorAlbumJSON takes its
    // references.
    const std::string reference = url.path() + "?" + url.query().value_or("");
    const CuratorAlbumRESTPage page = co_await fetchCuratorAlbumJSON(service, reference, path);
    std::vector<CuratorSongAlbums> result;
    for (const auto& entry : page.data) {
        // The result follows the response, not the songs asked for: it may be shorter or in
        // another order, so match entries by song and not by position.
        if (entry.type == "songs") result.push_back(CuratorAlbumRESTPage::songAlbums(entry, service.artworkTrust()));
    }
    co_return result;
}

async::Task<CuratorAlbumRESTPage> CuratorAlbumReads::fetchCuratorAlbumJSON(MusicCatalogService& service,
                                                                           std::string reference,
                                                                           std::string expectedPath) {
    URL url = service.webAPIURL(reference, expectedPath);
    const std::string body = co_await service.webAPIBody(std::move(url));
    co_return json::decodeText<CuratorAlbumRESTPage>(body);
}

}  // namespace lorvane
