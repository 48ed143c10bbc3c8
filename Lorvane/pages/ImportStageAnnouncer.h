// Speaks the import's progress whatever page is open: each new stage ("Now importing: Albums")
// and how a run ended. The status the window first shows is never spoken, only later changes.
#pragma once

#include <optional>

#include "Lorvane/views/Announcer.h"
#include "LorvaneCore/library/LibraryImportStatus.h"

namespace lorvane {

class ImportStageAnnouncer {
public:
    ImportStageAnnouncer(Announcer& announcer, LibraryImportStatus initial);

    // The status as the window shows it now; a change from the last one may speak.
    void observe(const LibraryImportStatus& status);

private:
    static std::optional<LibraryImportStage> stageOf(const LibraryImportStatus& status);

    Announcer& announcer_;
    LibraryImportStatus status_;
    std::optional<LibraryImportStage> stage_;
};

}  // namespace lorvane
