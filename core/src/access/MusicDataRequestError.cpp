// The text shown when Apple Music refuses a request.
#include "LorvaneCore/access/MusicDataRequestError.h"

namespace lorvane {

std::string MusicDataRequestError::description() const {
    if (!title_.empty()) return title_;
    return "Apple Music could not complete the request (status " + std::to_string(status_) + ").";
}

}  // namespace lorvane
