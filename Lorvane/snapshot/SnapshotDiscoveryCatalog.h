// The discovery gateway of snapshot mode: five sample artists, their albums and playlists and
// connections, answered from constants so the discovery screens never reach Apple Music and look
// the same on every run. The discoveries scenes make answers slow or change them.
#pragma once

#include <string>
#include <vector>

#include "Lorvane/taste/DiscoveryCatalogGateway.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class SnapshotDiscoveryCatalog final : public DiscoveryCatalogGateway {
public:
    static constexpr std::chrono::seconds heldBack{30};

    // The scene drawn chooses the answers; the clock holds answers back.
    SnapshotDiscoveryCatalog(std::string scene, async::ContinuousClock& clock);

    async::Task<DiscoveryContext> context() override;
    async::Task<DiscoveryFavoritePage> favoritePage(std::optional<URL> next) override;
    async::Task<DiscoveryArtistBundle> artistBundle(std::string artistID) override;

    // "1001" Studio North, "1002" Soft Signal, "1003" Night Shapes, "2001" Evening Lines,
    // "2002" Tides: catalog artists without subtitle or artwork.
    static const std::vector<MusicResource>& sampleArtists();
    static const MusicResource& sampleArtist(const std::string& id);
    // The bundle for an artist in the given scene, without the delay.
    static DiscoveryArtistBundle bundle(const std::string& artistID, const std::string& scene);

private:
    std::string scene_;
    async::ContinuousClock& clock_;
};

}  // namespace lorvane
