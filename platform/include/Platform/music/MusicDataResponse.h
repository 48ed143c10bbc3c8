// MusicDataResponse: a successful answer of the Apple Music web API (a status in 200-299).
#pragma once

#include <string>

#include "Platform/music/HTTPHeaders.h"

namespace lorvane::platform {

struct MusicDataResponse {
    // The body's bytes, as received.
    std::string data;
    int status = 0;
    HTTPHeaders headers;

    friend bool operator==(const MusicDataResponse&, const MusicDataResponse&) = default;
};

}  // namespace lorvane::platform
