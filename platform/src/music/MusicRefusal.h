// The error of a web API answer outside 200-299, read from its status, body and header fields.
#pragma once

#include <string_view>

#include "LorvaneCore/access/MusicDataRequestError.h"
#include "Platform/music/HTTPHeaders.h"

namespace lorvane::platform {

// The API's code and title come from the first entry of an errors body
// ({"errors":[{"code":"40400","title":"Resource Not Found"}]}); a body without them, or one that
// is no JSON, gives code 0 and no title.
MusicDataRequestError musicRefusal(int status, std::string_view body, const HTTPHeaders& headers);

}  // namespace lorvane::platform
