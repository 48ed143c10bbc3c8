// What the discovery screens of the home page are given by the composition root: the discovery
// controller they observe and set flags on, the pins they read and toggle, navigation to open a
// suggestion's page, the access that lets the section draw, the artist search of the picker, the
// refresh after a sheet closes, and the clocks: the wall clock dates a choice, the continuous one
// times the picker's pause.
#pragma once

#include <functional>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/screens/DiscoveryArtistSearch.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/taste/DiscoveryController.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane {

struct DiscoveryParts {
    DiscoveryController& discoveries;
    Collections& collections;
    UserData& userData;
    Navigation& navigation;
    const AccessState& access;
    std::function<void()> refreshDiscoveries;
    DiscoveryArtistSearch::Search searchArtists;
    async::Executor& executor;
    async::ContinuousClock& clock;
    const WallClock& now;

    // Authorized, or the sample mode: the section draws nothing otherwise.
    bool isAllowed() const { return access.isAuthorized() || access.isSampleMode(); }
};

// The one step by which the discovery views open a suggested album, playlist or artist; the task
// is not kept, and navigation drops what has gone stale.
void openResourcePage(DiscoveryParts& parts, const MusicResource& resource);

}  // namespace lorvane
