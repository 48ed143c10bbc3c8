// The start-up inventory of artwork URLs.
#include "Lorvane/artwork/ArtworkDiagnostics.h"

namespace lorvane {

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

void ArtworkDiagnostics::logInventory(const Log& log, const UserSnapshot& snapshot, const ArtworkTrust& trust) {
    ArtworkInventory songs;
    for (const auto& track : snapshot.library) songs.add(track.artworkURL, trust);
    logStatistics(log, "songs", songs);
    for (const auto& [label, kind] : {std::pair{"albums", ResourceKind::album}, std::pair{"artists", ResourceKind::artist}}) {
        ArtworkInventory resources;
        for (const auto& resource : snapshot.libraryResources) {
            if (resource.id.kind == kind) resources.add(resource.artworkURL, trust);
        }
        logStatistics(log, label, resources);
    }
}

}  // namespace lorvane
