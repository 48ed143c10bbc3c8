// Library playlist pages over the data client.
#include "Lorvane/access/AppleLibraryPlaylistGateway.h"

#include "Lorvane/access/LibraryPageFetch.h"

namespace lorvane {

// Adds no step of its own: the task returned is the fetch's, and its errors are not caught here.
async::Task<std::string> AppleLibraryPlaylistGateway::page(URL url) {
    return fetchAuthorizedLibraryPage(client_, account_, std::move(url));
}

// The shared gateway keeps references to client and account, so both must stay alive as long as
// the import.
LibraryPlaylistImport AppleLibraryPlaylistGateway::makeImport(platform::MusicDataClient& client,
                                                      const platform::MusicAccount& account, AppleTraffic& traffic) {
    return LibraryPlaylistImport(std::make_shared<AppleLibraryPlaylistGateway>(client, account), LibraryPagePacer(traffic),
                             client.apiRoot().url());
}

}  // namespace lorvane
