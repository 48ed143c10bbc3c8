// Choosing the artwork pipeline's source and trust for the demo or the real service.
#include "Lorvane/artwork/ArtworkSetup.h"

#include "Platform/artwork/DemoArtworkSource.h"
#include "Platform/artwork/NetworkArtworkSource.h"
#include "Platform/music/DemoCatalog.h"

namespace lorvane {

// Builds the parts an artwork pipeline needs, either for the demo, without a network manager, or
// for the network, with a manager and this cache folder.
std::filesystem::path ArtworkSetup::cacheFolder(const std::filesystem::path& container) {
    return container / "Library" / "Caches" / "LorvaneArtwork";
}

ArtworkSetup ArtworkSetup::demo() {
    return ArtworkSetup{ArtworkTrust{std::string(platform::DemoCatalog::artworkHost)}, nullptr,
                        std::make_unique<platform::DemoArtworkSource>()};
}

ArtworkSetup ArtworkSetup::network(const std::filesystem::path& container, async::ContinuousClock& clock) {
    ArtworkTrust trust;
    auto manager = std::make_unique<QNetworkAccessManager>();
    // The source is given the manager by reference; the manager lives on the heap, so moving its
    // pointer below keeps that valid. The setup declares source after manager, so the source is
    // destroyed first. The trust is moved only once the source has received it.
    auto source = std::make_unique<platform::NetworkArtworkSource>(*manager, cacheFolder(container), clock, trust);
    return ArtworkSetup{std::move(trust), std::move(manager), std::move(source)};
}

}  // namespace lorvane
