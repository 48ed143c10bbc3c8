// What the discovery block of the home page shows for the controller's state: the status line,
// the main area (placeholder, failure, empty state or the chips and rows), the failure notice,
// which roots get a chip, and whether the block keeps its settled height. A pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Lorvane/screens/DiscoveryTexts.h"
#include "LorvaneCore/taste/DiscoveryRoot.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"

namespace lorvane {

struct DiscoveryHomeState {
    enum class Phase { idle, loading, ready, failed };
    struct Inputs {
        // Authorized, or the sample mode.
        bool allowed = false;
        Phase phase = Phase::idle;
        bool hasSuggestions = false;
        bool hasRoots = false;
        std::size_t visibleSuggestions = 0;
        std::size_t visibleAlbums = 0;
        std::size_t visiblePlaylists = 0;
    };
    enum class Main { placeholder, failure, emptyState, content };

    bool shown = false;
    bool spinner = false;
    DiscoveryTextKey status = DiscoveryTextKey::universeSubtitle;
    Main main = Main::content;
    // The failure notice's text, when one shows.
    std::optional<DiscoveryTextKey> notice{};
    bool chips = false;
    bool albumRow = false;
    bool playlistRow = false;
    bool noNewPaths = false;
    // The block keeps at least its settled height.
    bool keepsHeight = false;

    static DiscoveryHomeState of(const Inputs& inputs);
    // The enabled roots with at least one suggestion among all of them, in the roots' order.
    static std::vector<DiscoveryRoot> chipRoots(const std::vector<DiscoveryRoot>& roots,
                                                const std::vector<DiscoverySuggestion>& suggestions);
};

}  // namespace lorvane
