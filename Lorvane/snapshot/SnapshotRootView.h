// Which view fills a scene's frame, decided from the scene name and the prepared model: the main
// window for most scenes, or a sheet, the preferences view or a discovery view. Pure: the
// composition root's builders (SnapshotRootViews) turn the decision into widgets.
#pragma once

#include <optional>
#include <string>

#include "Lorvane/taste/DiscoveryController.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/taste/DiscoverySuggestion.h"

namespace lorvane {

struct SnapshotRootView {
    enum class Kind { mainWindow, connectionDetails, universe, songPicker, nameSheet, preferences };
    static constexpr const char* panes[] = {"general", "music", "data", "storage"};

    Kind kind = Kind::mainWindow;
    // connectionDetails: the first visible suggestion with a related-to artist, and that artist.
    std::optional<DiscoverySuggestion> suggestion{};
    std::optional<MusicResource> artist{};
    // songPicker: the first local playlist.
    std::optional<LocalPlaylist> playlist{};
    // nameSheet: the initial name and whether it renames.
    std::string initialName{};
    bool renames = false;
    // preferences: the pane's identifier.
    std::string pane{};

    static SnapshotRootView forScene(const std::string& scene, const UserSnapshot& snapshot,
                                     const DiscoveryController& discoveries);
};

}  // namespace lorvane
