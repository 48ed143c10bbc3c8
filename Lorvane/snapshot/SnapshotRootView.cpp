// The scene → root view decision, in the order of its cases: the first that applies decides.
#include "Lorvane/snapshot/SnapshotRootView.h"

#include <algorithm>

namespace lorvane {

namespace {

// Picks the root view for a scene name by testing cases in order and returning at the first match.
// Two helpers supply what a case needs: one turns a preferences name into a known pane, the other
// searches the visible suggestions. A case whose data is missing falls through to the main window.
constexpr std::size_t preferencesPrefixLength = std::string_view("preferences-").size();

std::string paneOf(const std::string& scene) {
    // The length test keeps substr within range: plain "preferences" has 11 characters against a
    // prefix of 12, and substr would throw. It gives an empty text and so the pane "general",
    // while "preferences-music" gives "music".
    const std::string text = scene.size() > preferencesPrefixLength ? scene.substr(preferencesPrefixLength) : "";
    const auto& panes = SnapshotRootView::panes;
    const bool known = std::find(std::begin(panes), std::end(panes), text) != std::end(panes);
    return known ? text : std::string("general");
}

std::optional<SnapshotRootView> connectionDetails(const DiscoveryController& discoveries) {
    for (const DiscoverySuggestion& suggestion : discoveries.visibleSuggestions()) {
        if (!suggestion.candidate.relatedTo) continue;
        SnapshotRootView view{.kind = SnapshotRootView::Kind::connectionDetails, .suggestion = suggestion};
        // An identifier with no entry leaves the artist empty; the view is still returned.
        const auto artist = discoveries.artists().find(suggestion.candidate.artist.id);
        if (artist != discoveries.artists().end()) view.artist = artist->second;
        return view;
    }
    return std::nullopt;
}

}  // namespace

SnapshotRootView SnapshotRootView::forScene(const std::string& scene, const UserSnapshot& snapshot,
                                            const DiscoveryController& discoveries) {
    if (scene == "discoveries-connection") {
        if (auto view = connectionDetails(discoveries)) return *view;
    }
    if (scene == "discoveries-universe") return {.kind = Kind::universe};
    if (scene == "playlist-picker" && !snapshot.playlists.empty()) {
        return {.kind = Kind::songPicker, .playlist = snapshot.playlists.front()};
    }
    if (scene.starts_with("playlist-name")) {
        return {.kind = Kind::nameSheet,
                .initialName = scene == "playlist-name-invalid" ? std::string(101, 'A') : std::string(),
                .renames = scene == "playlist-name-rename"};
    }
    if (scene.starts_with("preferences")) return {.kind = Kind::preferences, .pane = paneOf(scene)};
    return {.kind = Kind::mainWindow};
}

}  // namespace lorvane
