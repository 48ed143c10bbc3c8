// Library pages over the data client.
#include "Lorvane/access/AppleLibraryPageGateway.h"

#include "Lorvane/access/LibraryPageFetch.h"

namespace lorvane {

// Not a coroutine itself: it hands back the fetch's own task, and the by-value url can be moved on
// because nothing here reads it afterwards.
async::Task<std::string> AppleLibraryPageGateway::page(URL url) {
    return fetchAuthorizedLibraryPage(client_, account_, std::move(url));
}

// The import shares ownership of the gateway, but the gateway holds only references, so client and
// account must also outlive the returned import.
LibrarySongImport AppleLibraryPageGateway::makeSongImport(platform::MusicDataClient& client,
                                                          const platform::MusicAccount& account,
                                                          AppleTraffic& traffic) {
    return LibrarySongImport(std::make_shared<AppleLibraryPageGateway>(client, account), LibraryPagePacer(traffic),
                             client.apiRoot().url());
}

// Each call makes a gateway and a pacer of its own; song and playlist imports meet only in the
// traffic, when the caller passes the same one.
LibraryPlaylistImport AppleLibraryPageGateway::makePlaylistImport(platform::MusicDataClient& client,
                                                                  const platform::MusicAccount& account,
                                                                  AppleTraffic& traffic) {
    return LibraryPlaylistImport(std::make_shared<AppleLibraryPageGateway>(client, account),
                                 LibraryPagePacer(traffic), client.apiRoot().url());
}

}  // namespace lorvane
