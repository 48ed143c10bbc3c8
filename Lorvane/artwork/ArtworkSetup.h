// ArtworkSetup: what the composition root builds the artwork pipeline from: in the demo, the
// demo host trusted and its covers drawn in-process; otherwise the artwork host over a network
// manager of its own, which alone has the response cache in "Library/Caches/LorvaneArtwork".
#pragma once

#include <filesystem>
#include <memory>

#include <QNetworkAccessManager>

#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "Platform/artwork/ArtworkSource.h"

namespace lorvane {

struct ArtworkSetup {
    ArtworkTrust trust;
    // The downloads' own manager, so that no other request shares its disk cache; none in the demo.
    std::unique_ptr<QNetworkAccessManager> manager;
    std::unique_ptr<platform::ArtworkSource> source;

    // The response cache's folder inside a container.
    static std::filesystem::path cacheFolder(const std::filesystem::path& container);

    // The demo's own covers, never the network.
    static ArtworkSetup demo();
    // clock outlives the setup.
    static ArtworkSetup network(const std::filesystem::path& container, async::ContinuousClock& clock);
};

}  // namespace lorvane
