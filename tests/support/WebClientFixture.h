// The web data client against the fake web API on the test's event loop, signed in: the client
// on a network clock, the traffic on a clock of its own, its log kept for the test to read.
#pragma once

#include <memory>

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/access/AppleTraffic.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Platform/music/WebMusicDataClient.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/FakeMusicAccount.h"

namespace lorvane::testing {

struct WebClientFixture {
    WebClientFixture() {
        manager.setProxy(QNetworkProxy::NoProxy);
        account.status = platform::MusicAuthorizationStatus::authorized;
    }

    async::QtExecutor executor;
    async::ManualClock networkClock;
    async::ManualClock trafficClock;
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    platform::WebMusicDataClient client{manager, networkClock, platform::MusicTokens("developer", "user"), api.root()};
    FakeMusicAccount account;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    AppleTraffic traffic{trafficClock, executor, importLogger(sink)};
};

}  // namespace lorvane::testing
