// The JSON body of a write request.
#include "Platform/music/MusicDataRequest.h"

namespace lorvane::platform {

void MusicDataRequest::setJSONBody(std::string json) {
    headers.set("Content-Type", "application/json");
    body = std::move(json);
}

}  // namespace lorvane::platform
