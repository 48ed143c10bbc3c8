// WebMusicDataClient: the Apple Music web API over Qt Network, with the configured tokens, answer
// bodies read only up to the caller's bound and silence timed on the injected clock.
#pragma once

#include <QNetworkAccessManager>

#include "LorvaneAsync/ContinuousClock.h"
#include "Platform/music/MusicDataClient.h"
#include "Platform/music/MusicTokens.h"

namespace lorvane::platform {

class WebMusicDataClient final : public MusicDataClient {
public:
    // manager and clock live on the main thread and outlive the client.
    WebMusicDataClient(QNetworkAccessManager& manager, async::ContinuousClock& clock, MusicTokens tokens,
                       MusicAPIRoot root = MusicAPIRoot());

    const MusicAPIRoot& apiRoot() const override { return root_; }

    // Every request carries "Authorization: Bearer <developer token>" and "Music-User-Token";
    // without the developer token it fails with developerTokenRequestFailed, without the user
    // token with userTokenRequestFailed, in both cases before any network use. A redirect is
    // followed only to the same scheme, host and port.
    async::Task<MusicDataResponse> response(MusicDataRequest request) override;

private:
    QNetworkAccessManager& manager_;
    async::ContinuousClock& clock_;
    MusicTokens tokens_;
    MusicAPIRoot root_;
};

}  // namespace lorvane::platform
