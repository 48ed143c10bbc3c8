// The demo service's data requests, none of which it can answer.
#include "Platform/music/DemoMusicDataClient.h"

#include <string_view>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneCore/foundation/URLError.h"

namespace lorvane::platform {

async::Task<MusicDataResponse> DemoMusicDataClient::response(MusicDataRequest request) {
    async::checkCancellation();
    static constexpr std::string_view ratings = "/v1/me/ratings/";
    const std::string path = request.url.path();
    if (path.starts_with(ratings) && path.size() > ratings.size()) {
        const std::string key = path.substr(ratings.size());
        if (request.method == "DELETE") {
            ratings_.erase(key);
            co_return MusicDataResponse{"", 204, {}};
        }
        if (request.method == "PUT" && request.body) {
            const bool liked = request.body->find("\"value\":1") != std::string::npos;
            ratings_[key] = liked ? 1 : -1;
            co_return MusicDataResponse{"", 204, {}};
        }
    }
    throw URLError(URLError::Code::resourceUnavailable);
}

}  // namespace lorvane::platform
