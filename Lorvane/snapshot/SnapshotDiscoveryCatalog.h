// The discovery gateway of snapshot mode: five sample artists, their albums and playlists and
// connections, answered from constants so the discovery screens never reach Apple Music and look
// the same on every run. The "--scene=discoveries-…" arguments make answers slow or change them.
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

    // The launch arguments are tested by exact equality; the clock holds answers back.
    SnapshotDiscoveryCatalog(std::vector<std::string> arguments, async::ContinuousClock& clock);

    async::Task<DiscoveryContext> context() override;
    async::Task<DiscoveryFavoritePage> favoritePage(std::optional<URL> next) override;
    async::Task<DiscoveryArtistBundle> artistBundle(std::string artistID) override;

    // "1001" Studio North, "1002" Soft Signal, "1003" Night Shapes, "2001" Evening Lines,
    // "2002" Tides: catalog artists without subtitle or artwork.
    static const std::vector<MusicResource>& sampleArtists();
    static const MusicResource& sampleArtist(const std::string& id);
    // The bundle for an artist under the given arguments, without the delay.
    static DiscoveryArtistBundle bundle(const std::string& artistID, const std::vector<std::string>& arguments);
    static bool hasScene(const std::vector<std::string>& arguments, std::string_view scene);

private:
    std::vector<std::string> arguments_;
    async::ContinuousClock& clock_;
};

}  // namespace lorvane
