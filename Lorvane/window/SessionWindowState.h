// What the main window shows around its rows: the import bar, the status line, the sidebar column,
// the error alert and the theme, and the two rules the window applies on changes: which playlist
// "Rename playlist" renames, and leaving home retiring a completed import.
#pragma once

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/library/LibraryImportStatus.h"
#include "LorvaneCore/model/AppBackground.h"
#include "LorvaneCore/model/LocalPlaylist.h"

#include <QString>

#include <optional>
#include <vector>

namespace lorvane {

class SessionWindowModel;

struct SessionWindowState {
    static constexpr int sidebarWidth = 312;
    static constexpr int inset = 24;
    // The room a page keeps beside a sidebar that widens for its text: half the least window.
    static constexpr int leastPageWidth = 480;

    bool showsImportBar = false;
    std::optional<QString> statusLine;
    bool showsSidebar = true;
    std::optional<QString> alertMessage;
    AppBackground background = AppBackground::none;
    bool syncEnabled = false;

    static SessionWindowState of(const SessionWindowModel& model, bool sidebarVisible);

    // The playlist the rename command renames: none while a playlist sheet is up, or when the open
    // page is no local playlist of the snapshot.
    static std::optional<LocalPlaylist> renameTarget(bool sheetShown, const std::optional<UUID>& currentPlaylistID,
                                                     const std::vector<LocalPlaylist>& playlists);
    // The sidebar column: 312 points, or as wide as its content asks (its titles at a larger type
    // size) as far as the window leaves the page its least width.
    static int sidebarColumnWidth(int wanted, int windowWidth);
    // Leaving home retires the completed import's card: true when the status becomes idle.
    static bool leavingHomeRetiresImport(bool isHome, const LibraryImportStatus& status);
};

}  // namespace lorvane
