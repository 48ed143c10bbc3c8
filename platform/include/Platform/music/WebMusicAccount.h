// WebMusicAccount: the account behind the configured tokens. Authorized when both tokens are
// present; the subscription and the storefront are read from the web API's storefront of the user.
#pragma once

#include <optional>
#include <string>

#include "Platform/music/MusicAccount.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicTokens.h"

namespace lorvane::platform {

class WebMusicAccount final : public MusicAccount {
public:
    static constexpr std::string_view storefrontPath = "/v1/me/storefront";

    // client outlives the account.
    WebMusicAccount(const MusicTokens& tokens, MusicDataClient& client);

    // notDetermined without tokens until authorization is requested, then denied: there is no
    // prompt that could grant it.
    MusicAuthorizationStatus authorizationStatus() const override { return status_; }
    async::Task<MusicAuthorizationStatus> requestAuthorization() override;

    // Without authorization nothing can be played and nothing is asked. With it, the web API's
    // storefront of the user is read: an answer means the tokens are accepted and catalog content
    // can be played (the web API tells nothing finer); its failure is thrown.
    async::Task<MusicSubscription> currentSubscription() override;

    // The web API announces no changes: the stream stays open without values until dropped.
    async::AsyncStream<MusicSubscription> subscriptionUpdates() override;

    // The storefront's identifier, read once and then kept.
    async::Task<std::string> currentCountryCode() override;

    // The configured tokens; a missing one fails with MusicTokenRequestError.
    async::Task<std::string> developerToken() override;
    async::Task<std::string> userToken(std::string developerToken) override;

private:
    async::Task<std::string> readStorefront();

    MusicDataClient& client_;
    MusicTokens tokens_;
    MusicAuthorizationStatus status_;
    std::optional<std::string> countryCode_;
};

}  // namespace lorvane::platform
