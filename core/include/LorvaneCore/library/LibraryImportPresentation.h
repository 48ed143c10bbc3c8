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
};

}  // namespace lorvane
