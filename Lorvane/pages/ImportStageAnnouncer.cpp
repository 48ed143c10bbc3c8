// The import announcements: the stage first, then the outcome.
#include "Lorvane/pages/ImportStageAnnouncer.h"

#include "Lorvane/pages/ImportTexts.h"

namespace lorvane {

// Turns successive import statuses into announcements by comparing each with the last one kept, so
// a repeated status says nothing.
ImportStageAnnouncer::ImportStageAnnouncer(Announcer& announcer, LibraryImportStatus initial)
    : announcer_(announcer), status_(std::move(initial)), stage_(stageOf(status_)) {}

std::optional<LibraryImportStage> ImportStageAnnouncer::stageOf(const LibraryImportStatus& status) {
    if (const auto run = status.run()) return run->stage;
    return std::nullopt;
}

void ImportStageAnnouncer::observe(const LibraryImportStatus& status) {
    const std::optional<LibraryImportStage> stage = stageOf(status);
    if (stage != stage_) {
        stage_ = stage;
        if (const auto text = ImportTexts::stageAnnouncement(stage)) announcer_.announce(*text);
    }
    if (status != status_) {
        // Stores the new status and keeps hold of the old one in one step, because the outcome
        // text depends on whether the old status was running.
        const LibraryImportStatus previous = std::exchange(status_, status);
        if (const auto text = ImportTexts::outcomeAnnouncement(previous, status)) announcer_.announce(*text);
    }
}

}  // namespace lorvane
