// The account a launch of the rich store imports from on the demo form: the demo account grown to
// the store's size, with the store's credits checked an hour before now.
#pragma once

#include <algorithm>

#include "../storage/RichStore.h"
#include "Platform/SystemWallClock.h"
#include "Platform/music/DemoCatalog.h"

namespace lorvane::bench {

// The launch imports the account's library of `songs` songs (LORVANE_DEMO_LIBRARY_SONGS) into a
// store of the same ids whose credits were checked recently, so the launch neither looks them up
// nor loses them. The store's songs carry titles, artwork and credits of their own, not the
// catalog's: the import brings every song back changed and replaces the whole stored library,
// the most a launch builds and drops.
inline RichAccount demoRichAccount(int songs) {
    platform::DemoCatalog catalog;
    catalog.growLibrary(static_cast<std::size_t>(songs));
    RichAccount account;
    const std::size_t count = std::min(catalog.librarySongCount(), static_cast<std::size_t>(songs));
    account.songIDs.reserve(count);
    for (std::size_t n = 0; n < count; ++n) account.songIDs.push_back(catalog.librarySongAt(n).id);
    account.lastCheck = platform::SystemWallClock().now().addingTimeInterval(-3600);
    return account;
}

}  // namespace lorvane::bench
