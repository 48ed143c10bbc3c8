// MusicDataClient: sends requests to the Apple Music web API with the user's tokens.
#pragma once

#include "LorvaneAsync/Task.h"
#include "Platform/music/MusicAPIRoot.h"
#include "Platform/music/MusicDataRequest.h"
#include "Platform/music/MusicDataResponse.h"

namespace lorvane::platform {

// Used on the main thread; the client outlives every task that awaits it.
class MusicDataClient {
public:
    MusicDataClient() = default;
    MusicDataClient(const MusicDataClient&) = delete;
    MusicDataClient& operator=(const MusicDataClient&) = delete;
    virtual ~MusicDataClient() = default;

    // The root every request address must lie on.
    virtual const MusicAPIRoot& apiRoot() const = 0;

    // The answer of a status in 200-299. Throws MusicDataRequestError for any other status (with
    // the API's error code and title when the body has them, and the "Retry-After" header),
    // MusicTokenRequestError when a token is missing, URLError for connection failures, time-outs
    // (timedOut), a body past the request's maximumBytes (dataLengthExceedsMaximum) and an
    // address off the root (badURL), and CancellationError when the awaiting task is cancelled,
    // which also abandons the request.
    virtual async::Task<MusicDataResponse> response(MusicDataRequest request) = 0;
};

}  // namespace lorvane::platform
