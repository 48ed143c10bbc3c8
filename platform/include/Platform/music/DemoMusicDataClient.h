// DemoMusicDataClient: the demo service has no web API; it takes rating writes into memory and
// fails every other request as unavailable.
#pragma once

#include <map>
#include <string>

#include "Platform/music/MusicDataClient.h"

namespace lorvane::platform {

class DemoMusicDataClient final : public MusicDataClient {
public:
    const MusicAPIRoot& apiRoot() const override { return root_; }
    // Rating writes (PUT and DELETE under "/v1/me/ratings/") are kept in memory and answered
    // 204; everything else throws URLError resourceUnavailable (CancellationError when the task
    // is cancelled).
    async::Task<MusicDataResponse> response(MusicDataRequest request) override;

    // The ratings written so far, by their path below "/v1/me/ratings/" ("songs/123"): 1 or -1.
    const std::map<std::string, int>& ratings() const { return ratings_; }

private:
    MusicAPIRoot root_;
    std::map<std::string, int> ratings_;
};

}  // namespace lorvane::platform
