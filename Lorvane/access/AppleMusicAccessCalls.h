// AppleMusicAccessCalls: the application model's three account questions, held as operations so
// a profile or a test can put others in their place.
#pragma once

#include <functional>

#include "LorvaneAsync/Task.h"
#include "Platform/music/MusicAccount.h"

namespace lorvane {

struct AppleMusicAccessCalls {
    // The operations over account, which must outlive them:
    // isAuthorized: the authorization status is authorized;
    // requestAuthorization: asks, and answers whether the resulting status is authorized;
    // canPlayCatalogContent: the subscription's capability; its error is thrown unchanged.
    explicit AppleMusicAccessCalls(platform::MusicAccount& account);

    std::function<bool()> isAuthorized;
    std::function<async::Task<bool>()> requestAuthorization;
    std::function<async::Task<bool>()> canPlayCatalogContent;
};

}  // namespace lorvane
