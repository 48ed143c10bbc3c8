// FakeMusicAccount: an account whose answers a test sets, and whose subscription updates the test
// sends; it notes how each update stream ended.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "Platform/music/MusicAccount.h"

namespace lorvane::testing {

class FakeMusicAccount final : public platform::MusicAccount {
public:
    platform::MusicAuthorizationStatus status = platform::MusicAuthorizationStatus::notDetermined;
    // What a request for authorization turns the status into.
    platform::MusicAuthorizationStatus statusAfterRequest = platform::MusicAuthorizationStatus::authorized;
    platform::MusicSubscription subscription{true};
    // Thrown by currentSubscription instead of answering, when set.
    std::exception_ptr subscriptionError;
    std::string countryCode = "us";

    int authorizationRequests = 0;
    // How each update stream ended, in the order they ended.
    std::vector<async::AsyncStreamTermination> updateTerminations;

    platform::MusicAuthorizationStatus authorizationStatus() const override { return status; }
    async::Task<platform::MusicAuthorizationStatus> requestAuthorization() override;
    async::Task<platform::MusicSubscription> currentSubscription() override;
    async::AsyncStream<platform::MusicSubscription> subscriptionUpdates() override;
    async::Task<std::string> currentCountryCode() override;

    // Sends an update into every open update stream.
    void publish(platform::MusicSubscription update);
    // Ends every open update stream, with error when given.
    void finishUpdates(std::exception_ptr error = nullptr);
    int openUpdateStreams() const;

private:
    std::vector<async::AsyncStream<platform::MusicSubscription>::Producer> producers_;
};

}  // namespace lorvane::testing
