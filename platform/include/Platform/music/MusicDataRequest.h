// MusicDataRequest: one request to the Apple Music web API: method, address, extra header fields,
// body, time-out and the most answer bytes the caller accepts. The tokens are the client's business.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/foundation/URL.h"
#include "Platform/music/HTTPHeaders.h"

namespace lorvane::platform {

struct MusicDataRequest {
    static constexpr async::Duration defaultTimeout = std::chrono::seconds(60);
    // A bound for callers that set none: far above any page of the web API.
    static constexpr std::size_t defaultMaximumBytes = 16 * 1024 * 1024;

    explicit MusicDataRequest(URL url) : url(std::move(url)) {}

    URL url;
    // "GET", "PUT" or "DELETE".
    std::string method = "GET";
    // Sent besides the tokens, such as "Content-Type" of a body.
    HTTPHeaders headers;
    std::optional<std::string> body;
    // How long the answer may stay silent (no header, no byte) before the request fails.
    async::Duration timeout = defaultTimeout;
    // An answer body longer than this is refused without reading the rest.
    std::size_t maximumBytes = defaultMaximumBytes;

    // A PUT or DELETE (or any method) carrying a JSON body with its content type.
    void setJSONBody(std::string json);

    friend bool operator==(const MusicDataRequest&, const MusicDataRequest&) = default;
};

}  // namespace lorvane::platform
