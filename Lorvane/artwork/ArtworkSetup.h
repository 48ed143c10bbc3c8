// ArtworkSetup: what the composition root builds the artwork pipeline from: in the demo, the
// demo host trusted and its covers drawn in-process; otherwise the artwork host over the network
// with its response cache in the container's "Library/Caches/LorvaneArtwork".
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
    std::unique_ptr<platform::ArtworkSource> source;

    // The response cache's folder inside a container.
    static std::filesystem::path cacheFolder(const std::filesystem::path& container);

    // The demo's own covers, never the network.
    static ArtworkSetup demo();
    // manager is the artwork downloads' own; it and clock outlive the setup's source.
    static ArtworkSetup network(QNetworkAccessManager& manager, const std::filesystem::path& container,
                                async::ContinuousClock& clock);
};

}  // namespace lorvane
