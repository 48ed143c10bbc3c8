// The demo service's data requests, answered by the demo catalog's pages.
#include "Platform/music/DemoMusicDataClient.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/foundation/URLError.h"
#include "MusicRefusal.h"

namespace lorvane::platform {

DemoMusicDataClient::DemoMusicDataClient()
    : owned_(std::make_unique<DemoCatalog>()), catalog_(owned_.get()), pages_(*catalog_) {}

DemoMusicDataClient::DemoMusicDataClient(DemoCatalog& catalog) : catalog_(&catalog), pages_(catalog) {}

async::Task<MusicDataResponse> DemoMusicDataClient::response(MusicDataRequest request) {
    async::checkCancellation();
    if (!root_.contains(request.url)) {
        throw URLError(URLError::Case::badURL);
    }
    DemoWebAnswer answer = pages_.answer(request.method, request.url, request.body);
    HTTPHeaders headers{{"Content-Type", "application/json"}};
    if (answer.status < 200 || answer.status > 299) {
        throw musicRefusal(answer.status, answer.body, headers);
    }
    if (answer.body.size() > request.maximumBytes) {
        throw URLError(URLError::Case::dataLengthExceedsMaximum);
    }
    co_return MusicDataResponse{std::move(answer.body), answer.status, std::move(headers)};
}

}  // namespace lorvane::platform
