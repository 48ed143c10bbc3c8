// What the user's Apple Music subscription allows, as far as Lorvane asks.
#pragma once

namespace lorvane::platform {

struct MusicSubscription {
    bool canPlayCatalogContent = false;

    friend bool operator==(const MusicSubscription&, const MusicSubscription&) = default;
};

}  // namespace lorvane::platform
