// Library songs pages over the data client.
#include "Lorvane/access/AppleLibrarySongGateway.h"

#include "Lorvane/access/LibraryPageFetch.h"

namespace lorvane {

// Passes the fetch's task straight through, so awaiting this page is awaiting the fetch itself.
async::Task<std::string> AppleLibrarySongGateway::page(URL url) {
    return fetchAuthorizedLibraryPage(client_, account_, std::move(url));
}

// Owning the gateway does not keep client or account alive: destroy the import before either of
// them.
LibrarySongImport AppleLibrarySongGateway::makeImport(platform::MusicDataClient& client,
                                                      const platform::MusicAccount& account, AppleTraffic& traffic) {
    return LibrarySongImport(std::make_shared<AppleLibrarySongGateway>(client, account), LibraryPagePacer(traffic),
                             client.apiRoot().url());
}

}  // namespace lorvane
