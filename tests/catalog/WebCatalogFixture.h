// The catalog service's web form against the fake web API on the test's event loop: the data
// client on a network clock, the traffic on a clock of its own, and the demo catalog's pages.
#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneAsync/LorvaneAsync.h"
#include "LorvaneAsyncQt/QtExecutor.h"
#include "LorvaneCore/access/AccessFailureLog.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Platform/music/DemoCatalog.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicAPIRoot.h"
#include "Platform/music/WebMusicDataClient.h"
#include "Platform/music/WebMusicService.h"
#include "support/FakeAppleMusicAPI.h"
#include "support/FakeMusicAccount.h"

namespace lorvane::testing {

struct WebCatalogFixture {
    explicit WebCatalogFixture(ArtworkTrust artworkTrust = {})
        : service{music, account, traffic, wallClock, executor, std::nullopt, [] { return "en_US"; },
                  std::move(artworkTrust)} {
        manager.setProxy(QNetworkProxy::NoProxy);
        account.status = platform::MusicAuthorizationStatus::authorized;
    }

    async::QtExecutor executor;
    async::ManualClock networkClock;
    async::ManualClock trafficClock;
    ManualWallClock wallClock{Date(800000000)};
    QNetworkAccessManager manager;
    FakeAppleMusicAPI api;
    platform::WebMusicDataClient client{manager, networkClock, platform::MusicTokens("developer", "user"), api.root()};
    FakeMusicAccount account;
    std::shared_ptr<RecordingLogSink> sink = std::make_shared<RecordingLogSink>();
    AppleTraffic traffic{trafficClock, executor, importLogger(sink)};
    platform::WebMusicService music{client, account};
    MusicCatalogService service;
    platform::DemoCatalog demo;
    platform::DemoWebPages pages{demo};
    platform::MusicAPIRoot demoRoot;
};

}  // namespace lorvane::testing
