// The token answers of an account that has no tokens.
#include "Platform/music/MusicAccount.h"

#include "LorvaneCore/access/MusicTokenRequestError.h"

namespace lorvane::platform {

async::Task<std::string> MusicAccount::developerToken() {
    throw MusicTokenRequestError(MusicTokenRequestError::Case::developerTokenRequestFailed);
    co_return std::string();
}

async::Task<std::string> MusicAccount::userToken(std::string) {
    throw MusicTokenRequestError(MusicTokenRequestError::Case::userTokenRequestFailed);
    co_return std::string();
}

}  // namespace lorvane::platform
