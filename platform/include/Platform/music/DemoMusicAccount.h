// DemoMusicAccount: the account of the demo service: always authorized, able to play, in the
// "us" storefront.
#pragma once

#include <string_view>

#include "Platform/music/MusicAccount.h"

namespace lorvane::platform {

class DemoMusicAccount final : public MusicAccount {
public:
    static constexpr std::string_view countryCode = "us";

    MusicAuthorizationStatus authorizationStatus() const override;
    async::Task<MusicAuthorizationStatus> requestAuthorization() override;
    async::Task<MusicSubscription> currentSubscription() override;
    // Nothing ever changes: the stream stays open without values until dropped.
    async::AsyncStream<MusicSubscription> subscriptionUpdates() override;
    async::Task<std::string> currentCountryCode() override;
    // Fixed demo tokens, so everything keyed by the account stays the same between runs.
    async::Task<std::string> developerToken() override;
    async::Task<std::string> userToken(std::string developerToken) override;

    static constexpr std::string_view demoDeveloperToken = "lorvane-demo-developer-token";
    static constexpr std::string_view demoUserToken = "lorvane-demo-music-user-token";
};

}  // namespace lorvane::platform
