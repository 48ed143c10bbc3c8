// The demo service's item requests over the demo data client.
#include "Platform/music/DemoMusicService.h"

namespace lorvane::platform {

DemoMusicService::DemoMusicService(DemoMusicDataClient& client) : web_(client, account_) {}

}  // namespace lorvane::platform
