// The demo account's fixed answers.
#include "Platform/music/DemoMusicAccount.h"

namespace lorvane::platform {

MusicAuthorizationStatus DemoMusicAccount::authorizationStatus() const {
    return MusicAuthorizationStatus::authorized;
}

async::Task<MusicAuthorizationStatus> DemoMusicAccount::requestAuthorization() {
    co_return MusicAuthorizationStatus::authorized;
}

async::Task<MusicSubscription> DemoMusicAccount::currentSubscription() {
    // Same answer each time: the demo account counts as subscribed.
    co_return MusicSubscription{true};
}

// Only the stream half of the pair is kept. This class holds on to nothing that could feed it, in
// keeping with a subscription that stays constant.
async::AsyncStream<MusicSubscription> DemoMusicAccount::subscriptionUpdates() {
    return async::AsyncStream<MusicSubscription>::makeStream().first;
}

async::Task<std::string> DemoMusicAccount::currentCountryCode() {
    co_return std::string(countryCode);
}

async::Task<std::string> DemoMusicAccount::developerToken() {
    co_return std::string(demoDeveloperToken);
}

// The unnamed argument is ignored, so the same token comes back for whatever is passed in.
async::Task<std::string> DemoMusicAccount::userToken(std::string) {
    co_return std::string(demoUserToken);
}

}  // namespace lorvane::platform
