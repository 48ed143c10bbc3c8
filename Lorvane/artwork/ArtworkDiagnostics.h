// ArtworkDiagnostics: at start-up, the artwork URLs of the library's songs, albums and artists
// counted by kind of address and written to the log; nothing is kept and nothing reaches the user.
#pragma once

#include <string_view>

#include "LorvaneCore/artwork/ArtworkInventory.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

struct ArtworkDiagnostics {
    // The counts of the library's songs, albums and artists: a walk of the whole library, which
    // touches nothing but the snapshot, so the start runs it off the main thread.
    struct Inventory {
        ArtworkInventory songs;
        ArtworkInventory albums;
        ArtworkInventory artists;
    };
    static Inventory inventoryOf(const UserSnapshot& snapshot, const ArtworkTrust& trust);

    // One summary line for the list, then one line per recorded scheme in name order.
    static void logStatistics(const Log& log, std::string_view label, const ArtworkInventory& inventory);
    // The lists "songs", "albums" and "artists", in that order.
    static void logInventory(const Log& log, const Inventory& inventory);
    static void logInventory(const Log& log, const UserSnapshot& snapshot, const ArtworkTrust& trust);
};

}  // namespace lorvane
