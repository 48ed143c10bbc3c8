// The discovery block's state table.
#include "Lorvane/screens/DiscoveryHomeState.h"

#include <algorithm>

namespace lorvane {

// Turns the controller's inputs into one complete description of the block. Without access it
// returns the defaults at once; otherwise it settles the status line and then picks a single main
// area by precedence. Existing suggestions outrank a load or a failure, so while there are roots a
// failed reload keeps the chips and rows on screen and only adds a notice.
DiscoveryHomeState DiscoveryHomeState::of(const Inputs& in) {
    DiscoveryHomeState state;
    state.shown = in.allowed;
    if (!state.shown) return state;
    const bool loading = in.phase == Phase::loading;
    const bool failed = in.phase == Phase::failed;
    state.spinner = loading;
    if (loading) {
        state.status = in.hasSuggestions ? DiscoveryTextKey::updatingSelection : DiscoveryTextKey::loadingRecommendations;
    }
    if (loading && !in.hasSuggestions) {
        state.main = Main::placeholder;
        state.keepsHeight = true;
    } else if (failed && !in.hasSuggestions) {
        state.main = Main::failure;
        state.notice = DiscoveryTextKey::loadFailed;
    } else if (!in.hasRoots) {
        state.main = Main::emptyState;
    } else {
        state.main = Main::content;
        if (failed) state.notice = DiscoveryTextKey::updateFailed;
        state.chips = true;
        state.albumRow = in.visibleAlbums > 0;
        state.playlistRow = in.visiblePlaylists > 0;
        state.noNewPaths = in.visibleSuggestions == 0;
    }
    return state;
}

std::vector<DiscoveryRoot> DiscoveryHomeState::chipRoots(const std::vector<DiscoveryRoot>& roots,
                                                         const std::vector<DiscoverySuggestion>& suggestions) {
    std::vector<DiscoveryRoot> chips;
    for (const DiscoveryRoot& root : roots) {
        if (!root.enabled) continue;
        // Artists are matched by id alone, and the search stops at the first hit. Three
        // suggestions from one root still give one chip.
        const bool suggested = std::any_of(suggestions.begin(), suggestions.end(), [&root](const DiscoverySuggestion& s) {
            return s.root.artist.id == root.artist.id;
        });
        if (suggested) chips.push_back(root);
    }
    return chips;
}

}  // namespace lorvane
