// Which import card the screens show for an import status, and where.
#pragma once

#include <optional>

#include "LorvaneCore/library/LibraryImportCard.h"
#include "LorvaneCore/library/LibraryImportStatus.h"

namespace lorvane {

struct LibraryImportPresentation {
    LibraryImportPresentation() = delete;

    // hasImportedLibrary: the user snapshot holds a library sync date; welcomeDismissed: the
    // settings envelope's dismissed first-access notice.
    static std::optional<LibraryImportCard> card(const LibraryImportStatus& status, bool hasImportedLibrary,
                                                 bool welcomeDismissed);

    // On the library start page every card; on home every card but the first-access one.
    static bool showsCard(LibraryImportCard card, bool onLibraryStart, bool onHome);

    // How the refresh a start runs by itself on a library imported before ends, for the user who
    // did not ask for it: one that finished is no news, neither a card nor a status line (a
    // finished import's card is gone at the next start); one that failed or was stopped keeps its
    // card and its line.
    struct LaunchRefreshEnd {
        LibraryImportStatus status;
        // The import's "Library updated" line goes, where it still stands.
        bool clearsStatusLine = false;
    };
    static LaunchRefreshEnd afterLaunchRefresh(const LibraryImportStatus& status);
};

}  // namespace lorvane
