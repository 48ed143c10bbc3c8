// The start-up inventory of artwork URLs.
#include "Lorvane/artwork/ArtworkDiagnostics.h"

namespace lorvane {

// Counts the artwork addresses of a library and logs the counts, in two steps that can run apart.
// inventoryOf reads only the snapshot and the trust rule and returns plain counts; logInventory
// then writes them list by list through this method. The label is repeated in every line, so the
// lines of different lists can be told apart in the log.
void ArtworkDiagnostics::logStatistics(const Log& log, std::string_view label, const ArtworkInventory& inventory) {
    log.log(LogLevel::notice,
            "Artwork inventory %{public}s: total=%{public}ld nil=%{public}ld trustedHTTPS=%{public}ld "
            "otherHTTPS=%{public}ld http=%{public}ld file=%{public}ld other=%{public}ld",
            label, inventory.total, inventory.missing, inventory.trustedHTTPS, inventory.otherHTTPS, inventory.http,
            inventory.file, inventory.other);
    for (const auto& [scheme, count] : inventory.nativeSchemes) {
        log.log(LogLevel::notice, "Artwork native scheme %{public}s: %{public}s count=%{public}ld", label, scheme, count);
    }
}

ArtworkDiagnostics::Inventory ArtworkDiagnostics::inventoryOf(const UserSnapshot& snapshot, const ArtworkTrust& trust) {
    Inventory inventory;
    for (const auto& track : snapshot.library) inventory.songs.add(track.artworkURL, trust);
    // One pass serves both lists: a resource is counted under albums or artists by its kind, and
    // one of another kind in neither.
    for (const auto& resource : snapshot.libraryResources) {
        if (resource.id.kind == ResourceKind::album) inventory.albums.add(resource.artworkURL, trust);
        if (resource.id.kind == ResourceKind::artist) inventory.artists.add(resource.artworkURL, trust);
    }
    return inventory;
}

void ArtworkDiagnostics::logInventory(const Log& log, const Inventory& inventory) {
    logStatistics(log, "songs", inventory.songs);
    logStatistics(log, "albums", inventory.albums);
    logStatistics(log, "artists", inventory.artists);
}

// Counts and logs in one call, on the calling thread; use the other overload when the counting has
// been done elsewhere.
void ArtworkDiagnostics::logInventory(const Log& log, const UserSnapshot& snapshot, const ArtworkTrust& trust) {
    logInventory(log, inventoryOf(snapshot, trust));
}

}  // namespace lorvane
