// DemoMusicAccount: the account of the demo service: always authorized, able to play, in the
// "us" storefront.
#pragma once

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
};

}  // namespace lorvane::platform
