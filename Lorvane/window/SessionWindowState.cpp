// The window's own rules.
#include "Lorvane/window/SessionWindowState.h"

#include "Lorvane/window/SessionWindowModel.h"

#include <algorithm>

namespace lorvane {

// Derives what the window shows and allows from values passed in, keeping nothing between calls.
// The window takes a fresh snapshot at each refresh and compares it with the previous one; the
// remaining functions settle the rename target, the end of a finished import and the sidebar's
// width.
SessionWindowState SessionWindowState::of(const SessionWindowModel& model, bool sidebarVisible) {
    SessionWindowState state;
    state.showsImportBar = model.importStatus().isRunning() && !model.showsImportPrompt();
    if (const auto status = model.statusMessage()) state.statusLine = QString::fromStdString(*status);
    state.showsSidebar = sidebarVisible;
    if (const auto error = model.errorMessage()) state.alertMessage = QString::fromStdString(*error);
    state.background = model.background();
    state.syncEnabled = model.isAuthorized() && !model.isSyncing();
    return state;
}

std::optional<LocalPlaylist> SessionWindowState::renameTarget(bool sheetShown,
                                                             const std::optional<UUID>& currentPlaylistID,
                                                             const std::vector<LocalPlaylist>& playlists) {
    if (sheetShown || !currentPlaylistID) return std::nullopt;
    const auto found = std::ranges::find_if(playlists, [&](const LocalPlaylist& playlist) {
        return playlist.id == *currentPlaylistID;
    });
    if (found == playlists.end()) return std::nullopt;
    // Returned as a copy, so it outlives changes to the list.
    return *found;
}

// A running import is kept; the caller checks that the page really changed.
bool SessionWindowState::leavingHomeRetiresImport(bool isHome, const LibraryImportStatus& status) {
    return !isHome && status.is<LibraryImportStatus::Completed>();
}

int SessionWindowState::sidebarColumnWidth(int wanted, int windowWidth) {
    const int room = windowWidth - 2 * inset - leastPageWidth;
    // The lower bound is applied last: when room falls below sidebarWidth, even under zero, the
    // result is still sidebarWidth.
    return std::max(sidebarWidth, std::min(wanted, room));
}

}  // namespace lorvane
