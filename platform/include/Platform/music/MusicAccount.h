// MusicAccount: the user's Apple Music account as the application sees it: authorization, the
// subscription's catalog-playback capability and its changes, and the storefront.
#pragma once

#include <string>

#include "LorvaneAsync/AsyncStream.h"
#include "LorvaneAsync/Task.h"
#include "Platform/music/MusicAuthorizationStatus.h"
#include "Platform/music/MusicSubscription.h"

namespace lorvane::platform {

// Used on the main thread; the account outlives every task that awaits it.
class MusicAccount {
public:
    MusicAccount() = default;
    MusicAccount(const MusicAccount&) = delete;
    MusicAccount& operator=(const MusicAccount&) = delete;
    virtual ~MusicAccount() = default;

    virtual MusicAuthorizationStatus authorizationStatus() const = 0;

    // Asks for access where the platform can ask; answers the status that results.
    virtual async::Task<MusicAuthorizationStatus> requestAuthorization() = 0;

    // The subscription as it is now; connection failures and refusals are thrown.
    virtual async::Task<MusicSubscription> currentSubscription() = 0;

    // Every later change of the subscription, one value per change. The stream's producer
    // stops when the consumer drops the stream or is cancelled.
    virtual async::AsyncStream<MusicSubscription> subscriptionUpdates() = 0;

    // The two-letter country code of the account's storefront ("us"); failures are thrown.
    virtual async::Task<std::string> currentCountryCode() = 0;

    // The developer token and the music user token, for what must tell one account from
    // another (never sent by callers: the data client attaches them). Without one, fails with
    // MusicTokenRequestError developerTokenRequestFailed or userTokenRequestFailed; accounts
    // without tokens keep these defaults.
    virtual async::Task<std::string> developerToken();
    virtual async::Task<std::string> userToken(std::string developerToken);
};

}  // namespace lorvane::platform
