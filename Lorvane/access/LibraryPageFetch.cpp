// The library page GET over the data client.
#include "Lorvane/access/LibraryPageFetch.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/catalog/CatalogError.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane {

// Sends one size-limited GET for a library page and translates a single kind of failure; the
// authorized variant runs its own checks first and then awaits the plain fetch.
async::Task<std::string> fetchLibraryPage(platform::MusicDataClient& client, URL url) {
    platform::MusicDataRequest request(std::move(url));
    request.method = "GET";
    request.timeout = platform::MusicDataRequest::defaultTimeout;
    request.maximumBytes = libraryPageMaximumBytes;
    try {
        platform::MusicDataResponse response = co_await client.response(std::move(request));
        co_return std::move(response.data);
    } catch (const URLError& error) {
        if (error.errorCase() == URLError::Case::dataLengthExceedsMaximum) throw CatalogError(CatalogError::Case::resourceUnavailable);
        // Rethrows the caught object itself, so the caller still sees the URLError with its case;
        // exceptions of other types never enter this handler.
        throw;
    }
}

async::Task<std::string> fetchAuthorizedLibraryPage(platform::MusicDataClient& client,
                                                    const platform::MusicAccount& account, URL url) {
    // Coming before the status check, cancellation wins when the account is also unauthorized.
    async::checkCancellation();
    if (account.authorizationStatus() != platform::MusicAuthorizationStatus::authorized) {
        throw CatalogError(CatalogError::Case::authorizationRequired);
    }
    co_return co_await fetchLibraryPage(client, std::move(url));
}

}  // namespace lorvane
