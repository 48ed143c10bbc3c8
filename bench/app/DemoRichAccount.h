// The account a launch of the rich store imports from on the demo form: the demo account grown to
// the store's size, with the store's credits checked an hour before now.
#pragma once

#include <algorithm>

#include "../storage/RichStore.h"
#include "Platform/SystemWallClock.h"
#include "Platform/music/DemoCatalog.h"

namespace lorvane::bench {

// The launch imports the account's library of `songs` songs (LORVANE_DEMO_LIBRARY_SONGS): a store
// of the same ids is that library as the previous import left it, and credits checked recently
// are not due again, so the launch neither looks them up nor loses them.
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
