// The demo service's data requests, none of which it can answer.
#include "Platform/music/DemoMusicDataClient.h"

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::platform {

async::Task<MusicDataResponse> DemoMusicDataClient::response(MusicDataRequest) {
    async::checkCancellation();
    throw URLError(URLError::Case::resourceUnavailable);
    co_return MusicDataResponse{};
}

}  // namespace lorvane::platform
