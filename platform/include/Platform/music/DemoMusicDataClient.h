// DemoMusicDataClient: the demo service has no web API; every request fails as unavailable.
#pragma once

#include "Platform/music/MusicDataClient.h"

namespace lorvane::platform {

class DemoMusicDataClient final : public MusicDataClient {
public:
    const MusicAPIRoot& apiRoot() const override { return root_; }
    // Throws URLError resourceUnavailable (CancellationError when the task is cancelled).
    async::Task<MusicDataResponse> response(MusicDataRequest request) override;

private:
    MusicAPIRoot root_;
};

}  // namespace lorvane::platform
