// The catalog service's web form against the fake web API on the test's event loop: the data
// client on a network clock, the traffic on a clock of its own, and the demo catalog's pages.
#pragma once

#include <optional>
#include <utility>

#include "Lorvane/catalog/MusicCatalogService.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "Platform/music/DemoCatalog.h"
#include "Platform/music/DemoWebPages.h"
#include "Platform/music/MusicAPIRoot.h"
#include "Platform/music/WebMusicService.h"
#include "support/WebClientFixture.h"

namespace lorvane::testing {

struct WebCatalogFixture : WebClientFixture {
    explicit WebCatalogFixture(ArtworkTrust artworkTrust = {})
        : service{music, account, traffic, wallClock, executor, std::nullopt, [] { return "en_US"; },
                  std::move(artworkTrust)} {}

    ManualWallClock wallClock{Date(800000000)};
    platform::WebMusicService music{client, account};
    MusicCatalogService service;
    platform::DemoCatalog demo;
    platform::DemoWebPages pages{demo};
    platform::MusicAPIRoot demoRoot;
};

}  // namespace lorvane::testing
